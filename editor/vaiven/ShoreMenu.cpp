// The menu of one shore, B to H: the knobs as they are now, a factory preset, one of the
// player's preset files, or nothing. Every change is one undo step of the processor's,
// which hands the shores to the audio thread at once.
#include "editor/vaiven/VaivenStrip.h"

#include "core/factory/FactoryPresets.h"
#include "core/params/UserFolders.h"
#include "editor/midi/ShowMenu.h"
#include "ui/menus/FileSubMenu.h"

#include <algorithm>

namespace vesk::tolvane::ui
{

namespace
{

VeskTolvaneProcessor::Shore shoreOf (const juce::String& name, const float* values)
{
    VeskTolvaneProcessor::Shore shore;
    shore.name = name;
    std::copy (values, values + numParams, shore.values);
    return shore;
}

} // namespace

juce::PopupMenu VaivenStrip::buildShoreMenu (int i, const juce::Array<juce::File>& presetFiles) const
{
    const auto shore = letterOf (i);
    const auto corner = juce::String::charToString ("WXYZ"[std::clamp (i, 0, 3)]);

    juce::PopupMenu menu;
    menu.addSectionHeader (showsPad() ? "CORNER " + corner + "  (SHORE " + shore + ")" : "SHORE " + shore);
    menu.addItem (knobsNowItem, "THE KNOBS NOW  (" + processor.held.presetName.toUpperCase() + ")");

    // A submenu per group, in the factory list's order.
    const auto& presets = getFactoryPresets();
    juce::PopupMenu factory, group;
    for (size_t k = 0; k < presets.size(); ++k)
    {
        group.addItem (firstFactoryItem + (int) k, presets[k].name);
        if (k + 1 == presets.size() || presets[k + 1].group != presets[k].group)
        {
            factory.addSubMenu (presets[k].group, group);
            group = {};
        }
    }
    menu.addSubMenu ("A FACTORY PRESET", factory);

    addFileSubMenu (menu, "MY PRESETS", presetFiles, firstFileItem);
    menu.addSeparator();
    const bool filled = i >= 1 && i < numShores && processor.shores[(size_t) i].has_value();
    menu.addItem (emptyItem, "EMPTY", filled);
    return menu;
}

void VaivenStrip::showShoreMenu (int i)
{
    const auto files = listUserFiles (VeskTolvaneProcessor::getUserPresetFolder(), "*.tolvane");
    const float s = shorePitch();
    const auto box = juce::Rectangle<float> ((float) i * s + 2.0f, 0.0f, s - 4.0f, 30.0f).toNearestInt();
    // guardedResult drops a pick that arrives once the strip has gone (its dock closed).
    buildShoreMenu (i, files)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (localAreaToGlobal (box)),
                        guardedResult (this, [this, i, files] (int result) { shoreMenuChosen (i, result, files); }));
}

void VaivenStrip::shoreMenuChosen (int i, int result, const juce::Array<juce::File>& presetFiles)
{
    if (result == 0 || i < 1 || i >= numShores)
        return;

    const auto letter = letterOf (i);
    auto next = processor.shores;
    auto& shore = next[(size_t) i];
    juce::String step; // the undo step's label, once something is to change

    const auto& presets = getFactoryPresets();
    if (result == knobsNowItem)
    {
        const auto name = processor.held.presetName;
        shore = shoreOf (name, processor.currentValues().data());
        step = "SHORE " + letter + "  " + name + " (THE KNOBS)";
    }
    else if (result == emptyItem)
    {
        if (shore.has_value())
        {
            shore.reset();
            step = "SHORE " + letter + "  EMPTY";
        }
    }
    else if (result >= firstFactoryItem && result < firstFactoryItem + (int) presets.size())
    {
        const auto& preset = presets[(size_t) (result - firstFactoryItem)];
        shore = shoreOf (preset.name, preset.values);
        step = "SHORE " + letter + "  " + preset.name;
    }
    else if (result >= firstFileItem && result < firstFileItem + presetFiles.size())
    {
        const auto& file = presetFiles.getReference (result - firstFileItem);
        const auto name = file.getFileNameWithoutExtension();
        VeskTolvaneProcessor::Values values;
        VeskTolvaneProcessor::Held discarded;
        if (! processor.readPresetFile (file, values, discarded))
        {
            say ("SHORE " + letter + "  |  COULD NOT READ " + name.toUpperCase());
            repaint();
            return;
        }
        shore = shoreOf (name, values.data());
        step = "SHORE " + letter + "  " + name;
    }

    if (step.isNotEmpty())
    {
        processor.settleHistory();
        processor.changeShores (next, step);
    }

    // What the shore holds now; the undo is offered only when there is a step to undo.
    const auto& now = processor.shores[(size_t) i];
    say ("SHORE " + letter + "  |  " + (now ? now->name.toUpperCase() : juce::String ("EMPTY"))
         + (step.isNotEmpty() ? "  |  UNDO TAKES IT BACK" : ""));
    repaint();
}

} // namespace vesk::tolvane::ui
