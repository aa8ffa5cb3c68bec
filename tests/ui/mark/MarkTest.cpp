// The stroke lettering and the symbol, drawn into transparent images. They use no font,
// so a stored reference image stays stable on this machine.
#include "ui/mark/Letters.h"
#include "ui/mark/Mark.h"

#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{

using namespace vesk::mark;
using namespace vesk::test;

const juce::Colour inkColour (0xFFE0D8C0), accentColour (0xFF30C8F0), handColour (0xFF40E060);
const Colours colours { inkColour, accentColour };
const Hand hand { handColour };

bool looksLike (juce::Colour c, juce::Colour target)
{
    // Antialiased edges fade the alpha but keep the colour.
    return c.getAlpha() > 0x60 && near (c.withAlpha ((juce::uint8) 0xFF), target, 40);
}

TEST (MarkUnits, WordWidthsInUnits)
{
    const struct
    {
        const char* text;
        float units;
    } rows[] = {
        { "I", 11 },
        { "II", 35 },
        { "WI", 87 },
        { "", 0 },
        { "VESK", 283 },
        { "BRASK", 357 },
        { "QUESSEL", 505 },
        { "vesk", 283 },                // lower-case ASCII folds up
        { "I ", 85 },                   // a trailing blank counts as a glyph-less last character
        { "I I", 69 },                  // an inner blank advances 34
        { "\xC3\x98", 61 },             // Ø measures as O
        { "\xC3\x93\xC3\x98", 135 },    // ÓØ: both as O
        { "A\xC3\xA9" "A", 169 },       // é has no glyph: 74 + 34 + 61
        { "Z\xC3\x89" "DERA", 431 },    // ZÉDERA as ZEDERA
        { "A\xC3" "A", 169 },           // a lead byte cut short by a letter is one character
        { "A\xFF\xFE" "A", 203 },       // two bytes that start nothing: two characters
        { "A\x80" "A", 169 },           // a stray continuation byte
        { "A\xE2\x82", 135 },           // a sequence cut short by the end: one character, last
        { "A\xE0\x80\x80" "A", 237 },   // an overlong form: its lead and each stray byte
        { "A\xED\xA0\x80" "A", 237 },   // a surrogate, likewise
        { "A\xF0\x9F\x98\x80" "A", 169 }, // a valid four-byte character is one
    };
    for (const auto& r : rows)
        EXPECT_FLOAT_EQ (wordUnits (r.text), r.units) << juce::String::toHexString (r.text, (int) std::strlen (r.text));
}

TEST (MarkUnits, GlyphTable)
{
    for (juce::juce_wchar c = 'A'; c <= 'Z'; ++c)
    {
        const auto g = glyph (c);
        EXPECT_FALSE (g.outline.isEmpty()) << (char) c;
        // Every letter keeps to the grid: ink from x 2 to 60, cap line to baseline (Q's
        // tail dips below it).
        const auto b = g.outline.getBounds();
        EXPECT_GE (b.getX(), 2.0f) << (char) c;
        EXPECT_LE (b.getRight(), c == 'Q' ? 58.0f : 60.0f) << (char) c;
        EXPECT_FLOAT_EQ (b.getY(), 6.0f) << (char) c;
        EXPECT_FLOAT_EQ (b.getBottom(), c == 'Q' ? 60.0f : 54.0f) << (char) c;
    }
    for (const juce::juce_wchar other : { (juce::juce_wchar) 'a', (juce::juce_wchar) '1', (juce::juce_wchar) ' ', (juce::juce_wchar) 0xC9 })
    {
        const auto g = glyph (other);
        EXPECT_TRUE (g.outline.isEmpty());
        EXPECT_EQ (g.advance, 34.0f);
        EXPECT_EQ (g.width, 61.0f);
    }
    EXPECT_TRUE (markOf ('E').isEmpty());
    EXPECT_TRUE (markOf (0xE9).isEmpty()); // é
    EXPECT_EQ (markOf (0xC9).getBounds(), juce::Rectangle<float> (26, -12, 14, 10));
    EXPECT_EQ (markOf (0xCD).getBounds(), juce::Rectangle<float> (2, -12, 12, 10));
    EXPECT_EQ (markOf (0xD8).getBounds(), juce::Rectangle<float> (5, 1, 52, 58));
    EXPECT_FALSE (markOf (0xD1).isEmpty());
}

