// The strip's two faces, painted from the processor as it stands: the route of shores
// with the ferry on its line, or the pad with the puck among its four corners.
#include "editor/vaiven/VaivenStrip.h"

#include "processor/vaiven/Crossing.h"
#include "ui/look/Legible.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane::ui
{

namespace
{

using Role = Palette::Role;

// The colour of a fraction 0..1 of full alpha.
juce::Colour atShare (juce::Colour c, float share)
{
    // Replaces the colour's own alpha instead of multiplying it. The clamp keeps the product
    // within 0..255, so the narrowing cast cannot wrap: a share of 0.55 gives 140.25, drawn as
    // 140.
    return c.withAlpha ((juce::uint8) juce::roundToInt (std::clamp (share, 0.0f, 1.0f) * 255.0f));
}

} // namespace

void VaivenStrip::paint (juce::Graphics& g)
{
    if (showsPad())
        paintPad (g);
    else
        paintRoute (g);
}

// Paints from back to front: the boxes with their captions, the line with its dots, the knob's
// ring, then the ferry. A later step covers an earlier one, so the ferry has to stay last.
void VaivenStrip::paintRoute (juce::Graphics& g) const
{
    const auto& palette = currentPalette();
    const auto dimText = palette.disabled();
    const bool on = zederaOn();
    const float s = shorePitch();
    const int n = shoresOnRoute();

    for (int i = 0; i < numShores; ++i)
    {
        const auto& shore = processor.shores[(size_t) i];
        // Shore A stands for the knobs and so counts as present without a stored shore. The others
        // need one.
        const bool present = i == 0 || shore.has_value();
        const bool onRoute = i < n;
        const auto box = shoreBox (i);
        const float x = (float) i * s;

        g.setColour (palette[Role::well]);
        g.fillRect (box);
        g.setColour (palette[Role::line]);
        g.drawRect (box, 1.0f);

        // The wash marks shores that take part in the sound: a filled shore beyond the route's end
        // gets none, and with ZEDERA off no shore does.
        if (present && onRoute && on)
        {
            g.setColour (alpha (palette[Role::accent], 0x2E));
            g.fillRoundedRectangle (x + 3.0f, 1.0f, std::max (s - 6.0f, 0.0f), 28.0f, 3.0f);
        }

        g.setFont (LookAndFeel::heading (11.0f));
        g.setColour (onRoute ? palette[Role::ink] : dimText);
        g.drawText (letterOf (i), juce::Rectangle<float> (x + 2.0f, 2.0f, s - 4.0f, 14.0f), juce::Justification::centred,
                    true);

        const auto caption = i == 0 ? juce::String ("KNOBS") : shore ? shore->name.toUpperCase() : juce::String ("+");
        g.setFont (LookAndFeel::data (8.5f));
        g.setColour (present && onRoute ? alpha (palette[Role::ink], 0xCC) : dimText);
        // One line only: a long preset name is squeezed to no less than 0.6 of its width before it
        // is cut short.
        g.drawFittedText (caption, juce::Rectangle<float> (x + 5.0f, 15.0f, std::max (s - 10.0f, 0.0f), 15.0f).toNearestInt(),
                          juce::Justification::centred, 1, 0.6f);
    }

    // The line through the shores of the route, a dot on each.
    const float first = 0.5f * s, length = routeLength();
    g.setColour (palette[Role::track].brighter (0.3f));
    // Runs from the centre of the first box to the centre of the last on the route. With a pitch
    // of 100 and three shores that is from x 50 to 250, with dots centred on 50, 150 and 250.
    g.drawLine (first, 43.0f, (float) (n - 0.5) * s, 43.0f, 1.0f);
    for (int k = 0; k < n; ++k)
        g.fillEllipse (((float) k + 0.5f) * s - 2.0f, 41.0f, 4.0f, 4.0f);

    // Where the knob sends the ferry, and where the audio block hears it.
    const float aim = std::clamp (value (global::vaivenPos), 0.0f, 1.0f);
    g.setColour (palette[Role::dim]);
    g.drawEllipse (first + aim * length - 5.0f, 38.0f, 10.0f, 10.0f, 1.0f);

    // With ZEDERA off the dot falls back to the knob's position and sits inside the ring. Its
    // radius of 4 against the ring's 5 leaves both visible when they meet.
    const float heard = on ? std::clamp (processor.ferry.vaivenPosition.load(), 0.0f, 1.0f) : aim;
    g.setColour (on ? palette[Role::accent] : palette[Role::dim]);
    g.fillEllipse (first + heard * length - 4.0f, 39.0f, 8.0f, 8.0f);
}

// The corner glows fill the whole square, so the tide's path, the cross lines, the knob's ring and
// the puck must come after them. The corner rows beside the pad reuse the weights worked out for
// the glows.
void VaivenStrip::paintPad (juce::Graphics& g) const
{
    const auto& palette = currentPalette();
    const auto dimText = palette.disabled();
    const bool on = zederaOn();
    const float side = padSide();
    const auto square = juce::Rectangle<float> (0.5f, 0.5f, side, side);
    const auto accent = palette[Role::accent];
    const auto ink = palette[Role::ink];

    g.setColour (palette[Role::well].darker (0.4f));
    g.fillRect (square);

    g.setColour (alpha (ink, 0x12));
    for (int k = 1; k <= 7; ++k)
    {
        // Seven lines cut the pad into eighths: with a side of 160 they start at 20.5, 40.5 and so
        // on up to 140.5.
        const float at = 0.5f + (float) k * side / 8.0f;
        g.fillRect (at, 0.5f, 0.6f, side);
        g.fillRect (0.5f, at, side, 0.6f);
    }

    g.setColour (alpha (ink, 0x59));
    g.drawRect (square, 0.8f);

    // The puck as the audio block hears it; with ZEDERA off, where the knobs put it, fainter.
    const float knobX = std::clamp (value (global::vaivenPadX), 0.0f, 1.0f);
    const float knobY = std::clamp (value (global::vaivenPadY), 0.0f, 1.0f);
    vaiven::Point puck { knobX, knobY };
    if (on)
        puck = { std::clamp (processor.ferry.vaivenPuck[0].load(), 0.0f, 1.0f),
                 std::clamp (processor.ferry.vaivenPuck[1].load(), 0.0f, 1.0f) };
    const float strength = on ? 1.0f : 0.4f;
    // The same weighting that KEEP blends with, so while ZEDERA is on the glows show each corner's
    // share of the sound.
    float weights[4];
    vaiven::cornerWeights (puck, weights);

    // W bottom left, X bottom right, Y top left, Z top right; each letter sits 10 and 9
    // inside its corner.
    const juce::Point<float> corners[4] = { onPad (0, 0), onPad (1, 0), onPad (0, 1), onPad (1, 1) };
    // Screen y grows downwards, so the two bottom letters move up by 9 and the two top ones down
    // by 9.
    const juce::Point<float> inside[4] = { { 10, -9 }, { -10, -9 }, { 10, 9 }, { -10, 9 } };
    const char* cornerLetters[4] = { "W", "X", "Y", "Z" };
    for (int c = 0; c < 4; ++c)
    {
        // A corner at full weight glows at 0.4 with ZEDERA off, which gives an alpha share of 0.22
        // below. At 0.01 or less the fill would hardly show and is skipped.
        const float glow = weights[c] * strength;
        if (glow > 0.01f)
        {
            // A radial gradient: the second point only sets the radius, 0.6 of the side, so it may
            // lie outside the square for the right-hand corners. The far end is the accent at zero
            // alpha, which keeps the hue while it fades.
            juce::ColourGradient light (atShare (accent, 0.55f * glow), corners[c], accent.withAlpha ((juce::uint8) 0),
                                        corners[c] + juce::Point<float> (0.6f * side, 0.0f), true);
            g.setGradientFill (light);
            g.fillRect (square);
        }
        const bool filled = c == 0 || processor.shores[(size_t) c].has_value();
        g.setFont (LookAndFeel::heading (11.0f));
        g.setColour (filled ? ink : palette.legible (Role::dim));
        g.drawText (cornerLetters[c], juce::Rectangle<float> (16.0f, 14.0f).withCentre (corners[c] + inside[c]),
                    juce::Justification::centred, true);
    }

    if (value (global::vaivenTide) > 0.5f)
    {
        // The path is centred on the knobs, not on the moving puck, so it stays put while the puck
        // travels. A knob at 0.1 gives a centre of 0.3.
        const vaiven::Point centre { std::clamp (knobX, 0.3f, 0.7f), std::clamp (knobY, 0.3f, 0.7f) };
        const int shape = (int) value (global::vaivenTideShape);
        juce::Path path;
        for (int k = 0; k <= 96; ++k)
        {
            // The last step, k = 96, wraps from 1.0 to 0, so the path ends on its starting point
            // and closes without a separate call.
            const double t = std::fmod ((double) k / 96.0, 1.0);
            const auto at = vaiven::tidePuck (shape, t, centre);
            const auto point = onPad (at.x, at.y);
            if (k == 0)
                path.startNewSubPath (point);
            else
                path.lineTo (point);
        }
        g.setColour (alpha (accent, 0x59));
        g.strokePath (path, juce::PathStrokeType (0.8f));
    }

    const auto heard = onPad (puck.x, puck.y);
    g.setColour (alpha (ink, 0x40));
    g.fillRect (0.5f, heard.y, side, 0.6f);
    g.fillRect (heard.x, 0.5f, 0.6f, side);

    // The ring shows where the knobs point and the dot where the puck is. At 12 across against 9,
    // the ring still shows around the dot when they coincide.
    g.setColour (palette[Role::dim]);
    g.drawEllipse (juce::Rectangle<float> (12.0f, 12.0f).withCentre (onPad (knobX, knobY)), 1.0f);

    g.setColour (on ? accent : palette[Role::dim]);
    g.fillEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (heard));

    const float w = (float) getWidth();
    for (int r = 0; r < 4; ++r)
    {
        const auto& shore = processor.shores[(size_t) r];
        const bool present = r == 0 || shore.has_value();
        const auto row = cornerRow (r);

        g.setColour (palette[Role::well]);
        g.fillRect (row);
        g.setColour (palette[Role::line]);
        g.drawRect (row, 1.0f);

        if (on && present)
        {
            g.setColour (atShare (accent, 0.1f + 0.35f * weights[r]));
            // The bar's length and strength both follow the corner's weight, and a weight of 0
            // still leaves a sliver of 0.08. In a strip 362 wide, a weight of 0.5 gives 200 times
            // 0.54, or 108 pixels.
            g.fillRect (161.0f, row.getY() + 1.0f, std::max ((w - 162.0f) * (0.08f + 0.92f * weights[r]), 0.0f), 17.0f);
        }

        g.setFont (LookAndFeel::heading (10.5f));
        g.setColour (ink);
        g.drawText (cornerLetters[r], juce::Rectangle<float> (160.0f, row.getY(), 20.0f, 19.0f),
                    juce::Justification::centred, true);

        const auto caption = r == 0 ? juce::String ("THE KNOBS") : shore ? shore->name.toUpperCase()
                                                                          : juce::String ("+  A PRESET");
        g.setFont (LookAndFeel::data (8.5f));
        g.setColour (present ? alpha (ink, 0xCC) : dimText);
        g.drawFittedText (caption,
                          juce::Rectangle<float> (184.0f, row.getY(), std::max (w - 186.0f, 0.0f), 19.0f).toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.7f);
    }
}

} // namespace vesk::tolvane::ui
