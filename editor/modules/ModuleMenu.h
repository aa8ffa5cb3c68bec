#pragma once

#include "processor/VeskTolvaneProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The module menu of a right-click on a plate or panel of the face: its ON switches
// turned on or off, the whole module back to its defaults, or MIDI learn for its ON
// switches. The builder and the texts need no editor; the editor shows the menu and
// carries out the choice.
namespace vesk::tolvane
{

enum ModuleMenuId : int
{
    moduleResetItem = 1,
    moduleLearnItem = 2,
    firstModuleSwitchItem = 100 // + the switch's place in the module's list
};

// A zone's title from its heading: "03  BODY A" is "BODY A", and "01  THE BRASK  |  PAD 3"
// is "THE BRASK". A heading that does not begin with a digit stays whole.
juce::String cutZoneTitle (const juce::String& heading);

// A switch's word in a menu of several: its display name in upper case, cut before its
// last " ON" ("SPACE", "ECHO").
juce::String switchWord (int param);

// The menu for a zone of that title whose ON switches are `switches`, as the parameters
// stand in `values` (real units).
juce::PopupMenu buildModuleMenu (const juce::String& title, const std::vector<int>& switches,
                                 const VeskTolvaneProcessor::Values& values);

} // namespace vesk::tolvane