TEST (MarkUnits, TabledOutlinesExactly)
{
    const auto same = [] (const juce::Path& a, const juce::Path& b) { return a.toString() == b.toString(); };

    juce::Path e;
    e.startNewSubPath (56, 6), e.lineTo (6, 6), e.lineTo (6, 54), e.lineTo (56, 54);
    e.startNewSubPath (6, 30), e.lineTo (48, 30);
    EXPECT_TRUE (same (glyph ('E').outline, e)) << glyph ('E').outline.toString();

    juce::Path a;
    a.startNewSubPath (6, 54), a.lineTo (6, 20), a.cubicTo (6, 11, 11, 6, 20, 6), a.lineTo (42, 6);
    a.cubicTo (51, 6, 56, 11, 56, 20), a.lineTo (56, 54);
    a.startNewSubPath (6, 32), a.lineTo (56, 32);
    EXPECT_TRUE (same (glyph ('A').outline, a)) << glyph ('A').outline.toString();

    juce::Path w;
    w.startNewSubPath (2, 6);
    for (auto [x, y] : { std::pair { 14, 54 }, { 20, 54 }, { 31, 20 }, { 42, 54 }, { 48, 54 }, { 60, 6 } })
        w.lineTo ((float) x, (float) y);
    EXPECT_TRUE (same (glyph ('W').outline, w));

    juce::Path q = glyph ('O').outline;
    q.startNewSubPath (38, 40), q.lineTo (58, 60);
    EXPECT_TRUE (same (glyph ('Q').outline, q));
}

// The ink's width across a row, in pixels: the sum of the row's coverage.
float inkAcross (const juce::Image& image, int row)
{
    float sum = 0.0f;
    for (int x = 0; x < image.getWidth(); ++x)
        sum += image.getPixelAt (x, row).getFloatAlpha();
    return sum;
}

TEST (MarkWord, StrokeWidthsFromTheInk)
{
    const struct
    {
        float height, width;
    } rows[] = { { 48.0f, 6.4f }, { 96.0f, 12.8f }, { 4.0f, 1.0f } }; // never thinner than a pixel

    for (const auto& r : rows)
    {
        const auto image = render (40, (int) r.height + 20, [&] (juce::Graphics& g) {
            const float drawn = word (g, "I", 10.0f, r.height + 10.0f, r.height, colours, hand, false, {}, false);
            EXPECT_FLOAT_EQ (drawn, 11.0f * r.height / 48.0f);
        });
        writePng (image, "mark-I-" + juce::String (r.height));
        EXPECT_NEAR (inkAcross (image, 10 + (int) r.height / 2), r.width, 0.05f) << r.height;
    }
}

// Ink of each colour over one letter's columns, for a word drawn at s = 1 from x 0.
struct LetterInk
{
    int ink = 0, accent = 0, hand = 0;
};

LetterInk inkBetween (const juce::Image& image, float fromUnits, float toUnits)
{
    LetterInk counts;
    const juce::Rectangle<int> columns ((int) fromUnits, 0, (int) (toUnits - fromUnits), image.getHeight());
    counts.ink = countPixels (image, columns, [] (juce::Colour c) { return looksLike (c, inkColour); });
    counts.accent = countPixels (image, columns, [] (juce::Colour c) { return looksLike (c, accentColour); });
    counts.hand = countPixels (image, columns, [] (juce::Colour c) { return looksLike (c, handColour); });
    return counts;
}

TEST (MarkWord, AccentLastPaintsOnlyTheLastLetter)
{
    const auto image = render (380, 80, [] (juce::Graphics& g) { word (g, "BRASK", 0.0f, 64.0f, 48.0f, colours, hand, true, {}, false); });
    writePng (image, "mark-BRASK-accent-last");

    const float starts[] = { 0, 74, 148, 222, 296, 357 }; // B R A S K, each 74 units
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        const auto c = inkBetween (image, starts[i] + 4, starts[i + 1] - 4);
        if (i == 4)
        {
            EXPECT_EQ (c.ink, 0);
            EXPECT_GT (c.accent, 300);
        }
        else
        {
            EXPECT_EQ (c.accent, 0);
            EXPECT_GT (c.ink, 300);
        }
    }
}

