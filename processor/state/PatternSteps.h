#pragma once

#include "core/params/Pattern.h"

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// The pattern as the state tree's "steps" text: the sounding cells with their levels
// and own positions, a bar, the eight row lengths, and, when any cell has a chance
// below 1 or a pitch, a bar and those cells' chances and pitches:
// "2.4=0.720@0.300|16,16,16,16,16,16,16,16|2.4~0.500^-5.00".
juce::String toStepsText (const Pattern& pattern);

// Reads a "steps" text over the default pattern. Malformed tokens and cells outside
// the pattern are skipped; levels, chances and positions are clamped to 0..1, pitches
// to -12..12 and lengths to 1..16 (a length piece without digits, empty or not, is 0
// before the clamp; rows without a piece keep 16); a number that is not finite reads as
// the cell's rest value (level 0, chance 1, pitch 0, the pad's own position).
Pattern fromStepsText (const juce::String& text);

} // namespace vesk::tolvane
