#pragma once

#include <juce_graphics/juce_graphics.h>

#include <set>

// The product's lettering and logo, drawn with strokes rather than a font, so the
// wordmark looks the same at every size on every machine. Letters are designed on a
// grid whose cap line is y 6 and baseline y 54 (48 units of cap height), y growing
// downwards. Everything here is stateless: each call builds its paths afresh.
namespace vesk::mark
{

struct Glyph
{
    juce::Path outline; // open strokes; D, O and Q close their bowl
    float advance;      // units to the next letter's origin
    float width;        // units to the right edge of the ink, when the letter ends a word
};

struct Colours
{
    juce::Colour ink;    // the letters
    juce::Colour accent; // accented letters and every accent mark
};

struct Hand
{
    juce::Colour colour; // the guide marks
};

// 'A' to 'Z'; any other character has no outline, advance 34 and width 61.
Glyph glyph (juce::juce_wchar letter);

// The accent drawn over (or through) a character as written: Á É Í Ñ Ó Ø Ú. Empty for
// every other character.
juce::Path markOf (juce::juce_wchar character);

// The text's width in units: every letter's advance but the last one's, plus its width.
// The text is read as UTF-8; accented capitals count as their letters.
float wordUnits (juce::StringRef text);

// Draws the text with its baseline at y and its cap height `height` pixels, and returns
// its width in pixels (wordUnits x height / 48). Letters whose character index is in
// `accented` are drawn in the accent colour; accentLast adds the last letter to them
// when the text has no accent mark of its own; guideMarks draws two thin marks at the
// first "E", below its stem and left of its middle bar.
float word (juce::Graphics& g, juce::StringRef text, float x, float y, float height, Colours colours, Hand hand,
            bool accentLast, std::set<int> accented, bool guideMarks);

// The logo symbol, in the largest square centred in the area.
void symbol (juce::Graphics& g, juce::Rectangle<float> area, Colours colours, Hand hand, bool flag);

} // namespace vesk::mark
