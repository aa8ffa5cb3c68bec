/*
 * Draws one body as a framed plot with a vertical bar for each mode at its pitch, and describes
 * the same picture as data. drawBody paints the frame, grid, bars and labels; bodyLook gathers
 * what they depend on, for comparison with a later state. Both take their bars from modeBar and
 * their measures from Plot, so a change to either reaches picture and description together. New
 * state that drawBody draws from must be described too, or its changes go unnoticed.
 */
#include "ui/views/bodies/BraskView.h"

#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"
#include "ui/views/bodies/BodiesGeometry.h"
#include "ui/views/bodies/Unit.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane::ui
{

namespace
{

using Role = Palette::Role;

// log2 (16000 / 30): the plot spans 30 Hz to 16 kHz.
constexpr float octavesShown = 9.058893f;

// The plot inside a body's frame: its left edge, top, width, height and baseline.
struct Plot
{
    // A 300 by 200 body gives a plot of 280 by 144, with 28 px left above for the heading and
    // below for the description. A body smaller than these margins gets a size of 0, not a
    // negative one.
    explicit Plot (juce::Rectangle<float> area)
        : gx (area.getX() + 10.0f), gy (area.getY() + 28.0f), iw (std::max (0.0f, area.getWidth() - 20.0f)),
          ih (std::max (0.0f, area.getHeight() - 56.0f)), gb (gy + ih)
    {
    }

    float gx, gy, iw, ih, gb;
};

} // namespace

BraskView::ModeBar BraskView::modeBar (const Part& part, int i, float level, float freq, bool on, float gx, float iw,
                                       float ih)
{
    const auto& p = currentPalette();
    // Where the engine says the mode sounds now, else where the part puts it.
    const float f = freq > 0.0f ? freq : part.f0 * part.ratio[i];
    // Longer decays make denser bars: a decay of 0 gives log10 (1) = 0 and opacity 0.25, a decay
    // of 3 gives log10 (10) = 1 and 0.75.
    const float opacity = unit (std::log10 (part.decay[i] * 3.0f + 1.0f)) * 0.5f + 0.25f;
    // A level of 0.025 already counts as full (0.025 * 40 = 1); a bar is lit above 0.00125, where
    // lvl passes 0.05.
    const float lvl = unit (level * 40.0f);
    const auto colour = (on ? p[Role::ink] : p[Role::dim]).withAlpha ((juce::uint8) std::lround (opacity * 255.0f));

    ModeBar bar;
    // Equal steps are octaves: 480 Hz is 4 octaves above 30 Hz, so 4 / 9.06 puts its bar 44% along
    // the plot.
    bar.x = gx + unit (std::log2 (f / 30.0f) / octavesShown) * iw;
    // The root lifts quiet modes, and 0.15 keeps one of amplitude 0 visible: 0.25 gives 0.5 * 0.85
    // + 0.15 = 0.575 of the plot's height.
    bar.height = (std::sqrt (unit (part.amp[i])) * 0.85f + 0.15f) * ih;
    bar.colour = colour.interpolatedWith (p[Role::accent], lvl);
    bar.lit = lvl > 0.05f;
    if (bar.lit)
        bar.glow = p[Role::accent].withAlpha (lvl * 0.25f);
    return bar;
}

void BraskView::drawBody (juce::Graphics& g, juce::Rectangle<float> area, const Part* part, const juce::String& name,
                          const juce::String& describe, const juce::String& letter, bool on, const float (&levels)[32],
                          const float (&freqs)[32], bool highlighted)
{
    const auto& p = currentPalette();
    const auto dim = p.legible (Role::dim);
    const float y = area.getY(), h = area.getHeight();

    g.setColour (p[Role::well]);
    g.fillRect (area);
    if (highlighted)
    {
        g.setColour (p[Role::accent]);
        g.drawRect (area, 2.0f);
    }
    else
    {
        g.setColour (p[Role::line]);
        g.drawRect (area, 1.0f);
    }

    const Plot plot (area);
    const float gx = plot.gx, gy = plot.gy, iw = plot.iw, ih = plot.ih, gb = plot.gb;

    // Ten lines make nine gaps over 9.06 octaves, so a gap is close to one octave.
    g.setColour (alpha (p[Role::ink], 0x14));
    if (ih > 0.0f)
        for (int k = 0; k <= 9; ++k)
            g.fillRect ((float) (int) (gx + (float) k * iw / 9.0f), gy, 1.0f, ih);
    if (iw > 0.0f)
        g.fillRect (gx, (float) (int) gb, iw, 1.0f);

    if (part != nullptr)
    {
        // levels and freqs hold 32 entries and are indexed by mode, so Part::maxModes must not
        // exceed 32.
        const int count = std::min (part->count, Part::maxModes);
        for (int i = 0; i < count; ++i)
        {
            const auto bar = modeBar (*part, i, levels[i], freqs[i], on, gx, iw, ih);
            g.setColour (bar.colour);
            if (bar.lit)
            {
                g.fillRect (bar.x - 1.0f, gb - bar.height, 2.0f, bar.height);
                g.setColour (bar.glow);
                g.fillRect (bar.x - 4.0f, gb - bar.height, 8.0f, bar.height);
            }
            else
            {
                g.fillRect (bar.x - 0.5f, gb - bar.height, 1.0f, bar.height);
            }
        }
    }

    g.setColour (on ? p[Role::ink] : dim);
    g.setFont (LookAndFeel::heading (11.0f));
    g.drawText ("BODY " + letter + "   " + name, juce::Rectangle<float> (gx, y + 6.0f, iw, 16.0f),
                juce::Justification::centredLeft, true);

    g.setColour (dim);
    g.setFont (LookAndFeel::data (9.0f));
    // The off text can name body A outright, because paint passes body B as on whenever it draws
    // it.
    g.drawFittedText (on ? describe : juce::String ("BODY A OFF: THE STRIKER ALONE"),
                      juce::Rectangle<float> (gx, y + h - 22.0f, iw, 16.0f).toNearestInt(),
                      juce::Justification::centredLeft, 1, 0.8f);

    // The axis ends on chips, so bars running under them do not cross the words.
    const auto font = LookAndFeel::data (9.0f);
    const float lowWidth = font.getStringWidthFloat ("LOW") + 6.0f;
    const float highWidth = font.getStringWidthFloat ("HIGH") + 6.0f;
    g.setColour (alpha (p[Role::well], 0xD9));
    g.fillRect (gx, gb - 12.0f, lowWidth, 12.0f);
    g.fillRect (gx + iw - highWidth, gb - 12.0f, highWidth, 12.0f);
    g.setColour (dim);
    g.setFont (font);
    const juce::Rectangle<float> ends (gx + 3.0f, gb - 12.0f, std::max (0.0f, iw - 6.0f), 12.0f);
    g.drawText ("LOW", ends, juce::Justification::centredLeft, true);
    g.drawText ("HIGH", ends, juce::Justification::centredRight, true);
}

BraskView::BodyLook BraskView::bodyLook (int body, const Part* part, const juce::String& name, const juce::String& describe,
                                         bool on, const float (&levels)[32], const float (&freqs)[32]) const
{
    BodyLook look;
    look.name = name;
    look.describe = describe;
    look.on = on;
    look.highlighted = dragHover == body;
    if (part != nullptr)
    {
        // This must be the rectangle paint hands to drawBody, or the bars recorded here would
        // differ from those drawn.
        const Plot plot (BodiesGeometry (getWidth(), getHeight()).bodyArea (body).toFloat());
        look.count = std::max (0, std::min (part->count, Part::maxModes));
        for (int i = 0; i < look.count; ++i)
            look.bars[(size_t) i] = modeBar (*part, i, levels[i], freqs[i], on, plot.gx, plot.iw, plot.ih);
    }
    return look;
}

} // namespace vesk::tolvane::ui
