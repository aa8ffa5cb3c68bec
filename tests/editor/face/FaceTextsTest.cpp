/*
 * Pins exact strings and pixel rectangles of the face: headings and the kit line as text, then the
 * wordmark's size and the place of module controls on their plates. The calls take all they need
 * as arguments, so no editor is built, and the tables run each row through one call. A change of
 * wording or layout has to be made here as well.
 */
#include "editor/face/FaceLayout.h"
#include "editor/face/FaceTexts.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;

TEST (FaceTexts, HeadingsAndKitLine)
{
    EXPECT_EQ (braskHeading (0), "01  THE BRASK  |  PAD 1");
    EXPECT_EQ (braskHeading (7), "01  THE BRASK  |  PAD 8");
    EXPECT_EQ (padMarker (0), "PAD 1");
    EXPECT_EQ (padMarker (7), "PAD 8");

    // Pads count from 0 in the code and from 1 in the text. The load is a fraction shown as a
    // whole percent, rounded: 0.456 gives 46, 0.125 gives 12.5 and so 13, 0.004 gives 0.
    const struct
    {
        float playMode;
        int pad, voices;
        float cpu;
        const char* line;
    } rows[] = {
        { 0.0f, 0, 0, 0.0f, "36 .. 43 PADS, REST PAD 1   0 SOUNDING   CPU 0%" },
        { 0.0f, 7, 3, 0.456f, "36 .. 43 PADS, REST PAD 8   3 SOUNDING   CPU 46%" },
        { 1.0f, 0, 17, 1.0f, "KEYS PLAY PAD 1   17 SOUNDING   CPU 100%" },
        { 1.0f, 7, 2, 0.004f, "KEYS PLAY PAD 8   2 SOUNDING   CPU 0%" },
        { 0.99f, 3, 1, 0.125f, "36 .. 43 PADS, REST PAD 4   1 SOUNDING   CPU 13%" }, // cut, not rounded
    };
    for (const auto& r : rows)
        EXPECT_EQ (kitLine (r.playMode, r.pad, r.voices, r.cpu), r.line);
}

TEST (FaceLayout, WordmarkFitsItsBudget)
{
    EXPECT_FLOAT_EQ (wordmarkSize (true), 15.0f);
    EXPECT_FLOAT_EQ (wordmarkSize (false), 15.0f);
    EXPECT_EQ (wordmarkWidth (15.0f) + 8, 225); // the name spot over it
    EXPECT_LT (wordmarkWidth (10.0f), wordmarkWidth (15.0f));
}

TEST (FaceLayout, ModuleControlsByPosition)
{
    // Plate and result share one coordinate space: the first STRIKER control, at 36, 378, stands
    // 12 right of and 34 below its plate's corner at 24, 344. A position past a module's last
    // control, or an unknown module, gives an empty rectangle.
    const struct
    {
        const char* module;
        int position;
        juce::Rectangle<int> plate, expected;
    } rows[] = {
        { "STRIKER", 0, { 24, 344, 140, 176 }, { 36, 378, 34, 18 } },
        { "STRIKER", 1, { 24, 344, 140, 176 }, { 76, 376, 76, 22 } },
        { "STRIKER", 2, { 24, 344, 140, 176 }, { 36, 410, 32, 32 } }, // HARD
        { "STRIKER", 6, { 24, 344, 140, 176 }, { 76, 464, 32, 32 } }, // GLIDE
        { "STRIKER", 7, { 24, 344, 140, 176 }, {} },
        { "BODY A", 4, { 172, 344, 220, 176 }, { 336, 404, 32, 32 } },
        { "BODY A", 7, { 172, 344, 220, 176 }, { 286, 462, 32, 32 } }, // MODES
        { "WIRE", 1, { 400, 344, 206, 176 }, { 452, 374, 142, 22 } },
        { "WIRE", 7, { 400, 344, 206, 176 }, { 542, 462, 32, 32 } },
        { "DAMPER", 1, { 614, 344, 98, 176 }, { 650, 400, 26, 26 } }, // FELT
        { "DAMPER", 3, { 614, 344, 98, 176 }, { 650, 480, 26, 26 } },
        { "PAD", 5, { 724, 64, 432, 96 }, { 1080, 96, 32, 32 } },
        { "CASE SPACE", 4, { 724, 516, 432, 124 }, { 1030, 546, 26, 26 } },
        { "CASE ECHO", 2, { 724, 516, 432, 124 }, { 902, 594, 64, 22 } },
        { "CASE ECHO", 4, { 724, 516, 432, 124 }, { 1042, 592, 26, 26 } },
        { "PLAY", 4, { 724, 648, 432, 88 }, { 1076, 680, 30, 30 } },
        { "NOWHERE", 0, { 0, 0, 10, 10 }, {} },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.module) + " " + juce::String (r.position));
        EXPECT_EQ (moduleControlBounds (r.module, r.position, r.plate), r.expected);
    }
}

} // namespace
