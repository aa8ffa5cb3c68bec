#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::pad
{

// Names and shapes of the pad's four slots and of its tempo-synced drive. The name
// functions return plain C strings so that a choice pop-up can take them as they are.

// "X", "Y", "Z", "W": the axes, slots 0..3 in AXES (the slot is clamped into 0..3).
const char* axisLetter (int slot);

// "W", "X", "Y", "Z": the corners top left, top right, bottom left, bottom right,
// slots 0..3 in CORNERS (the slot is clamped into 0..3).
const char* cornerLetter (int slot);

// The index clamped to 0..5: "CIRCLE", "FIGURE 8", "SWEEP", "BOUNCE", "SQUARE", "DRIFT".
const char* driveShapeName (int shape);

// The index clamped to 0..5: "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS".
const char* driveRateName (int rate);

// Quarter notes per drive cycle: the index clamped to 0..5, then 1, 2, 4, 8, 16, 32.
int driveBeats (int rate);

// Where the drive puts X and Y at phase (in cycles) for shapes 0..4; any other shape
// draws a CIRCLE (DRIFT needs the engine's random points). The shape's offset of -1..1
// is scaled by half the size around the centre, and each coordinate clamped to 0..1.
juce::Point<float> drivePoint (int shape, double phase, float size, float centreX, float centreY);

} // namespace vesk::pad
