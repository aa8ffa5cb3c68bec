#pragma once

#include <juce_graphics/juce_graphics.h>

// Text colours that can be read on their ground: WCAG 2 luminance and contrast, and a
// walk along one hue's lightness to the first shade that reaches a contrast ratio.
// Paint routines call these several times per repaint, so nothing here allocates.
namespace vesk::legible
{

// Relative luminance, 0 (black) to 1 (white); alpha is ignored.
double luminance (juce::Colour colour) noexcept;

// (lighter + 0.05) / (darker + 0.05), 1 to 21.
double contrast (juce::Colour a, juce::Colour b) noexcept;

// Grounds darker than this are read with lighter text, the rest with darker text.
inline constexpr double darkGround = 0.18;

// fg made opaque when it already reaches the ratio against bg; otherwise the first of a
// hundred lightness steps of fg's hue and saturation that does (up on a dark ground,
// down on a light one), or white or black when none does.
juce::Colour reach (juce::Colour fg, juce::Colour bg, float ratio) noexcept;

// reach, given the ground's luminance rather than the ground.
juce::Colour reachOnGround (juce::Colour fg, double groundLuminance, float ratio) noexcept;

} // namespace vesk::legible