TEST (MarkWord, AnAccentedLetterKeepsTheRestInInk)
{
    // ZÉDERA has its own mark, so accentLast adds nothing: only the acute is accented.
    const auto accented = render (480, 100, [] (juce::Graphics& g) {
        word (g, "Z\xC3\x89" "DERA", 0.0f, 80.0f, 48.0f, colours, hand, true, {}, false);
    });
    writePng (accented, "mark-ZEDERA-with-acute");
    const juce::Rectangle<int> aboveCaps (0, 0, 480, 80 - 48 - 4), letters (0, 80 - 48 + 4, 480, 48);
    EXPECT_GT (countPixels (accented, aboveCaps, [] (juce::Colour c) { return looksLike (c, accentColour); }), 40);
    EXPECT_EQ (countPixels (accented, letters, [] (juce::Colour c) { return looksLike (c, accentColour); }), 0);

    // Plain ASCII ZEDERA has none, so its last A takes the accent.
    const auto plain = render (480, 100, [] (juce::Graphics& g) { word (g, "ZEDERA", 0.0f, 80.0f, 48.0f, colours, hand, true, {}, false); });
    writePng (plain, "mark-ZEDERA-accent-last");
    EXPECT_EQ (inkBetween (plain, 370 + 4, 431).ink, 0);
    EXPECT_GT (inkBetween (plain, 370 + 4, 431).accent, 300);
    EXPECT_EQ (inkBetween (plain, 0, 366).accent, 0);
}

TEST (MarkWord, GuideMarksAtTheFirstEOnly)
{
    // At s = 2 the marks are 1.4 px thick; the first E starts at 74 units, 148 px.
    const auto image = render (480, 180, [] (juce::Graphics& g) { word (g, "SEE", 0.0f, 120.0f, 96.0f, colours, hand, false, {}, true); });
    writePng (image, "mark-SEE-guides");

    const auto isHand = [] (juce::Colour c) { return looksLike (c, handColour); };
    // Below its stem (x 6), from the baseline 14 units down.
    EXPECT_GT (countPixels (image, { 158, 124, 4, 22 }, isHand), 20);
    // Left of its middle bar (y 30, 24 units above the baseline), from x -4.
    EXPECT_GT (countPixels (image, { 141, 70, 10, 4 }, isHand), 10);
    // Those two marks and nothing else: none at the second E, none before the first.
    const auto marks = boundsWhere (image, isHand);
    EXPECT_TRUE (juce::Rectangle<int> (138, 68, 26, 82).contains (marks)) << marks.toString();

    const auto none = render (480, 180, [] (juce::Graphics& g) { word (g, "SOS", 0.0f, 120.0f, 96.0f, colours, hand, false, {}, true); });
    EXPECT_EQ (countPixels (none, none.getBounds(), isHand), 0);
    const auto off = render (480, 180, [] (juce::Graphics& g) { word (g, "SEE", 0.0f, 120.0f, 96.0f, colours, hand, false, {}, false); });
    EXPECT_EQ (countPixels (off, off.getBounds(), isHand), 0);
}

TEST (MarkWord, NothingForAnEmptyTextOrAnEmptyClip)
{
    const auto empty = render (100, 60, [] (juce::Graphics& g) { EXPECT_EQ (word (g, "", 0.0f, 50.0f, 48.0f, colours, hand, true, {}, true), 0.0f); });
    EXPECT_EQ (countInked (empty, empty.getBounds()), 0);

    const auto clipped = render (100, 60, [] (juce::Graphics& g) {
        g.reduceClipRegion (juce::Rectangle<int> (200, 200, 10, 10));
        EXPECT_FLOAT_EQ (word (g, "VESK", 0.0f, 50.0f, 48.0f, colours, hand, false, {}, false), 283.0f);
        symbol (g, { 0, 0, 60, 60 }, colours, hand, false);
    });
    EXPECT_EQ (countInked (clipped, clipped.getBounds()), 0);
}

// The drawer's width is the measure scaled, to the last bit, whatever the text holds.
TEST (MarkWord, DrawnWidthIsTheMeasureScaled)
{
    render (10, 10, [] (juce::Graphics& g) {
        for (const char* text : { "I", "VESK BRASK", "QUESSEL", "I ", "Z\xC3\x89" "DERA", "A\xE2\x82", "A\xFF\xFE" "A" })
            for (const float height : { 7.2727275f, 13.0f, 48.0f, 61.3f })
                EXPECT_EQ (word (g, text, 3.0f, 40.0f, height, colours, hand, true, {}, true), wordUnits (text) * (height / 48.0f))
                    << text << " at " << height;
    });
}

//==============================================================================

