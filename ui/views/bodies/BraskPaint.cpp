/*
 * Paints the bodies view and tells a poll whether painting again would change it. paint reads the
 * build, the live view and the listening state once through the hooks, records them as a Look in
 * shown, then draws from back to front. isStale reads the hooks afresh, builds a Look the same way
 * and compares it with the record. Whatever paint draws from changing state must therefore pass
 * through lookOf, or the view may keep an old picture.
 */
#include "ui/views/bodies/BraskView.h"

#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/views/bodies/BodiesGeometry.h"
#include "ui/views/bodies/Unit.h"

#include <array>
#include <cmath>
#include <utility>

namespace vesk::tolvane::ui
{

namespace
{

using Role = Palette::Role;

// Indexed by strikerType, in the order of drawStriker's cases, so a new type needs an entry in
// both.
constexpr std::array<const char*, 7> strikerNames { "HIT", "MALLET", "SCRAPE", "BOW", "BREATH", "DROP", "TOUCH" };
constexpr std::array<const char*, 3> wireNames { "LEAN", "SYMPATHY", "BUZZ" };

template <size_t n>
const char* nameIn (const std::array<const char*, n>& names, int index)
{
    return index >= 0 && index < (int) n ? names[(size_t) index] : "";
}

// The striker's type as a small picture, centred over the box's middle; F is the
// picture's reference line, 8 px above the box's centre.
void drawStriker (juce::Graphics& g, int type, float F)
{
    // The x values are fixed because the striker box does not move: it spans 10 to 130, so its
    // middle is 70, and HIT's head runs from 54 to 86. The shapes take the colour already set on
    // g.
    switch (type)
    {
        case 0: // HIT: a head on a handle
            g.fillRect (54.0f, F - 22.0f, 32.0f, 12.0f);
            g.fillRect (68.0f, F - 10.0f, 4.0f, 34.0f);
            break;
        case 1: // MALLET: a ball on a thin handle
            g.fillEllipse (59.0f, F - 26.0f, 22.0f, 22.0f);
            g.fillRect (68.5f, F - 4.0f, 3.0f, 30.0f);
            break;
        case 2: // SCRAPE: tines under a spine
            for (int i = 0; i < 9; ++i)
                g.fillRect (50.0f + 5.0f * (float) i, F - 10.0f, 1.6f, 18.0f);
            g.fillRect (48.0f, F - 14.0f, 44.0f, 4.0f);
            break;
        case 3: // BOW: a stick and its frog
            g.fillRect (40.0f, F - 2.0f, 60.0f, 2.5f);
            g.fillRect (40.0f, F - 10.0f, 4.0f, 10.0f);
            break;
        case 4: // BREATH: three waves
            for (const float y : { F - 10.0f, F, F + 10.0f })
            {
                juce::Path wave;
                wave.startNewSubPath (46.0f, y);
                wave.quadraticTo (62.0f, y - 8.0f, 72.0f, y);
                wave.quadraticTo (84.0f, y + 8.0f, 94.0f, y);
                g.strokePath (wave, juce::PathStrokeType (1.4f));
            }
            break;
        case 5: // DROP: drops getting smaller as they fall
            g.fillEllipse (46.0f, F - 10.0f, 9.0f, 9.0f);
            g.fillEllipse (57.0f, F + 2.0f, 7.5f, 7.5f);
            g.fillEllipse (68.0f, F - 2.0f, 6.0f, 6.0f);
            g.fillEllipse (79.0f, F + 6.0f, 4.5f, 4.5f);
            g.fillEllipse (90.0f, F + 6.0f, 3.0f, 3.0f);
            break;
        case 6: // TOUCH: four fingers and a palm
            for (const auto& [x, rise] : { std::pair { 55.0f, 16.0f }, { 63.0f, 20.0f }, { 71.0f, 20.0f }, { 79.0f, 16.0f } })
                g.fillRoundedRectangle (x, F - rise, 6.0f, 30.0f, 3.0f);
            g.fillRoundedRectangle (54.0f, F + 4.0f, 32.0f, 18.0f, 6.0f);
            break;
        default:
            break;
    }
}

// The wire between the bodies, its shape by type: straight (LEAN), a sine (SYMPATHY),
// a zigzag (BUZZ).
juce::Path wirePath (int type, float left, float cy)
{
    juce::Path wire;
    wire.startNewSubPath (left, cy);
    // 24 steps of 56 / 24 = 2.33 px span the gap from wireLeft to wireRight. The sine runs through
    // 12 radians, a little under two turns, and so ends at 3 * sin (12), about 1.6 px above cy.
    // The zigzag flips on every step, odd ones up. Any other type stays straight.
    for (int i = 1; i <= 24; ++i)
    {
        const float t = (float) i / 24.0f;
        float d = 0.0f;
        if (type == 1)
            d = 3.0f * std::sin (12.0f * t);
        else if (type == 2)
            d = (i % 2 == 1) ? -3.0f : 3.0f;
        wire.lineTo (left + 56.0f * t, cy + d);
    }
    return wire;
}

// HARD as its label shows it, in whole percent; a value that is not a number shows 50.
int hardPercent (float hardness)
{
    // The finite test comes first because casting NaN to int has no defined result; infinities
    // show 50 too. 0.734 shows as 73.
    const float shown = std::isfinite (hardness) ? juce::jlimit (0.0f, 1.0f, hardness) : 0.5f;
    return (int) std::round (shown * 100.0f);
}

// The pictogram's colour, flashed towards the accent by the hit.
juce::Colour strikerColour (const Palette& p, const BraskView::Build& build, const View& view)
{
    const float strikeLevel = build.strikerOn ? view.strike : 0.0f;
    const auto base = build.strikerOn ? p[Role::ink] : alpha (p[Role::dim], 0x80);
    return base.interpolatedWith (p[Role::accent], unit (strikeLevel));
}

void strokeDashed (juce::Graphics& g, const juce::Path& path)
{
    const float dashes[] = { 3.0f, 4.0f };
    juce::Path dashed;
    // createDashedStroke returns the outline of 1 px wide dashes, 3 px on and 4 px off, so the
    // result is filled, not stroked again.
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, path, dashes, 2);
    g.fillPath (dashed);
}

} // namespace

