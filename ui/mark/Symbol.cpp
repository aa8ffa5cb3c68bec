/*
 * Scales a 100-unit drawing to the largest centred square and paints it in layers: the frame, then
 * arcs and disc under a clip that leaves out a vertical strip, then a line along that strip once
 * the clip is lifted. Shapes stay in design units and go through one transform, while stroke
 * thicknesses are in pixels and carry the scale themselves.
 */
#include "ui/mark/Mark.h"

#include <algorithm>

namespace vesk::mark
{

// Designed on a 100 x 100 box: a rounded frame, three half rings over a half disc, split
// down the middle by a hair-thin gap and a centre line. The finest strokes drop out at
// small sizes, where they would only blur.
void symbol (juce::Graphics& g, juce::Rectangle<float> area, Colours colours, Hand, bool)
{
    const float side = std::min (area.getWidth(), area.getHeight());
    if (side <= 0.0f || g.isClipEmpty())
        return;

    const auto box = juce::Rectangle<float> (side, side).withCentre (area.getCentre());
    const float s = side / 100.0f;
    const auto toPixels = juce::AffineTransform::scale (s).translated (box.getX(), box.getY());
    const auto pi = juce::MathConstants<float>::pi;

    g.setColour (colours.ink);
    // Corner size and thickness are pixels here, so they are scaled by hand to match the
    // transformed rectangle.
    g.drawRoundedRectangle (juce::Rectangle<float> (14.0f, 15.0f, 72.0f, 70.0f).transformedBy (toPixels), 20.0f * s,
                            std::max (5.0f * s, 1.0f));

    {
        // The clip shuts out x 48.8 to 51.2. It has to end with this block, or the centre line at
        // x 50 would be cut away.
        juce::Graphics::ScopedSaveState unclipped (g);
        juce::Path halves;
        halves.addRectangle (0.0f, 0.0f, 48.8f, 100.0f);
        halves.addRectangle (51.2f, 0.0f, 48.8f, 100.0f);
        g.reduceClipRegion (halves, toPixels);

        const auto halfRing = [&] (float radius) {
            juce::Path arc;
            // Angles run clockwise from twelve o'clock, so this is the upper half.
            arc.addCentredArc (50.0f, 53.0f, radius, radius, 0.0f, -pi / 2.0f, pi / 2.0f, true);
            return arc;
        };
        const auto flat = [] (float thickness) {
            return juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        };

        g.setColour (colours.ink);
        const float hair = std::max (0.6f * s, 0.6f);
        // At a side of 120 px a dash is 0.96 px long; below that the ring is drawn solid.
        if (s >= 1.2f)
        {
            const float dashes[] = { 0.8f * s, 2.2f * s }; // in pixels, as the stroke's thickness
            juce::Path dashed;
            flat (hair).createDashedStroke (dashed, halfRing (30.0f), dashes, 2, toPixels);
            g.fillPath (dashed);
        }
        else
        {
            g.strokePath (halfRing (30.0f), flat (hair), toPixels);
        }
        g.strokePath (halfRing (23.0f), flat (std::max (3.4f * s, 0.6f)), toPixels);
        if (s >= 0.6f)
            g.strokePath (halfRing (15.0f), flat (hair), toPixels);

        juce::Path disc;
        // The box gives a radius of 9 about (50, 53), the rings' own centre.
        disc.addPieSegment (41.0f, 44.0f, 18.0f, 18.0f, -pi / 2.0f, pi / 2.0f, 0.0f);
        g.setColour (colours.accent);
        g.fillPath (disc, toPixels);
    }

    if (s >= 0.6f)
    {
        const auto faded = colours.ink.withAlpha ((juce::uint8) std::min (255, (int) (colours.ink.getAlpha() * 0.7f)));
        juce::Path centre;
        centre.startNewSubPath (50.0f, 26.0f);
        centre.lineTo (50.0f, 76.0f);
        g.setColour (faded);
        g.strokePath (centre, juce::PathStrokeType (std::max (0.6f * s, 0.6f)), toPixels);
    }
}

} // namespace vesk::mark
