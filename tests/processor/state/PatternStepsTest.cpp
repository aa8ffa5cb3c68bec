// The pattern's "steps" text and a shore's "values" text, written and read.
#include "processor/state/PatternSteps.h"
#include "processor/state/ShoreText.h"
#include "core/params/ParamSpec.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace vesk::tolvane;

// The steps text has up to three parts with '|' between them: cells with a level, the row lengths,
// and cells with a chance or pitch of their own. A part without cells is empty, and the last one
// goes together with its bar, so the default pattern is one bar and eight lengths. An empty text
// also reads as the default.
TEST (PatternSteps, TheDefaultPatternIsOnlyItsLengths)
{
    const auto text = toStepsText (Pattern());
    EXPECT_EQ (text, "|16,16,16,16,16,16,16,16");
    EXPECT_TRUE (fromStepsText (text) == Pattern());
    EXPECT_TRUE (fromStepsText ("") == Pattern());
}

TEST (PatternSteps, ACellWritesItsLevelPositionChanceAndPitch)
{
    Pattern pattern;
    pattern.level[1][3] = 0.72f;
    pattern.position[1][3] = 0.3f;
    pattern.chance[1][3] = 0.5f;
    pattern.pitch[1][3] = -5.0f;
    pattern.level[2][4] = 0.72f;           // the pad's own position
    pattern.pitch[6][15] = 12.0f;          // a silent cell with a pitch
    pattern.length[7] = 5;

    const auto text = toStepsText (pattern);
    // A position is written after '@' when the cell has its own, so 1.3 carries one and 2.4 does
    // not. Chance and pitch go out as a pair even if one is at its default: 6.15 has a pitch alone
    // and still writes ~1.000.
    EXPECT_EQ (text, "1.3=0.720@0.300 2.4=0.720|16,16,16,16,16,16,16,5|1.3~0.500^-5.00 6.15~1.000^12.00");

    // Exact equality can hold because the values above need no more than the written decimals,
    // three for level, position and chance and two for pitch.
    const auto back = fromStepsText (text);
    EXPECT_TRUE (back == pattern);
}

