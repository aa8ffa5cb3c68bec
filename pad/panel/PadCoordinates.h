#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace vesk::pad
{

// The inner pad the dot moves in: the pad's rectangle less 8 on every side, with Y
// growing upward. A pad too small to have an inner area maps no point: the hand cannot
// take hold of it, since a position there has no value.
struct PadCoordinates
{
    explicit PadCoordinates (juce::Rectangle<int> pad)
        : ix ((float) pad.getX() + 8.0f), iy ((float) pad.getY() + 8.0f),
          iw ((float) std::max (pad.getWidth() - 16, 0)), ih ((float) std::max (pad.getHeight() - 16, 0))
    {
    }

    float right() const noexcept { return ix + iw; }
    float bottom() const noexcept { return iy + ih; }
    bool holdsPoints() const noexcept { return iw > 0.0f && ih > 0.0f; }

    // Where axis values (each 0..1) are drawn.
    juce::Point<float> pointOf (float x, float y) const noexcept { return { ix + x * iw, bottom() - y * ih }; }

    // The axis values of a mouse point, each clamped to 0..1; only for a pad that holds points.
    juce::Point<float> valuesAt (juce::Point<float> mouse) const noexcept
    {
        return { juce::jlimit (0.0f, 1.0f, (mouse.x - ix) / iw), juce::jlimit (0.0f, 1.0f, (bottom() - mouse.y) / ih) };
    }

    float ix, iy, iw, ih;
};

} // namespace vesk::pad
