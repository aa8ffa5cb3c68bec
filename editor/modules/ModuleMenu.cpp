// The module menu and the one-step flip of a pad's module switch. Every change is one
// undo step named for what it did, and says so on the status line.
#include "editor/modules/ModuleMenu.h"

#include "editor/TolvaneEditor.h"
#include "editor/midi/LearnMenus.h"
#include "editor/params/LiveValues.h"
#include "ui/history/HistoryPanel.h"

#include <algorithm>

namespace vesk::tolvane
{

// Strips the number and any trailing note from a zone's heading: "2  FILTER  |  LOW" becomes
// "FILTER". The number must be followed by two spaces, or nothing is left. Headings that do not
// start with a digit, the empty one included, come back whole.
juce::String cutZoneTitle (const juce::String& heading)
{
    if (! juce::CharacterFunctions::isDigit (heading[0]))
        return heading;
    return heading.fromFirstOccurrenceOf ("  ", false, false).upToFirstOccurrenceOf ("  |", false, false).trim();
}

// Cuts the upper-cased name at its last " ON", so "Drive On" gives "DRIVE"; a name without it
// comes back whole.
juce::String switchWord (int param)
{
    return getParamSpec (param).name.toUpperCase().upToLastOccurrenceOf (" ON", false, false);
}

juce::PopupMenu buildModuleMenu (const juce::String& title, const std::vector<int>& switches,
                                 const VeskTolvaneProcessor::Values& values)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (title);

    // With a single switch the section header already names the module, so the item needs no word
    // of its own.
    const bool several = switches.size() > 1;
    for (size_t i = 0; i < switches.size(); ++i)
    {
        const auto suffix = several ? " " + switchWord (switches[i]) : juce::String();
        const bool on = values[(size_t) switches[i]] >= 0.5f;
        // The id carries the position in switches, so the handler must be given the same vector in
        // the same order.
        menu.addItem (firstModuleSwitchItem + (int) i,
                      on ? "TURN OFF" + suffix + "  (EVERY SETTING STAYS)" : "TURN ON" + suffix);
    }

    menu.addItem (moduleResetItem, "RESET " + title + "  (back to the start; UNDO takes it back)");

    if (! switches.empty())
    {
        menu.addSeparator();
        menu.addItem (moduleLearnItem, juce::String ("MIDI LEARN ...  (its ON key") + (several ? "s" : "") + ")");
    }
    return menu;
}

} // namespace vesk::tolvane

using namespace vesk::tolvane;

void VeskTolvaneEditor::showModuleMenu (const ModuleZone& zone)
{
    std::vector<int> targets, switches;
    collectModule (zone, targets, switches);
    // A zone that yields no parameters has nothing to reset, so no menu opens.
    if (targets.empty())
        return;

    // The choice acts on the values as they stand when it is made, not as they stood here.
    juce::Component::SafePointer<VeskTolvaneEditor> editor (this);
    // These values only choose between TURN ON and TURN OFF. The lists and title are copied into
    // the callback, as zone is a reference that may not last until the pick.
    buildModuleMenu (zone.title, switches, liveValues (processor))
        .showMenuAsync (juce::PopupMenu::Options(), [editor, title = zone.title, targets, switches] (int result) {
            if (editor != nullptr)
                editor->moduleMenuChosen (result, title, targets, switches);
        });
}

void VeskTolvaneEditor::moduleMenuChosen (int result, const juce::String& title, const std::vector<int>& targets,
                                          const std::vector<int>& switches)
{
    // Taken afresh because setValues gets the whole set: values from when the menu opened would
    // undo changes made meanwhile.
    auto values = liveValues (processor);
    // Ids outside the switch range, a dismissed menu's 0 among them, fail the bounds test or match
    // no later branch.
    const auto index = result - firstModuleSwitchItem;

    if (index >= 0 && index < (int) switches.size())
    {
        const auto s = (size_t) switches[(size_t) index];
        const bool was = values[s] >= 0.5f;
        values[s] = was ? 0.0f : 1.0f;
        // A lone switch goes by the module's title, one of several by its own word: "DRIVE  OFF".
        const auto label = (switches.size() == 1 ? title : switchWord ((int) s)) + (was ? "  OFF" : "  ON");
        processor.setValues (values, ui::HistoryPanel::name (label));
        say (label + (label.endsWith ("OFF") ? "   (EVERY SETTING STAYS)" : "   (UNDO TAKES IT BACK)"));
    }
    else if (result == moduleResetItem)
    {
        // Defaults come first, because the loop after this must overwrite those of any switches
        // that are targets too.
        for (const auto t : targets)
            values[(size_t) t] = getParamSpec (t).def;
        // A module reset always leaves it sounding, even the WIRE, which starts off.
        for (const auto s : switches)
            values[(size_t) s] = 1.0f;
        const auto label = "RESET  " + title;
        processor.setValues (values, ui::HistoryPanel::name (label));
        say (label + "   (UNDO TAKES IT BACK)");
    }
    else if (result == moduleLearnItem)
    {
        // Only the switches are offered for learning, not every parameter the module's reset
        // covers.
        ui::showMidiMenuFor (processor, switches, title, &content, sayIfHere());
    }
}

void VeskTolvaneEditor::togglePadModule (int pad, int slotIndex)
{
    // The clamp keeps the subscripts into raw and params within 0 to numParams - 1.
    const auto index = std::clamp (padParam (pad, slotIndex), 0, numParams - 1);
    const bool was = processor.raw[(size_t) index]->load() > 0.5f;

    auto label = getParamSpec (index).name;
    // The parameter's own " ON" goes before the new state is added, so "DRIVE ON" turns into
    // "DRIVE OFF" and not "DRIVE ON OFF".
    if (label.endsWith (" ON"))
        label = label.dropLastCharacters (3);
    label += was ? " OFF" : " ON";
    flipSwitchAsStep (index, label);

    braskView.repaint();
    kitView.repaint();
}

// Flips one switch through its host parameter, so that host automation sees it, and keeps the
// change in an undo step of its own under stepText. index must be valid, as it is not checked
// here.
void VeskTolvaneEditor::flipSwitchAsStep (int index, const juce::String& stepText)
{
    const bool was = processor.raw[(size_t) index]->load() > 0.5f;
    settleHistory();
    // Opened before the parameter moves; otherwise the flip would join the previous undo step.
    processor.undoManager.beginNewTransaction (ui::HistoryPanel::name (stepText));

    // Lives to the end of the function, so it spans both the gesture and the copyState call.
    const MidiMoves::Joining joining (processor.midiMoves);
    auto* parameter = processor.params[(size_t) index];
    // Begin and end must stay paired around the change: hosts use them to tell a user's touch from
    // playback when recording automation.
    parameter->beginChangeGesture();
    // Takes a normalised value, so 0 and 1 are the two ends of the switch's range.
    parameter->setValueNotifyingHost (was ? 0.0f : 1.0f);
    parameter->endChangeGesture();
    // The tree records the change now, into this step, not on its own timer into
    // whatever step is open by then.
    processor.parameters.copyState();
}
