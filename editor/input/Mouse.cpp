// Presses anywhere on the face: a popup click asks a control for its MIDI menu, or the
// bare face for its module's menu; every other press opens an undo step of its own,
// which its release names.
#include "editor/TolvaneEditor.h"

#include "editor/midi/LearnMenus.h"
#include "processor/VeskTolvaneProcessor.h"
#include "ui/widgets/PopupClick.h"

using namespace vesk::tolvane;

namespace
{

const juce::var* nearestTarget (juce::Component* c)
{
    for (; c != nullptr; c = c->getParentComponent())
        if (const auto* target = c->getProperties().getVarPointer ("midiTarget"))
            return target;
    return nullptr;
}

} // namespace

bool VeskTolvaneEditor::handlesOwnGestures (const juce::Component* c) const
{
    // These views and docks make their own undo steps and menus.
    return c != nullptr
           && (c == &braskView || c == &kitView || c == &drawerView
               || c->findParentComponentOfClass<ui::DrawerView>() != nullptr
               || c->findParentComponentOfClass<ui::RandomDock>() != nullptr
               || dynamic_cast<const ui::VaivenStrip*> (c) != nullptr);
}

void VeskTolvaneEditor::mouseDown (const juce::MouseEvent& e)
{
    if (handlesOwnGestures (e.eventComponent))
        return;

    if (ui::isPopupClick (e) && e.eventComponent != nullptr)
    {
        const auto* target = nearestTarget (e.eventComponent);
        if (target != nullptr && (int) *target >= 0)
        {
            ui::showMidiMenu (processor, (int) *target, e.eventComponent, sayIfHere());
            return;
        }

        if (e.eventComponent == &content)
            for (const auto& zone : moduleZones())
                if (zone.bounds.toFloat().contains (e.position))
                {
                    showModuleMenu (zone);
                    return;
                }
    }

    beginGesture();
}

void VeskTolvaneEditor::mouseUp (const juce::MouseEvent& e)
{
    if (handlesOwnGestures (e.eventComponent))
        return;

    nameGesture();
    processor.midiMoves.setPressHeld (false);

    // A change that reaches the parameters only after the release is named a little
    // later, unless another press has begun a step of its own by then.
    juce::Timer::callAfterDelay (300, [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this),
                                       count = gestureCount] {
        if (editor != nullptr && editor->gestureCount == count)
            editor->nameGesture();
    });
}
