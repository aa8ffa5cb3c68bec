/*
 * Draws a key in two layers: a face when it is lit or pressed, then its icon. paintButton picks
 * the icon's colour from the key's state and the current palette, shifts the origin to centre the
 * 14 x 14 box, and hands over to drawIcon. That sets the colour once; dot, line and arrow then
 * draw with whatever colour and transform the context holds.
 */
#include "ui/widgets/IconKey.h"

#include "ui/look/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vesk::tolvane::ui
{

namespace
{

using Role = Palette::Role;

void dot (juce::Graphics& g, float cx, float cy, float diameter)
{
    g.fillEllipse (cx - diameter / 2.0f, cy - diameter / 2.0f, diameter, diameter);
}

void line (juce::Graphics& g, float x1, float y1, float x2, float y2, float thickness)
{
    g.drawLine (x1, y1, x2, y2, thickness);
}

// A curved arrow: an arc of the ellipse round (7, 8.5), and a filled head at its end.
// The head's corners are given relative to the arc's end point.
void arrow (juce::Graphics& g, float from, float to, const std::array<juce::Point<float>, 3>& head)
{
    constexpr float cx = 7.0f, cy = 8.5f, rx = 5.5f, ry = 5.0f;
    juce::Path arc;
    arc.addCentredArc (cx, cy, rx, ry, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Arc angles run clockwise from the top, hence sine for x and minus cosine for y. Ending at
    // -1.9, undo's arc stops near (1.8, 10.1), low on the left.
    const juce::Point<float> end (cx + rx * std::sin (to), cy - ry * std::cos (to));
    juce::Path tip;
    tip.addTriangle (end + head[0], end + head[1], end + head[2]);
    g.fillPath (tip);
}

} // namespace

IconKey::IconKey (const juce::String& name, int iconNumber) : juce::Button (name), icon (iconNumber)
{
    setTooltip (name);
}

void IconKey::drawIcon (juce::Graphics& g, int iconNumber, juce::Colour colour)
{
    g.setColour (colour);
    switch (iconNumber)
    {
        case random:
            g.drawRoundedRectangle (0.0f, 0.0f, 14.0f, 14.0f, 2.5f, 1.3f);
            // The first pair names its type so that the list's type can be deduced despite the
            // bare braces after it.
            for (auto [x, y] : { std::pair { 3.92f, 3.92f }, { 10.08f, 3.92f }, { 7.0f, 7.0f }, { 3.92f, 10.08f }, { 10.08f, 10.08f } })
                dot (g, x, y, 2.4f);
            break;

        case undo:
            arrow (g, 1.2f, -1.9f, { { { -3.2f, -2.6f }, { 1.2f, 1.4f }, { -3.4f, 2.4f } } });
            break;

        case redo:
            // Undo mirrored about x = 7: the angles and the head's x offsets change sign.
            arrow (g, -1.2f, 1.9f, { { { 3.2f, -2.6f }, { -1.2f, 1.4f }, { 3.4f, 2.4f } } });
            break;

        case history:
            g.drawEllipse (0.0f, 0.0f, 14.0f, 14.0f, 1.3f);
            line (g, 7.0f, 7.0f, 7.0f, 3.0f, 1.3f);
            line (g, 7.0f, 7.0f, 10.5f, 8.5f, 1.3f);
            break;

        case reset:
            // The pointer and its dot sit at the knob's fully-back angle, down and left.
            g.drawEllipse (2.0f, 2.0f, 10.0f, 10.0f, 1.3f);
            // Both offsets lie on one ray from the centre: the pointer is 4 long, inside the
            // circle of radius 5, and the dot is 7.4 out, beyond it.
            line (g, 7.0f, 7.0f, 7.0f - 2.7018526f, 7.0f + 2.9495752f, 1.4f);
            dot (g, 7.0f - 4.9984274f, 7.0f + 5.456714f, 2.2f);
            break;

        case midi:
            g.drawEllipse (0.0f, 0.0f, 14.0f, 14.0f, 1.3f);
            // Angles run from the bottom here: 0 puts a dot at (7, 11), and each signed pair sits
            // symmetrically about x = 7.
            for (const auto a : { 0.0f, 1.1f, -1.1f, 2.2f, -2.2f })
                dot (g, 7.0f + 4.0f * std::sin (a), 7.0f + 4.0f * std::cos (a), 2.2f);
            g.fillRect (5.7f, 0.6f, 2.6f, 2.0f);
            break;

        case wxyz:
            g.drawRoundedRectangle (0.5f, 0.5f, 13.0f, 13.0f, 2.0f, 1.3f);
            line (g, 2.0f, 5.04f, 12.0f, 5.04f, 0.7f);
            line (g, 9.24f, 2.0f, 9.24f, 12.0f, 0.7f);
            dot (g, 9.24f, 5.04f, 4.0f);
            break;

        default:
            break; // an unknown icon shows only its face
    }
}

void IconKey::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& p = currentPalette();
    const bool lit = getToggleState();
    const auto w = (float) getWidth(), h = (float) getHeight();

    // isEnabled() is false when any parent is disabled too.
    const auto colour = ! isEnabled() ? p[Role::dim].withAlpha ((juce::uint8) 0x59)
                        : lit         ? p[Role::accent]
                        : highlighted ? p[Role::ink]
                                      : p[Role::dim];

    // A disabled key that is on keeps its face; only the icon turns faint.
    if (lit || down)
    {
        g.setColour (p[Role::accent].withAlpha ((juce::uint8) (p.subtle ? 0x24 : 0x33)));
        g.fillRoundedRectangle (1.0f, 1.0f, std::max (w - 2.0f, 0.0f), std::max (h - 2.0f, 0.0f), p.subtle ? 3.0f : h / 2.0f);
    }

    // The shift must follow the face, which uses the key's own coordinates; in a 30 x 24 key it
    // moves the icon by (8, 5).
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::translation ((w - 14.0f) / 2.0f, (h - 14.0f) / 2.0f));
    drawIcon (g, icon, colour);
}

} // namespace vesk::tolvane::ui
