#pragma once

#include "ui/look/Palette.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vesk::tolvane
{

// The face's design size, which the editor scales into its window.
inline constexpr int faceWidth = 1180;
inline constexpr int faceHeight = 760;

// The window's scale never leaves this range, whatever the settings file says.
inline constexpr double minScale = 0.5;
inline constexpr double maxScale = 1.75;

// "skin": 0 is the VESK look; anything else (a missing key too) is BRASK.
Skin storedSkin (const juce::PropertySet& settings);

// "scale": 1.0 when missing or not finite, a text that is no number reads as 0, then
// limited to 0.5 .. 1.75. It is read as a single-precision number, as it is stored.
double storedScale (const juce::PropertySet& settings);

// The stored scale fitted to the free area of the screen (the area less a 16-pixel margin
// across and 64 down, for the window's frame and title), never below half size; a free
// area without width or height leaves the scale as it is.
double fittedScale (double scale, juce::Rectangle<int> freeArea);

// The editor's first size at that scale: the face's size times the scale, each rounded to
// the nearest whole pixel, halves to the even neighbour.
juce::Rectangle<int> sizeAtScale (double scale);

} // namespace vesk::tolvane