void BraskView::paint (juce::Graphics& g)
{
    const auto& p = currentPalette();
    const BodiesGeometry at (getWidth(), getHeight());
    const int W = at.w, H = at.h, m = at.m, cy = at.cy;
    const auto dim = p.legible (Role::dim);

    // While a hook is unset, the defaults of Build and View are drawn instead.
    const Build build = getBuild ? getBuild() : Build {};
    View view;
    if (getView)
        getView (view);
    const bool listening = isListening && isListening();
    // The record uses the same readings as the drawing below: asking the hooks again could give
    // newer values, and the record would no longer match the pixels.
    shown.painted (g, getLocalBounds(), lookOf (build, view, listening));

    // A faint accent glow from above; the face shows through everywhere else.
    const juce::Point<float> glowCentre ((float) W / 2.0f - 40.0f, 10.0f);
    g.setGradientFill (juce::ColourGradient (alpha (p[Role::accent], 0x1A), glowCentre,
                                             alpha (p[Role::accent], 0x00), { glowCentre.x, (float) H + 60.0f }, true));
    g.fillAll();

    const auto box = at.strikerBox();
    g.setColour (p[Role::well]);
    g.fillRect (box);
    g.setColour (p[Role::line]);
    g.drawRect (box, 1);

    // The pictogram flashes towards the accent with each hit.
    g.setColour (strikerColour (p, build, view));
    drawStriker (g, build.strikerType, (float) (cy - 8));

    g.setColour (alpha (p[Role::ink], 0xD9));
    g.setFont (LookAndFeel::heading (10.0f));
    g.drawText (build.strikerOn ? juce::String (nameIn (strikerNames, build.strikerType)) : juce::String ("OFF: A PLAIN TAP"),
                juce::Rectangle<int> (10, H - 60, 120, 14), juce::Justification::centred, true);

    g.setColour (dim);
    g.setFont (LookAndFeel::data (9.0f));
    g.drawText ("STRIKER", juce::Rectangle<int> (10, 34, 120, 16), juce::Justification::centred, true);
    g.drawText ("HARD " + juce::String (hardPercent (build.hardness)) + "%", juce::Rectangle<int> (10, H - 44, 120, 18),
                juce::Justification::centred, true);

    drawBody (g, at.bodyArea (0).toFloat(), build.partA, build.nameA, build.describeA, "A", build.bodyOn, view.modeLevelA,
              view.modeFreqA, dragHover == 0);

    // The wire decides whether B is drawn as a body; bodyOn belongs to A alone, so B is passed as
    // on.
    if (build.wireOn)
    {
        g.setColour (alpha (p[Role::ink], 0x8C));
        g.strokePath (wirePath (build.wireType, (float) at.wireLeft(), (float) cy), juce::PathStrokeType (1.0f));
        g.setFont (LookAndFeel::data (9.0f));
        g.drawText (nameIn (wireNames, build.wireType), juce::Rectangle<int> (at.wireLeft(), cy - 22, 56, 12),
                    juce::Justification::centred, true);

        drawBody (g, at.bodyArea (1).toFloat(), build.partB, build.nameB, build.describeB, "B", true, view.modeLevelB,
                  view.modeFreqB, dragHover == 1);
    }
    else
    {
        // Body B as an empty place that says how to fill it, and still takes a drop.
        g.setColour (alpha (p[Role::dim], 0x59));
        juce::Path line;
        line.startNewSubPath ((float) (m + 144), (float) cy);
        line.lineTo ((float) (m + 196), (float) cy);
        strokeDashed (g, line);
        juce::Path outline;
        // The outline lies 2 px inside body B's area on every side, as that area starts at m + 200
        // and 30 and is m by H - 56.
        outline.addRectangle ((float) (m + 202), 32.0f, (float) (m - 4), (float) (H - 60));
        strokeDashed (g, outline);

        g.setFont (LookAndFeel::font (11.0f));
        g.drawFittedText ("BODY B\nTURN THE WIRE ON (THE LIGHT)\nTO TOUCH A SECOND BODY",
                          juce::Rectangle<int> (m + 210, 40, m - 20, H - 76), juce::Justification::centred, 3);

        // drawBody, which frames a hovered body, is not called for B here, so the hover gets a
        // fill of its own.
        if (dragHover == 1)
        {
            g.setColour (alpha (p[Role::accent], 0x33));
            g.fillRect (at.bodyArea (1));
        }
    }

    // The order must match BodiesGeometry::lamp: striker, body A, wire. The lamps come after the
    // bodies because they lie inside the boxes, whose fill would cover them.
    const bool lit[] = { build.strikerOn, build.bodyOn, build.wireOn };
    for (int k = 0; k < 3; ++k)
    {
        const auto lamp = at.lamp (k);
        g.setColour (lit[k] ? p[Role::accent] : p[Role::well]);
        g.fillRect (lamp.reduced (2));
        g.setColour (lit[k] ? p[Role::accent] : p[Role::dim]);
        g.drawRect (lamp, 1);
    }

    g.setColour (dim);
    g.setFont (LookAndFeel::data (9.0f));
    g.drawText (listening ? "LISTENING TO THE RECORDING ..."
                          : "CLICK A BODY TO STRIKE IT   |   DROP A RECORDING ON A OR B: IT BECOMES THE PART   |   "
                            "RIGHT-CLICK: THE DRAWER",
                at.hintLine(), juce::Justification::centredLeft, true);

    if (! build.padOn)
    {
        g.setColour (p[Role::warning]);
        // selectedPad counts from 0, so pad 0 reads PAD 1.
        g.drawText ("PAD " + juce::String (build.selectedPad + 1) + " IS OFF (07 PAD)",
                    juce::Rectangle<int> (10, 6, W - 20, H - 12), juce::Justification::topRight, true);
    }
}

