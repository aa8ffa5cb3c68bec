// KIT and SEQ: one half of a preset at a time, from a factory preset or a file, each one
// undo step made by the processor; and the current half saved as a file of its own.
#include "editor/presets/KitMenu.h"

#include "core/factory/FactoryParts.h"
#include "core/factory/FactoryPresets.h"
#include "editor/TolvaneEditor.h"
#include "editor/presets/PresetMenu.h"
#include "editor/presets/UserFiles.h"
#include "processor/VeskTolvaneProcessor.h"

namespace vesk::tolvane
{

juce::PopupMenu buildKitMenu (bool sequences, const Held& held, const juce::Array<juce::File>& ownFiles,
                              const juce::Array<juce::File>& presetFiles)
{
    const auto& presets = getFactoryPresets();
    const auto& heldName = sequences ? held.sequenceName : held.kitName;

    juce::PopupMenu menu;
    menu.addSectionHeader (sequences ? "SEQUENCES  (THE PATTERN, RATE, SWING; THE KIT STAYS)"
                                     : "KITS  (THE BUILDS, PARTS, CASE; THE PATTERN STAYS)");
    addFactoryPresets (menu, [&] (int i) { return presets[(size_t) i].name == heldName; });
    addFileSubMenu (menu, sequences ? "MY SEQUENCES" : "MY KITS", ownFiles, firstUserFileItem);
    // These ids run on from those of the own files: after 3 own files the first preset file has
    // firstUserFileItem + 3, place 3 in the joined list that kitMenuChosen indexes.
    addFileSubMenu (menu, sequences ? "FROM MY PRESETS (THEIR PATTERN)" : "FROM MY PRESETS (THEIR KIT)", presetFiles,
                    firstUserFileItem + ownFiles.size());
    menu.addSeparator();
    menu.addItem (saveHalfItem, sequences ? "SAVE THIS SEQUENCE ..." : "SAVE THIS KIT ...");
    return menu;
}

juce::String halfSaveName (const Held& held, bool sequences)
{
    // With no kit or sequence name held, the preset's name is offered instead.
    const auto& halfName = sequences ? held.sequenceName : held.kitName;
    return halfName.isNotEmpty() ? halfName : held.presetName;
}

} // namespace vesk::tolvane

using namespace vesk::tolvane;

namespace
{

UserFileKind halfKind (bool sequences)
{
    return sequences ? UserFileKind::sequence : UserFileKind::kit;
}

} // namespace

void VeskTolvaneEditor::showKitMenu (bool sequences)
{
    // The files are listed once per opening and joined in the order in which the menu numbers
    // them, own files first. Swapping the two would make a pick load a different file from the one
    // shown. The callback keeps its own copy of the list, so a folder that changes while the menu
    // is open cannot shift the places.
    const auto own = listUserFiles (halfKind (sequences));
    const auto presetFiles = listUserFiles (UserFileKind::preset);
    auto joined = own;
    joined.addArray (presetFiles);

    buildKitMenu (sequences, processor.held, own, presetFiles)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (sequences ? &seqKey : &kitKey),
                        [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this), sequences, joined] (int result) {
                            // The menu answers later, when the editor may already be closed; the
                            // safe pointer is null then and the pick is dropped.
                            if (editor != nullptr)
                                editor->kitMenuChosen (result, sequences, joined);
                        });
}

// Carries out a pick from showKitMenu; files must be the joined list that menu was built from,
// since ids are turned into places in it.
void VeskTolvaneEditor::kitMenuChosen (int result, bool sequences, const juce::Array<juce::File>& files)
{
    if (result == saveHalfItem)
    {
        saveHalf (sequences);
        return;
    }
    if (result < firstFactoryPresetItem)
        return;

    // The highest range is tested first: ids from firstUserFileItem up are files, and what remains
    // below is a factory preset.
    if (result >= firstUserFileItem)
    {
        const int place = result - firstUserFileItem;
        if (place >= files.size())
            return;
        const auto& file = files.getReference (place);

        // A file that is gone, no XML or no state tree changes nothing and says nothing.
        VeskTolvaneProcessor::Values values;
        Held read;
        if (! processor.readPresetFile (file, values, read))
            return;

        // Called only once the file has been read, so a failed read leaves the history alone, and
        // before the apply, which makes the new undo step.
        settleHistory();
        const auto name = file.getFileNameWithoutExtension();
        // Both calls get the full set of values, but only one half of the rest: the pattern for a
        // sequence, the parts for a kit.
        if (sequences)
            processor.applySequence (values, read.pattern, name);
        else
            processor.applyKit (values, read.parts, name);
    }
    else
    {
        const auto& presets = getFactoryPresets();
        const int index = result - firstFactoryPresetItem;
        if (index >= (int) presets.size())
            return;
        const auto& preset = presets[(size_t) index];

        VeskTolvaneProcessor::Values values;
        std::copy (std::begin (preset.values), std::end (preset.values), values.begin());

        settleHistory();
        if (sequences)
        {
            processor.applySequence (values, preset.pattern, preset.name);
        }
        else
        {
            // A part name that no factory part has gives factory part 0.
            NamedPart parts[numPads][2];
            // Bodies are stored flat, two to a pad: slot 5 goes to parts[2][1], the second body of
            // pad index 2.
            for (int slot = 0; slot < numBodies; ++slot)
                parts[slot / 2][slot % 2] = factoryPartOrFirst (preset.partNames[slot]);
            processor.applyKit (values, parts, preset.name);
        }
    }

    // Reached only after an apply, since the save item and the early exits return before it; the
    // name is therefore read from the state as it stands afterwards. Upper case is for display and
    // leaves the held name as it is.
    const auto& held = processor.held;
    say ((sequences ? "SEQUENCE  |  " + held.sequenceName + "  |  THE KIT STAYS"
                    : "KIT  |  " + held.kitName + "  |  THE PATTERN STAYS")
             .toUpperCase()
         + "  |  UNDO BRINGS BACK WHAT YOU HAD");
}

void VeskTolvaneEditor::saveHalf (bool sequences)
{
    openSaveDialog (halfKind (sequences), halfSaveName (processor.held, sequences));
}
