#include "ui/views/bodies/BraskView.h"

#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane::ui
{

namespace
{

using Role = Palette::Role;

// log2 (16000 / 30): the plot spans 30 Hz to 16 kHz.
constexpr float octavesShown = 9.058893f;

float unit (float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; // NaN counts as 0
}

} // namespace

void BraskView::drawBody (juce::Graphics& g, juce::Rectangle<float> area, const Part* part, const juce::String& name,
                          const juce::String& describe, const juce::String& letter, bool on, const float (&levels)[32],
                          const float (&freqs)[32], bool highlighted)
{
    const auto& p = currentPalette();
    const auto dim = p.legible (Role::dim);
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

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

    const float gx = x + 10.0f, gy = y + 28.0f;
    const float iw = std::max (0.0f, w - 20.0f), ih = std::max (0.0f, h - 56.0f);
    const float gb = gy + ih;

    g.setColour (alpha (p[Role::ink], 0x14));
    if (ih > 0.0f)
        for (int k = 0; k <= 9; ++k)
            g.fillRect ((float) (int) (gx + (float) k * iw / 9.0f), gy, 1.0f, ih);
    if (iw > 0.0f)
        g.fillRect (gx, (float) (int) gb, iw, 1.0f);

    if (part != nullptr)
    {
        const int count = std::min (part->count, Part::maxModes);
        for (int i = 0; i < count; ++i)
        {
            // Where the engine says the mode sounds now, else where the part puts it.
            const float f = freqs[i] > 0.0f ? freqs[i] : part->f0 * part->ratio[i];
            const float bx = gx + unit (std::log2 (f / 30.0f) / octavesShown) * iw;
            const float bh = (std::sqrt (unit (part->amp[i])) * 0.85f + 0.15f) * ih;
            const float opacity = unit (std::log10 (part->decay[i] * 3.0f + 1.0f)) * 0.5f + 0.25f;
            const float lvl = unit (levels[i] * 40.0f);

            const auto colour = (on ? p[Role::ink] : p[Role::dim]).withAlpha ((juce::uint8) std::lround (opacity * 255.0f));
            g.setColour (colour.interpolatedWith (p[Role::accent], lvl));
            if (lvl > 0.05f)
            {
                g.fillRect (bx - 1.0f, gb - bh, 2.0f, bh);
                g.setColour (p[Role::accent].withAlpha (lvl * 0.25f));
                g.fillRect (bx - 4.0f, gb - bh, 8.0f, bh);
            }
            else
            {
                g.fillRect (bx - 0.5f, gb - bh, 1.0f, bh);
            }
        }
    }

    g.setColour (on ? p[Role::ink] : dim);
    g.setFont (LookAndFeel::heading (11.0f));
    g.drawText ("BODY " + letter + "   " + name, juce::Rectangle<float> (gx, y + 6.0f, iw, 16.0f),
                juce::Justification::centredLeft, true);

    g.setColour (dim);
    g.setFont (LookAndFeel::data (9.0f));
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

} // namespace vesk::tolvane::ui
