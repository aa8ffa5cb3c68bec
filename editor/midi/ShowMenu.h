#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::tolvane::ui
{

// A status-line hook; menus call it only when it is set.
using SayFunction = std::function<void (const juce::String&)>;

inline void sayIfSet (const SayFunction& say, const juce::String& text)
{
    if (say)
        say (text);
}

// The result callback of a menu shown at anchor: it hands on a picked id, and does
// nothing for a dismissed menu (0) or once the anchor has gone, since what the handler
// would touch may have gone with it.
std::function<void (int)> guardedResult (juce::Component* anchor, std::function<void (int)> onPicked);

// Shows menu asynchronously at anchor (its target component) with a guarded result.
void showMenuAt (juce::PopupMenu menu, juce::Component* anchor, std::function<void (int)> onPicked);

} // namespace vesk::tolvane::ui
