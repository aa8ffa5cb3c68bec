#pragma once

#include "ui/look/Palette.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vesk::tolvane
{

// The dots of the face's background, faintly brighter round a point up and to the left:
// one every 16 units, in the panel colour drawn a little towards the ink.
struct DotLayer
{
    juce::Colour colour;
    juce::Path dots;                             // every dot of that colour
    std::vector<juce::Rectangle<float>> circles; // the same dots one by one, in the path's order
};

// The grid over a face of that size, gathered by colour. One path per colour is clipped
// once where a thousand dots would each be clipped on their own; the dots never overlap,
// so each pixel comes out as if the dots were drawn one by one.
std::vector<DotLayer> dotGrid (const Palette& palette, float width, float height);

// Fills the grid's dots where the graphics' clip can show them. A repaint of a few areas
// fills only the dots near them: a dot covers only pixels that its own circle touches
// and no dot overlaps another, so every pixel inside the clip comes out as filling every
// dot makes it, and the dots left out would have been clipped away whole.
void fillDots (juce::Graphics& g, const std::vector<DotLayer>& layers);

} // namespace vesk::tolvane