TEST (MarkSymbol, FineStrokesBySize)
{
    const struct
    {
        float side;
        bool dashed, innerRing, centreLine;
    } rows[] = {
        { 120.0f, true, true, true },  // s = 1.2
        { 100.0f, false, true, true },
        { 50.0f, false, false, false }, // s = 0.5
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.side);
        const int size = (int) r.side;
        const auto image = render (size, size, [&] (juce::Graphics& g) { symbol (g, { 0, 0, r.side, r.side }, colours, hand, false); });
        writePng (image, "mark-symbol-" + juce::String (size));
        const float s = r.side / 100.0f;
        const auto pointAt = [&] (float radius, float angle) {
            return juce::Point<int> ((int) std::floor ((50.0f + radius * std::sin (angle)) * s),
                                     (int) std::floor ((53.0f - radius * std::cos (angle)) * s));
        };

        // Around the outer ring, away from the split: gaps between dashes, or none.
        int inked = 0, empty = 0;
        for (float a = -1.4f; a < -0.1f; a += 0.004f)
        {
            const auto q = pointAt (30.0f, a);
            (image.getPixelAt (q.x, q.y).getAlpha() > 0x30 ? inked : empty) += 1;
        }
        EXPECT_GT (inked, 20);
        if (r.dashed)
            EXPECT_GT (empty, 60);
        else
            EXPECT_LT (empty, 5);

        const auto inner = pointAt (15.0f, -0.7f);
        EXPECT_EQ (image.getPixelAt (inner.x, inner.y).getAlpha() > 0x30, r.innerRing);

        // The split down the middle: empty unless the centre line fills it.
        const int mid = (int) std::floor (50.0f * s);
        const auto onLine = image.getPixelAt (mid, (int) (40.0f * s));
        EXPECT_EQ (onLine.getAlpha() > 0x20, r.centreLine) << onLine.toString();

        // The half disc in the accent, just off the split.
        const auto disc = image.getPixelAt ((int) (45.0f * s), (int) (50.0f * s));
        EXPECT_TRUE (looksLike (disc, accentColour)) << disc.toString();
        // The frame's left side.
        const auto frame = image.getPixelAt ((int) std::floor (14.0f * s), (int) (50.0f * s));
        EXPECT_TRUE (looksLike (frame, inkColour)) << frame.toString();
    }
}

//==============================================================================
// The wordmark and the symbol as the credits page sets them, against a stored picture.

juce::Image wordmarkPicture()
{
    return render (600, 110, [] (juce::Graphics& g) {
        const Colours pageColours { juce::Colour (0xFFDCD8CC), juce::Colour (0xFF3FD8F0) };
        const Hand grey { juce::Colour (0xFF8A877E) };
        symbol (g, { 6, 6, 84, 84 }, pageColours, grey, false);
        const float end = 104 + word (g, "VESK BRASK", 104, 70, 32, pageColours, grey, true, {}, false);
        word (g, "QUESSEL", end - wordUnits ("QUESSEL") * 8 / 48, 92, 8, { grey.colour, grey.colour }, grey, false, {}, false);
    });
}

TEST (MarkReference, WordmarkAndSymbolMatchTheStoredPicture)
{
    const auto image = wordmarkPicture();
    writePng (image, "mark-reference");

    const auto stored = juce::File (VESK_UI_TEST_DATA).getChildFile ("mark/reference/vesk-brask-mark.png");
    if (juce::SystemStats::getEnvironmentVariable ("VESK_UPDATE_REFERENCES", {}).isNotEmpty())
    {
        writePngTo (image, stored);
    }

    const auto reference = juce::ImageFileFormat::loadFrom (stored);
    ASSERT_TRUE (reference.isValid()) << "no reference picture at " << stored.getFullPathName()
                                      << " (VESK_UPDATE_REFERENCES=1 writes one)";
    ASSERT_EQ (reference.getBounds(), image.getBounds());
    EXPECT_EQ (countDiffering (image, reference), 0);
}

//==============================================================================
// Every letter and mark, for looking at.

TEST (MarkSheet, AlphabetAndMarks)
{
    const auto image = render (1000, 250, [] (juce::Graphics& g) {
        g.fillAll (juce::Colour (0xFF161615));
        word (g, "ABCDEFGHIJKLM", 16, 70, 48, colours, hand, false, {}, false);
        word (g, "NOPQRSTUVWXYZ", 16, 150, 48, colours, hand, false, {}, false);
        word (g, "\xC3\x81\xC3\x89\xC3\x8D\xC3\x91\xC3\x93\xC3\x98\xC3\x9A SEE", 16, 230, 48, colours, hand, false, {}, true);
    });
    writePng (image, "mark-alphabet");
    EXPECT_GT (countInked (image, image.getBounds()), 0);
}

} // namespace
