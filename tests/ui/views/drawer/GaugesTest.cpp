// The BRIGHT and LONG gauges of a part line: where each mark sits, 0 to 34 px along its
// track, for parts at the ends of the ranges, weighted mixes and damaged modes.
#include "ui/views/drawer/Gauges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using vesk::tolvane::Part;
namespace gauges = vesk::tolvane::ui::gauges;

struct Mode
{
    float ratio, decay, amp;
};

Part partOf (float f0, const std::vector<Mode>& modes)
{
    Part part;
    part.f0 = f0;
    part.count = (int) modes.size();
    for (size_t i = 0; i < modes.size(); ++i)
    {
        part.ratio[i] = modes[i].ratio;
        part.decay[i] = modes[i].decay;
        part.amp[i] = modes[i].amp;
    }
    return part;
}

TEST (DrawerGauges, MarksAlongTheirTracks)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::nanf ("");
    const struct
    {
        const char* what;
        float f0;
        std::vector<Mode> modes;
        int bright, ring;
    } cases[] = {
        { "220 Hz ringing 1 s", 220, { { 1, 1, 1 } }, 10, 20 },
        { "ringing 10 s", 220, { { 1, 10, 1 } }, 10, 34 },
        { "two modes ringing 10 s, weighted unevenly", 220, { { 1, 10, 0.3f }, { 2, 10, 0.9f } }, 13, 34 },
        { "ringing 20 s", 220, { { 1, 20, 1 } }, 10, 34 },
        { "ringing 30 ms", 220, { { 1, 0.03f, 1 } }, 10, 0 },
        { "ringing 10 ms", 220, { { 1, 0.01f, 1 } }, 10, 0 },
        { "32 Hz, the start of BRIGHT", 32, { { 1, 1, 1 } }, 0, 20 },
        { "16384 Hz, its end", 16384, { { 1, 1, 1 } }, 34, 20 },
        { "10 Hz", 10, { { 1, 1, 1 } }, 0, 20 },
        { "20 kHz", 20000, { { 1, 1, 1 } }, 34, 20 },
        { "a silent mode adds no weight", 220, { { 1, 1, 1 }, { 4, 10, 0 } }, 10, 20 },
        { "an octave up, weighted evenly", 220, { { 1, 1, 1 }, { 4, 10, 1 } }, 14, 30 },
        { "every amplitude 0", 220, { { 1, 1, 0 }, { 2, 3, 0 } }, 0, 0 },
        { "no modes", 220, {}, 0, 0 },
        // Modes at no real frequency are left out of both gauges.
        { "ratio 0 beside a good mode", 220, { { 0, 10, 1 }, { 1, 1, 1 } }, 10, 20 },
        { "infinite ratio beside a good mode", 220, { { inf, 10, 1 }, { 1, 1, 1 } }, 10, 20 },
        { "ratio not a number beside a good mode", 220, { { nan, 10, 1 }, { 1, 1, 1 } }, 10, 20 },
        { "negative ratio beside a good mode", 220, { { -2, 10, 1 }, { 1, 1, 1 } }, 10, 20 },
        { "ratio 0 alone", 220, { { 0, 1, 1 } }, 0, 0 },
        { "infinite ratio alone", 220, { { inf, 1, 1 } }, 0, 0 },
        { "f0 not a number", nan, { { 1, 1, 1 } }, 0, 0 },
        // A mean that is not a number places no mark from it.
        { "an infinite amplitude", 220, { { 1, 1, inf } }, 0, 0 },
        { "an infinite decay", 220, { { 1, inf, 1 } }, 10, 0 },
        { "a decay not a number", 220, { { 1, nan, 1 } }, 10, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto part = partOf (c.f0, c.modes);
        EXPECT_EQ (gauges::brightOffset (part), c.bright);
        EXPECT_EQ (gauges::longOffset (part), c.ring);
        EXPECT_TRUE (std::isfinite (gauges::meanOctave (part)));
        EXPECT_TRUE (std::isfinite (gauges::meanDecay (part)));
    }
}

// Only the modes in use count, and never more than a part can hold.
TEST (DrawerGauges, ReadOnlyTheModesInUse)
{
    auto part = partOf (220, { { 1, 1, 1 } });
    part.ratio[1] = 64.0f; // beyond the count: not a mode
    part.decay[1] = 30.0f;
    part.amp[1] = 1.0f;
    EXPECT_EQ (gauges::brightOffset (part), 10);
    EXPECT_EQ (gauges::longOffset (part), 20);

    Part full;
    full.f0 = 220.0f;
    for (int i = 0; i < Part::maxModes; ++i)
    {
        full.ratio[i] = 1.0f;
        full.decay[i] = 1.0f;
        full.amp[i] = 0.5f;
    }
    full.count = 1000; // a count past the end reads the 32 modes there are
    EXPECT_EQ (gauges::brightOffset (full), 10);
    EXPECT_EQ (gauges::longOffset (full), 20);
    full.count = -3;
    EXPECT_EQ (gauges::brightOffset (full), 0);
    EXPECT_EQ (gauges::longOffset (full), 0);
}

} // namespace
