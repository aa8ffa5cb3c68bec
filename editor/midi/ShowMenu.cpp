/*
 * Shows a popup menu asynchronously and passes on the pick only if it is still wanted.
 */
#include "editor/midi/ShowMenu.h"

namespace vesk::tolvane::ui
{

std::function<void (int)> guardedResult (juce::Component* anchor, std::function<void (int)> onPicked)
{
    const juce::Component::SafePointer<juce::Component> weak (anchor);
    // Remembered separately, since a null weak pointer alone cannot tell an anchor that has gone
    // from a menu shown without one.
    const bool anchored = anchor != nullptr;
    return [weak, anchored, onPicked = std::move (onPicked)] (int result)
    {
        if (result == 0 || (anchored && weak == nullptr) || onPicked == nullptr)
            return;
        onPicked (result);
    };
}

void showMenuAt (juce::PopupMenu menu, juce::Component* anchor, std::function<void (int)> onPicked)
{
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (anchor),
                        guardedResult (anchor, std::move (onPicked)));
}

} // namespace vesk::tolvane::ui
