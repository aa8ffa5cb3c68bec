#include "ui/mark/Letters.h"
#include "ui/mark/Mark.h"

#include <algorithm>

namespace vesk::mark
{

float wordUnits (juce::StringRef text)
{
    float units = 0.0f, lastAdvance = 0.0f, lastWidth = 0.0f;
    bool any = false;
    Letters letters (text);
    for (Letters::Letter l; letters.read (l);)
    {
        const auto g = glyph (l.letter);
        units += g.advance;
        lastAdvance = g.advance;
        lastWidth = g.width;
        any = true;
    }
    return any ? units - lastAdvance + lastWidth : 0.0f;
}

float word (juce::Graphics& g, juce::StringRef text, float x, float y, float height, Colours colours, Hand hand,
            bool accentLast, std::set<int> accented, bool guideMarks)
{
    const float s = height / 48.0f;

    // One pass to learn what the drawing depends on: the last index, whether any
    // character carries a mark of its own, and where the first "E" is.
    int count = 0, firstE = -1;
    bool anyMark = false;
    {
        Letters letters (text);
        for (Letters::Letter l; letters.read (l); ++count)
        {
            anyMark = anyMark || ! markOf (l.written).isEmpty();
            if (firstE < 0 && l.written == 'E')
                firstE = count;
        }
    }
    if (count == 0)
        return 0.0f;
    if (accentLast && ! anyMark)
        accented.insert (count - 1);
    if (! guideMarks)
        firstE = -1;

    const bool visible = ! g.isClipEmpty();
    const juce::PathStrokeType letterStroke (std::max (6.4f * s, 1.0f), juce::PathStrokeType::mitered,
                                             juce::PathStrokeType::square);
    const juce::PathStrokeType guideStroke (std::max (0.7f * s, 0.6f), juce::PathStrokeType::mitered,
                                            juce::PathStrokeType::butt);

    // The width falls out of the walk: the advances summed as wordUnits sums them, with
    // the last letter's advance swapped for its ink width.
    float u = 0.0f, lastAdvance = 0.0f, lastWidth = 0.0f;
    Letters letters (text);
    int i = 0;
    for (Letters::Letter l; letters.read (l); ++i)
    {
        const auto gl = glyph (l.letter);
        // Glyph units to pixels: the grid's baseline (y 54) lands on y.
        const auto toPixels = juce::AffineTransform::scale (s).translated (x + u * s, y - 54.0f * s);

        if (visible && ! gl.outline.isEmpty())
        {
            g.setColour (accented.count (i) != 0 ? colours.accent : colours.ink);
            g.strokePath (gl.outline, letterStroke, toPixels);
        }

        const auto mark = markOf (l.written);
        if (visible && ! mark.isEmpty())
        {
            const float thickness = std::max ((l.written == 0xD8 ? 3.4f : 6.0f) * s, 0.8f);
            g.setColour (colours.accent);
            g.strokePath (mark, { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded }, toPixels);
        }

        if (visible && i == firstE)
        {
            juce::Path guides;
            guides.startNewSubPath (6, 54);
            guides.lineTo (6, 68);
            guides.startNewSubPath (-4, 30);
            guides.lineTo (6, 30);
            g.setColour (hand.colour.withAlpha ((juce::uint8) 0xD9));
            g.strokePath (guides, guideStroke, toPixels);
        }

        u += gl.advance;
        lastAdvance = gl.advance;
        lastWidth = gl.width;
    }

    return (u - lastAdvance + lastWidth) * s;
}

} // namespace vesk::mark