TEST (PatternSteps, ReadingClampsSkipsAndMendsWhatIsNoNumber)
{
    struct Case
    {
        const char* text;
        int row, step;
        // A position of -1 is the default; one read from the text lies in 0..1.
        float level, position, chance, pitch;
    };
    // In "3.9=0.5@7||3.9~0.25^30" position 7 becomes 1 and pitch 30 becomes 12. A position of -3
    // becomes 0, not the default -1. Words without digits read as 0, so "abc@xyz" sets position 0,
    // while nan, inf and the overflowing 1e999 leave the defaults.
    const Case cases[] = {
        { "0.0=1.5", 0, 0, 1.0f, -1.0f, 1.0f, 0.0f },
        { "0.0=0.5@-3", 0, 0, 0.5f, 0.0f, 1.0f, 0.0f },
        { "3.9=0.5@7||3.9~0.25^30", 3, 9, 0.5f, 1.0f, 0.25f, 12.0f },
        { "|16|4.4~-1^-40", 4, 4, 0.0f, -1.0f, 0.0f, -12.0f },
        { "|16|4.4~0.5", 4, 4, 0.0f, -1.0f, 0.5f, 0.0f },
        { "5.5=nan@nan||5.5~nan^nan", 5, 5, 0.0f, -1.0f, 1.0f, 0.0f },
        { "5.5=inf@-inf||5.5~-inf^inf", 5, 5, 0.0f, -1.0f, 1.0f, 0.0f },
        { "2.2=abc@xyz", 2, 2, 0.0f, 0.0f, 1.0f, 0.0f },
        { "7.15=1e999", 7, 15, 0.0f, -1.0f, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto p = fromStepsText (c.text);
        EXPECT_EQ (p.level[c.row][c.step], c.level);
        EXPECT_EQ (p.position[c.row][c.step], c.position);
        EXPECT_EQ (p.chance[c.row][c.step], c.chance);
        EXPECT_EQ (p.pitch[c.row][c.step], c.pitch);
    }

    // Cells outside the pattern, and tokens that are no cell, change nothing.
    for (const char* text : { "8.0=1", "-1.0=1", "0.16=1", "0.-1=1", "99999999999.0=1", "4294967296.0=1",
                              "0.0", "=1", "  ", "||8.0~0.5^3", "||0.0=0.5", "|||||" })
        EXPECT_TRUE (fromStepsText (text) == Pattern()) << text;

    // Lengths: positional, each piece read as an integer (0 without digits) and clamped
    // to 1..16; rows without a piece keep 16, and a ninth piece is no row's.
    const struct
    {
        const char* text;
        // In "|20,0,3,,x" the 20 becomes 16, the 0 becomes 1, the 3 stays, and the empty piece and
        // the x both read as 0 and become 1.
        std::array<int, Pattern::rows> lengths;
    } lengthCases[] = {
        { "|20,0,3,,x", { 16, 1, 3, 1, 1, 16, 16, 16 } },
        { "|16,16,", { 16, 16, 1, 16, 16, 16, 16, 16 } },  // cut short after a comma
        { "| ,7", { 1, 7, 16, 16, 16, 16, 16, 16 } },
        { "|", { 16, 16, 16, 16, 16, 16, 16, 16 } },       // no pieces at all
        { "|1,2,3,4,5,6,7,8,9", { 1, 2, 3, 4, 5, 6, 7, 8 } },
    };
    for (const auto& c : lengthCases)
    {
        const auto read = fromStepsText (c.text);
        for (int r = 0; r < Pattern::rows; ++r)
            EXPECT_EQ (read.length[r], c.lengths[(size_t) r]) << c.text << " row " << r;
    }
}

TEST (ShoreText, WritesParametersUpToOutputAndReadsBackClamped)
{
    // Real units, not 0..1. The array is filled with defaults first, so the two values set below
    // are the ones that differ.
    float values[numParams];
    for (int i = 0; i < numParams; ++i)
        values[i] = getParamSpec (i).def;
    values[padParam (0, slot::level)] = 0.15f;
    values[padParam (0, slot::strTime)] = 4000.0f;

    const auto text = toShoreText (values);
    EXPECT_TRUE (text.startsWith ("p1On=1 p1Level=0.15 p1Pan=0 "));
    EXPECT_TRUE (text.contains (" p1StrTime=4000 "));
    EXPECT_TRUE (text.endsWith (" output=-3"));
    EXPECT_FALSE (text.contains ("tempo") || text.contains ("vaiven"));

    // Left unset on purpose of the check: reading has to fill the whole array, tempo and vaiven
    // included, though the text does not name them.
    float back[numParams];
    fromShoreText (text, back);
    // The tolerance is relative, so a value of 0 has to come back exactly.
    for (int i = 0; i < numParams; ++i)
        EXPECT_NEAR (back[i], values[i], std::abs (values[i]) * 1.0e-6f) << getParamSpec (i).id;

    // An unknown id, a value out of range, no numbers, and nothing said of the rest.
    fromShoreText ("p9Level=0.5 p1Level=7 p1Pan=nan p1Tune=-inf p2Tune=1e999 tempo=500  p3Level p4Level=abc", back);
    EXPECT_EQ (back[padParam (0, slot::level)], 1.0f);
    EXPECT_EQ (back[padParam (0, slot::pan)], 0.0f);
    EXPECT_EQ (back[padParam (0, slot::tune)], 0.0f);
    EXPECT_EQ (back[padParam (1, slot::tune)], 0.0f);
    // The writer leaves tempo out, but the reader takes it when it is there and clamps 500 to 240.
    EXPECT_EQ (back[global::tempo], 240.0f);
    // An id without a value, like one with a word for a value, reads as 0 and not as the level's
    // default of 0.75.
    EXPECT_EQ (back[padParam (2, slot::level)], 0.0f);
    EXPECT_EQ (back[padParam (3, slot::level)], 0.0f);
    EXPECT_EQ (back[global::vaivenOn], 0.0f);
    EXPECT_EQ (back[padParam (5, slot::level)], 0.75f);
}
