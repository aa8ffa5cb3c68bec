// The preset key, "<" and ">": factory presets and the player's own preset files, each
// load one undo step.
#include "editor/presets/PresetMenu.h"

#include "core/factory/FactoryPresets.h"
#include "editor/TolvaneEditor.h"
#include "editor/params/LiveValues.h"
#include "editor/presets/UserFiles.h"
#include "ui/history/HistoryPanel.h"

namespace vesk::tolvane
{

juce::String groupHeading (const juce::String& group)
{
    return group == "INIT" ? juce::String ("A CARDBOARD BOX") : group;
}

void addFactoryPresets (juce::PopupMenu& menu, const std::function<bool (int index)>& ticked)
{
    const auto& presets = getFactoryPresets();
    for (size_t i = 0; i < presets.size(); ++i)
    {
        // Only neighbours are compared, so presets of one group must stand together in the list or
        // its heading appears again. Testing i == 0 first keeps presets[i - 1] from being read
        // before the list's start.
        if (i == 0 || presets[i].group != presets[i - 1].group)
            menu.addSectionHeader (groupHeading (presets[i].group));
        // IDs start at 1 because a menu closed without a choice answers 0.
        menu.addItem (firstFactoryPresetItem + (int) i, presets[i].name, true, ticked ((int) i));
    }
}

juce::PopupMenu buildPresetMenu (const Held& held, const juce::Array<juce::File>& userPresets)
{
    const auto& presets = getFactoryPresets();
    juce::PopupMenu menu;
    // Both must match: loadUserPreset leaves program at 0, so the index alone would tick the first
    // factory preset while a file's preset is held.
    addFactoryPresets (menu, [&] (int i) { return i == held.program && held.presetName == presets[(size_t) i].name; });
    addFileSubMenu (menu, "MY PRESETS", userPresets, firstUserFileItem);
    return menu;
}

int steppedPreset (int program, int d)
{
    const int n = (int) getFactoryPresets().size();
    // In C++ the remainder keeps the sign of the dividend, so n is added and the remainder taken
    // again. With 10 presets, program 0 and d -1: -1 % 10 is -1, plus 10 is 9, the last preset.
    // The list must not be empty, since n divides.
    return ((program + d) % n + n) % n;
}

} // namespace vesk::tolvane

using namespace vesk::tolvane;

namespace
{

juce::String factoryLoaded (const Held& held)
{
    return "PRESET  |  " + held.presetName.toUpperCase() + "  |  UNDO BRINGS BACK WHAT YOU HAD";
}

} // namespace

void VeskTolvaneEditor::stepPreset (int direction)
{
    settleHistory();
    processor.loadFactoryPreset (steppedPreset (processor.getCurrentProgram(), direction));
    say (factoryLoaded (processor.held));
}

void VeskTolvaneEditor::showPresetMenu()
{
    auto files = listUserFiles (UserFileKind::preset);
    buildPresetMenu (processor.held, files)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetKey),
                        [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this), files] (int result) {
                            // The answer comes after this method has returned, when the editor may
                            // be gone. The lambda holds its own copy of files, so a chosen ID
                            // still points into the list the menu showed, even if the folder has
                            // changed since.
                            if (editor != nullptr)
                                editor->presetMenuChosen (result, files);
                        });
}

void VeskTolvaneEditor::presetMenuChosen (int result, const juce::Array<juce::File>& userPresets)
{
    if (result < firstFactoryPresetItem)
        return;

    if (result < firstUserFileItem)
    {
        const int index = result - firstFactoryPresetItem;
        if (index >= (int) getFactoryPresets().size())
            return;
        settleHistory();
        processor.loadFactoryPreset (index);
        say (factoryLoaded (processor.held));
        return;
    }

    // ID 1002, for example, is place 2 in the list.
    const int place = result - firstUserFileItem;
    if (place < userPresets.size())
        loadUserPreset (userPresets.getReference (place));
}

void VeskTolvaneEditor::loadUserPreset (const juce::File& file)
{
    // The safe reader: a file that is no state tree changes nothing and says nothing.
    VeskTolvaneProcessor::Values values;
    // The file is read into locals, so the processor is touched only once the whole read has
    // succeeded.
    Held read;
    if (! processor.readPresetFile (file, values, read))
        return;

    // A preset never changes the tempo or VAIVEN.
    const auto live = liveValues (processor);
    // This covers every index from tempo to the end, so a parameter added after tempo also keeps
    // its live value.
    for (int i = global::tempo; i < numParams; ++i)
        values[(size_t) i] = live[(size_t) i];

    const auto name = file.getFileNameWithoutExtension();
    // A copy, because held is overwritten below while the old pad and the undo step still need the
    // earlier record.
    const Held before = processor.held;

    settleHistory();
    processor.setValues (values, ui::HistoryPanel::name ("PRESET  " + name));

    auto& held = processor.held;
    held = read;
    held.selectedPad = before.selectedPad; // the pad the player is on stays, whatever the file says
    // The file's name wins over any name stored inside it, so a renamed file shows its new name.
    // These fields must be set after the assignment from read, which replaces them all.
    held.presetName = name;
    held.program = 0;
    held.factory = -1;
    held.kitName = {};
    held.sequenceName = {};

    processor.heldChanged();
    processor.addHeldStep (before);
    processor.forgetRoll();
    say ("PRESET  |  " + name.toUpperCase());
}

void VeskTolvaneEditor::savePreset()
{
    openSaveDialog (UserFileKind::preset, processor.held.presetName);
}