BraskView::Look BraskView::lookOf (const Build& build, const View& view, bool listening) const
{
    Look look;
    look.skin = currentSkin();
    look.width = getWidth();
    look.height = getHeight();
    look.strikerType = build.strikerType;
    look.wireType = build.wireType;
    look.selectedPad = build.selectedPad;
    // The rounded percentage is kept, not the raw hardness: a move from 0.731 to 0.734 shows 73
    // both times and needs no repaint.
    look.hardPercent = hardPercent (build.hardness);
    // Kept here as well as in the bodies' own looks, because b is left unfilled while the wire is
    // off and a hover over it must still count.
    look.dragHover = dragHover;
    look.strikerOn = build.strikerOn;
    look.bodyOn = build.bodyOn;
    look.wireOn = build.wireOn;
    look.padOn = build.padOn;
    look.listening = listening;
    // The finished colour is kept instead of the strike level, so a change too small to alter the
    // colour causes no repaint.
    look.striker = strikerColour (currentPalette(), build, view);
    look.a = bodyLook (0, build.partA, build.nameA, build.describeA, build.bodyOn, view.modeLevelA, view.modeFreqA);
    // While the wire is off, paint uses nothing of part B, so changes there must not make the view
    // stale.
    if (build.wireOn)
        look.b = bodyLook (1, build.partB, build.nameB, build.describeB, true, view.modeLevelB, view.modeFreqB);
    return look;
}

// This only compares and leaves the record to paint, so a stale view goes on reporting true until
// it is painted or its state returns to what was drawn.
bool BraskView::isStale() const
{
    const Build build = getBuild ? getBuild() : Build {};
    View view;
    if (getView)
        getView (view);
    return shown.differs (lookOf (build, view, isListening && isListening()));
}

} // namespace vesk::tolvane::ui
