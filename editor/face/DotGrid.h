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
    juce::Path dots; // every dot of that colour
};

// The grid over a face of that size, gathered by colour. The meters repaint the face
// under them 30 times a second, and one path per colour is clipped once where a
// thousand dots would each be clipped on their own; the dots never overlap, so each
// pixel comes out as if the dots were drawn one by one.
std::vector<DotLayer> dotGrid (const Palette& palette, float width, float height);

} // namespace vesk::tolvane
