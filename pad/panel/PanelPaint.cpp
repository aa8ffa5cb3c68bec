// Drawing the panel and its pad: the frame, the hint and size captions, then the pad
// with its grid, the dot's trail, the drive's path, the corner or axis marks and the dot.
#include "pad/panel/Panel.h"

#include "pad/panel/PadCoordinates.h"

#include <cmath>

namespace vesk::pad
{

namespace
{
// These two follow the shape numbering of the engine and the SHAPE menu, where 5 is the last of
// six.
constexpr int driveShapeDrift = 5;
constexpr int driveShapeCircle = 0;
constexpr int drivePathSegments = 96;
constexpr float pi = juce::MathConstants<float>::pi;

// A colour at an alpha given as a fraction: none at or below 0, full at or above 1.
juce::Colour fade (juce::Colour c, float fraction)
{
    // Written as a negated test so that NaN, which fails every comparison, also ends up fully
    // transparent instead of reaching lround.
    if (! (fraction > 0.0f))
        return c.withAlpha ((juce::uint8) 0);
    if (fraction >= 1.0f)
        return c.withAlpha ((juce::uint8) 255);
    return c.withAlpha ((juce::uint8) std::lround (fraction * 255.0f));
}

// The argument's type picks the overload: fade (c, 1) is an alpha of 1 in 255, while fade (c,
// 1.0f) is opaque. Keep the f on fractions.
juce::Colour fade (juce::Colour c, int byte)
{
    return c.withAlpha ((juce::uint8) byte);
}

// Butt ends stop a stroke exactly at its last point, so the filled part of an arc does not reach
// past the value it shows.
void strokeIfDrawn (juce::Graphics& g, const juce::Path& path, float width)
{
    if (! path.isEmpty())
        g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace

void Panel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const int w = getWidth();

    g.setColour (fade (style.background, 0xF5));
    g.fillRoundedRectangle (bounds, 3.0f);

    if (style.drawPanel)
    {
        style.drawPanel (g, bounds, style.title);
    }
    else
    {
        // A one-pixel stroke is centred on its path, so the half-pixel inset lets it fill whole
        // pixels. The lower limit of 0 keeps a tiny panel from giving a negative size.
        const auto outline = juce::Rectangle<float> (0.5f, 0.5f, std::max (bounds.getWidth() - 1.0f, 0.0f),
                                                     std::max (bounds.getHeight() - 1.0f, 0.0f));
        g.setColour (style.line);
        g.drawRoundedRectangle (outline, 3.0f, 1.0f);
        g.setColour (style.ink);
        g.setFont (style.makeFont (14.0f));
        g.drawText (style.title, juce::Rectangle<int> (14, 12, 200, 24), juce::Justification::centredLeft, true);
    }

    const auto templateName = engine.templateName();
    g.setColour (style.dim);
    g.setFont (style.makeFont (11.0f));
    // The text runs from 64 to w - 86, ten pixels short of the close key that resized() puts at w
    // - 76. At a width of 150 or less it has no room left.
    g.drawText ((templateName.isNotEmpty() ? templateName + "   " : juce::String())
                    + "DRAG X / Y   OPTION-DRAG Z   SHIFT-DRAG W   RIGHT-CLICK: MIDI LEARN",
                juce::Rectangle<int> (64, 12, std::max (w - 150, 0), 24), juce::Justification::centredLeft, true);

    const auto slider = sizeSlider.getBounds();
    // Sits in the 22-pixel gap resized() leaves above the slider, ending two pixels short of it.
    // Colour and font carry over from the hint.
    g.drawText ("SIZE  " + juce::String (std::lround (engine.driveSize() * 100.0)) + "%",
                juce::Rectangle<int> (slider.getX(), slider.getY() - 16, slider.getWidth(), 14),
                juce::Justification::centredLeft, true);

    paintPad (g);
}

void Panel::paintPad (juce::Graphics& g)
{
    const auto pad = padArea.toFloat();
    // The mapping the mouse handlers use as well, so the dot is drawn where the hand put it. The
    // inner area carries the values; padArea is the face around it.
    const PadCoordinates inner (padArea);
    const float ix = inner.ix, iy = inner.iy, iw = inner.iw, ih = inner.ih;
    const float right = inner.right(), bottom = inner.bottom();

    const float x = engine.axisValue (0), y = engine.axisValue (1);
    const auto dot = inner.pointOf (x, y);
    const float dx = dot.x, dy = dot.y;
    const auto labels = juce::Rectangle<int> ((int) ix + 4, (int) iy + 4, std::max ((int) iw - 8, 0), std::max ((int) ih - 8, 0));

    // The face and its quarter grid.
    g.setColour (style.padFace);
    g.fillRoundedRectangle (pad, 3.0f);
    g.setColour (style.line);
    g.drawRoundedRectangle (pad.reduced (0.5f), 3.0f, 1.0f);

    g.setColour (fade (style.line, 0x80));
    for (int k = 1; k <= 3; ++k)
    {
        // The lines fall at 1/4, 1/2 and 3/4: an inner width of 400 puts them 100, 200 and 300
        // from ix. A squeezed pad with no height or width skips them.
        if (bottom > iy)
            g.drawVerticalLine ((int) (ix + iw * (float) k / 4.0f), iy, bottom);
        if (right > ix)
            g.drawHorizontalLine ((int) (iy + ih * (float) k / 4.0f), ix, right);
    }

    // Where the dot has been.
    for (const auto& point : trail)
    {
        // An age of 1 marks a point as spent. The age alone sets the fade, so the ring buffer can
        // be drawn in storage order.
        if (point.age >= 1.0f)
            continue;
        g.setColour (fade (style.accent, (1.0f - point.age) * 0.35f));
        // Trail points are kept as axis values, not pixels, so they stay in place when the panel
        // is resized.
        const auto at = inner.pointOf (point.x, point.y);
        g.fillEllipse (at.x - 2.5f, at.y - 2.5f, 5.0f, 5.0f);
    }

    // Where the drive will take it; DRIFT wanders at random, so its circle stands in.
    if (engine.isDriveOn())
    {
        const auto shape = engine.driveShape() == driveShapeDrift ? driveShapeCircle : engine.driveShape();
        const auto size = (float) engine.driveSize();
        juce::Path path;
        for (int i = 0; i <= drivePathSegments; ++i)
        {
            // The cast keeps the division from being done in whole numbers, which would give 0 for
            // all but the last point. The loop includes both ends, 97 points in all.
            const auto p = drivePoint (shape, (double) i / drivePathSegments, size, engine.centreX, engine.centreY);
            // A path reaching past the pad is flattened along its edge: 1.2 is drawn at 1.
            const auto at = inner.pointOf (juce::jlimit (0.0f, 1.0f, p.x), juce::jlimit (0.0f, 1.0f, p.y));
            if (i == 0)
                path.startNewSubPath (at);
            else
                path.lineTo (at);
        }
        g.setColour (fade (style.accent, 0x40));
        strokeIfDrawn (g, path, 1.0f);
    }

    g.setFont (style.makeFont (10.5f));

    if (engine.isCorners())
    {
        const juce::Point<float> corners[] { { ix, iy }, { right, iy }, { ix, bottom }, { right, bottom } };
        // The four weights add up to 1, with Y counted upward, so the top corners take y. At x
        // 0.25 and y 1 they are 0.75, 0.25, 0 and 0. The three arrays and the corner numbers share
        // one order: top left, top right, bottom left, bottom right.
        const float weights[] { (1.0f - x) * y, x * y, (1.0f - x) * (1.0f - y), x * (1.0f - y) };
        const juce::Justification places[] { juce::Justification::topLeft, juce::Justification::topRight,
                                             juce::Justification::bottomLeft, juce::Justification::bottomRight };
        for (int k = 0; k < 4; ++k)
        {
            const auto weight = weights[k];
            // Even a corner with no weight keeps a faint line, alpha 0.08 and one pixel wide; full
            // weight gives 0.68 and three pixels.
            g.setColour (fade (style.accent, 0.6f * weight + 0.08f));
            g.drawLine (dx, dy, corners[k].x, corners[k].y, 2.0f * weight + 1.0f);

            g.setColour (fade (style.ink, 0.6f * weight + 0.4f));
            g.drawText (juce::String (cornerLetter (k)) + (engine.cornerDown (k) ? " - " : " + ")
                            + targetName (engine.cornerTarget (k)),
                        labels, places[k], true);
        }
    }
    else
    {
        g.setColour (fade (style.ink, 0x2E));
        if (bottom > iy)
            g.drawVerticalLine ((int) dx, iy, bottom);
        if (right > ix)
            g.drawHorizontalLine ((int) dy, ix, right);

        const int xTarget = engine.axisTarget (0), yTarget = engine.axisTarget (1);
        g.setColour (style.dim);
        // Each name stands at the high end of its axis: X at the right, Y at the top.
        g.drawText ("X  " + targetName (xTarget), labels, juce::Justification::bottomRight, true);
        g.drawText ("Y  " + targetName (yTarget), labels, juce::Justification::topLeft, true);

        // Z and W as arcs around the dot, Z on its right and W on its left.
        const auto arc = [&] (float value, float start, float span, const char* letter, float letterX) {
            // JUCE measures these angles clockwise from twelve o'clock. Z runs from 153 degrees
            // back to 27, W from 207 on to 333, so both fill from the bottom up; Z at 0.5 ends at
            // 90 degrees, level with the dot.
            juce::Path whole, filled;
            whole.addCentredArc (dx, dy, 16.0f, 16.0f, 0.0f, start, start + span, true);
            filled.addCentredArc (dx, dy, 16.0f, 16.0f, 0.0f, start, start + span * juce::jlimit (0.0f, 1.0f, value), true);
            g.setColour (fade (style.ink, 0x4C));
            strokeIfDrawn (g, whole, 2.5f);
            g.setColour (style.ink);
            strokeIfDrawn (g, filled, 3.5f);
            g.drawText (letter, juce::Rectangle<float> (letterX - 5.0f, dy - 6.0f, 10.0f, 12.0f),
                        juce::Justification::centred, false);
        };
        arc (engine.axisValue (2), 0.85f * pi, -0.7f * pi, "Z", dx + 25.0f);
        arc (engine.axisValue (3), 1.15f * pi, 0.7f * pi, "W", dx - 25.0f);

        // What X and Y move, and to what, beside the dot on the side with more room.
        const auto part = [&] (int t) {
            // Uses the target without a null test, so callers check targetAt first, as both do
            // below.
            return targetName (t) + " " + engine.valueText (t, engine.targetAt (t)->getValue());
        };
        juce::String caption;
        if (engine.targetAt (xTarget) != nullptr)
            caption = part (xTarget);
        if (engine.targetAt (yTarget) != nullptr)
            caption += "   " + part (yTarget);

        if (caption.isNotEmpty())
        {
            const bool rightOfMiddle = dx > ix + iw / 2.0f;
            // The caption sits 34 above the dot but is held between iy + 14 and bottom - 30, off
            // the rows of the axis names. A dot at iy + 20 would put it at iy - 14, so it moves
            // down to iy + 14.
            auto top = dy - 34.0f;
            if (top < iy + 14.0f)
                top = iy + 14.0f;
            else if (top > bottom - 30.0f)
                top = bottom - 30.0f;
            // The box is 236 wide, so on the left it ends at dx - 26, mirroring the gap of 26 on
            // the right.
            const auto left = rightOfMiddle ? dx - 262.0f : dx + 26.0f;
            g.setColour (style.ink);
            g.drawText (caption, juce::Rectangle<int> ((int) std::lround (left), (int) std::lround (top), 236, 12),
                        rightOfMiddle ? juce::Justification::centredRight : juce::Justification::centredLeft, true);
        }
    }

    g.setColour (engine.dragging ? style.accent : style.ink);
    g.fillEllipse (dx - 6.0f, dy - 6.0f, 12.0f, 12.0f);

    // Drawn last, so the veil dims the marks and the dot while leaving them visible, and the
    // message stays clear on top.
    if (! engine.isOn())
    {
        g.setColour (fade (style.background, 0xB2));
        g.fillRoundedRectangle (pad, 3.0f);
        g.setColour (style.dim);
        g.setFont (style.makeFont (14.0f));
        g.drawText ("PAD OFF  |  press ON", padArea, juce::Justification::centred, true);
    }
}

} // namespace vesk::pad
