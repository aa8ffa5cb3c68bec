#pragma once

#include "processor/records/Held.h"
#include "ui/menus/FileSubMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The preset key's menu: the factory presets by group and the player's own preset files.
// The builder reads the state as it stands when the menu opens and needs no editor; the
// editor shows the menu and carries out the choice.
namespace vesk::tolvane
{

enum PresetMenuId : int
{
    firstFactoryPresetItem = 1, // + the factory index
    firstUserFileItem = 1000    // + the file's place in the list the menu was built from
};

// A group's heading in the preset menus: its name, but "A CARDBOARD BOX" for "INIT".
juce::String groupHeading (const juce::String& group);

// Adds the factory presets, a heading wherever the group changes; ticked says which.
void addFactoryPresets (juce::PopupMenu& menu, const std::function<bool (int index)>& ticked);

// The preset menu for the held state (its program and preset name tick a factory entry)
// and the user's preset files.
juce::PopupMenu buildPresetMenu (const Held& held, const juce::Array<juce::File>& userPresets);

// The factory preset d away from program, wrapping at both ends.
int steppedPreset (int program, int d);

} // namespace vesk::tolvane
