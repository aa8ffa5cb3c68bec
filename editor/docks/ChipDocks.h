#pragma once

// What the RANDOM and RESET docks share in the editor: one view class, chips whose ids are
// the groups their action works on, a where choice, and a state text kept in the editor's
// settings from one opening to the next.
#include "ui/random/RandomDock.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vesk::tolvane
{

// The ticked ids, with EVERY PAD after them while the dock has EVERY PAD chosen.
juce::StringArray groupsOf (const juce::StringArray& ids, const ui::RandomDock& dock);

// Where the action went, for the dock's note: "  (EVERY PAD)" or "  (PAD n)", n counted
// from 1.
juce::String wherePart (const juce::StringArray& groups, int selectedPad);

// Stores the dock's state text under key and writes the file at once when it changed;
// nothing without a settings file.
void keepDockState (juce::PropertiesFile* settings, const juce::String& key, const ui::RandomDock& dock);

// The state text stored under key, empty when there is none (which leaves the dock's
// own first state).
juce::String storedDockState (const juce::PropertiesFile* settings, const juce::String& key);

// Ends an AMOUNT drag still under way as its release would: the framework's slider
// sends no drag end when it is deleted with the mouse still down on it.
void finishAmountDrag (ui::RandomDock& dock);

} // namespace vesk::tolvane
