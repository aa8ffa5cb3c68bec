#pragma once

#include "processor/records/Held.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vesk::tolvane
{

// The held state's half of a state tree. Writing sets the root's "presetName",
// "version", "selectedPad", "kitName" and "sequenceName" (an attribute already there
// keeps its place) and appends "PARTS" (16 "PART" children in body-slot order; a
// factory part is stored by name alone, a user's part or an unknown name with its text
// form) and "PATTERN".
void writeHeldTree (const Held& held, juce::ValueTree& root);

// Reads the parts, the pattern and the kit and sequence names from a state tree's root
// into held, and nothing else. Every body starts as factory part 0; a "PART" whose part
// text does not read falls back to the factory part of its name, then to factory part 0;
// without "PATTERN" the pattern is the default one.
void readHeldTree (const juce::ValueTree& root, Held& held);

} // namespace vesk::tolvane
