#pragma once

#include "editor/midi/ShowMenu.h"
#include "processor/VeskTolvaneProcessor.h"

#include <vector>

namespace vesk::tolvane::ui
{

// The MIDI learn menus, from which the user arms a learn, forgets a target's links or
// cancels a learn that waits. Each is a builder, a result handler and a thin show
// between them. Message thread only.

// Ids of the learn menus.
enum LearnMenuId : int
{
    learnItem = 1,       // the one target's menu
    forgetItem = 2,
    cancelLearnItem = 3, // both menus
    firstTargetItem = 100 // 100 + 2i learns target i, 101 + 2i forgets it
};

// Several targets under one label: header label + "  |  MIDI", then for each target a
// learn item and, when it is linked, its forget item; the cancel item last while a
// learn waits.
juce::PopupMenu buildMidiMenuFor (VeskTolvaneProcessor& processor, const std::vector<int>& targets,
                                  const juce::String& label);
void handleMidiMenuFor (VeskTolvaneProcessor& processor, const std::vector<int>& targets, int result,
                        const SayFunction& say);
void showMidiMenuFor (VeskTolvaneProcessor& processor, std::vector<int> targets, const juce::String& label,
                      juce::Component* at, SayFunction say);

// The one target of a control: header desc + "  |  MIDI", learn, forget when linked,
// cancel while a learn waits. desc is the target's description made when the menu was
// built.
juce::PopupMenu buildMidiMenu (VeskTolvaneProcessor& processor, int target);
void handleMidiMenu (VeskTolvaneProcessor& processor, int target, const juce::String& desc, int result,
                     const SayFunction& say);
void showMidiMenu (VeskTolvaneProcessor& processor, int target, juce::Component* at, SayFunction say);

} // namespace vesk::tolvane::ui
