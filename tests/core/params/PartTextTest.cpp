/*
 * Pins down the text form of a part, which toText writes and fromText reads. Its fields are
 * separated by semicolons: a version tag, f0, the mode count, the modes as ratio,decay,amp triples
 * separated by spaces, and the samples as encoded 16-bit values. Reading is lenient about single
 * values, which are clamped, and about single modes, which are skipped, but it fails and leaves
 * the output alone when no mode survives. The last test covers the one-line summary from
 * describePart.
 */
#include "core/params/PartText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vesk::tolvane;

namespace
{
Part oneMode (float f0 = 220.0f, float ratio = 1.0f, float decay = 0.5f, float amp = 1.0f)
{
    Part p;
    p.f0 = f0;
    p.count = 1;
    p.ratio[0] = ratio;
    p.decay[0] = decay;
    p.amp[0] = amp;
    return p;
}

// Gives the bytes in JUCE's own encoding: the byte count, a full stop, then the data. Samples are
// stored low byte first, so { 1, 0 } is one sample of value 1. append takes the first byte of each
// int in memory, which is its low byte only on a little-endian machine.
juce::String bytesField (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;
    for (int b : bytes)
        block.append (&b, 1);
    return block.toBase64Encoding();
}

juce::String bytesField (int numBytes, uint8_t fill)
{
    juce::MemoryBlock block ((size_t) numBytes);
    block.fillWith (fill);
    return block.toBase64Encoding();
}

// A part that no successful read could produce, to see that failures leave the output alone.
Part sentinel()
{
    auto p = oneMode (1234.0f, 3.0f, 7.0f, 0.25f);
    p.nSamples = 1;
    p.samples[0] = 0.5f;
    return p;
}

// Looks at one value from each part of the text that a read fills in: f0, the count, the modes and
// the samples. Exact comparison is right because a failed read must not have written to them at
// all.
void expectSentinel (const Part& p)
{
    EXPECT_EQ (p.f0, 1234.0f);
    EXPECT_EQ (p.count, 1);
    EXPECT_EQ (p.ratio[0], 3.0f);
    EXPECT_EQ (p.nSamples, 1);
}
} // namespace

TEST (PartText, WritesTheDocumentedForms)
{
    // f0 and decay are written with four decimals, ratio and amp with five. Without samples the
    // last field is "0.", an encoded block of zero bytes.
    EXPECT_EQ (toText (oneMode()), "v1;220.0000;1;1.00000,0.5000,1.00000;0.");
    EXPECT_EQ (toText (Part()), "v1;220.0000;0;;0.");

    // Values are rounded, not cut off: 58.123456 becomes 58.1235 and 1.523456 becomes 1.52346.
    auto two = oneMode (58.123456f, 1.0f, 0.42f, 1.0f);
    two.count = 2;
    two.ratio[1] = 1.523456f;
    two.decay[1] = 0.25f;
    two.amp[1] = 0.6f;
    EXPECT_EQ (toText (two), "v1;58.1235;2;1.00000,0.4200,1.00000 1.52346,0.2500,0.60000;0.");
}

TEST (PartText, FailuresLeaveTheOutputUnchanged)
{
    // The first entry is exactly what toText writes for a default Part, so a part without modes
    // can be written but not read back. In the entries with broken modes none is usable, which
    // makes the whole read fail.
    const std::vector<const char*> bad = {
        "v1;220.0000;0;;0.",           // no modes
        "V1;220;1;1,0.5,1;0.",          // upper-case tag
        "v2;220;1;1,0.5,1;0.",
        "v1;220;1",                     // three fields
        "",
        "v1;220;1;1,2,;0.",             // "1,2," is not three values
        "v1;220;1;1,2 3,4,5,6;0.",      // two and four values only
        "v1;220;1;nan,0.5,1;0.",        // the framework's reader would take "nan"
        "v1;220;1;1,inf,1;0.",
        "v1;220;1;1,0.5,-INF;0.",
        "v1;220;1;1,0.5,x;0.",
    };
    for (auto* text : bad)
    {
        auto out = sentinel();
        EXPECT_FALSE (fromText (text, out)) << text;
        expectSentinel (out);
    }
}

TEST (PartText, ReadsAndClampsFields)
{
    struct Case { const char* text; float f0, ratio, decay, amp; };
    // The limits are 8 to 20000 for f0, 0.01 to 400 for ratio, 0.02 to 30 for decay and 0 to 1 for
    // amp. An f0 that is no finite number becomes 8, whereas such a value in a mode would drop the
    // mode. The last case shows that leading spaces, a plus sign and trailing characters are
    // tolerated: " +440.5x" reads as 440.5 and ".5e1" as 5.
    const std::vector<Case> cases = {
        { "v1;5;1;1,0.5,1", 8, 1, 0.5f, 1 },
        { "v1;30000;1;1,0.5,1", 20000, 1, 0.5f, 1 },
        { "v1;abc;1;1,0.5,1", 8, 1, 0.5f, 1 },
        { "v1;nan;1;1,0.5,1", 8, 1, 0.5f, 1 },       // a non-finite f0 reads like a non-number
        { "v1;inf;1;1,0.5,1", 8, 1, 0.5f, 1 },
        { "v1;-inf;1;1,0.5,1", 8, 1, 0.5f, 1 },
        { "v1;440;9;0,100,-0.5", 440, 0.01f, 30, 0 },
        { "v1;440;1;500,0.001,2", 440, 400, 0.02f, 1 },
        // Beyond a double: too large reads as an infinity of its sign, too small as 0,
        // each then clamped; a long exponent does not wrap around.
        { "v1;1e4294967297;1;1,1e999,1", 20000, 1, 30, 1 },
        { "v1;-1e4294967297;1;-1e999,0.5,1e-999", 8, 0.01f, 0.5f, 0 },
        { "v1;1e-4294967297;1;1e-400,1E+400,-1e-400", 8, 0.01f, 30, 0 },
        { "v1;10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000;1;0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001,10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000.5,1", 20000, 0.01f, 30, 1 },
        { "v1; +440.5x;1;  .5e1,+2.,1e0", 440.5f, 5, 2, 1 },
    };
    for (const auto& c : cases)
    {
        Part out;
        ASSERT_TRUE (fromText (c.text, out)) << c.text;
        EXPECT_EQ (out.f0, c.f0) << c.text;
        EXPECT_EQ (out.count, 1) << c.text;
        EXPECT_EQ (out.ratio[0], c.ratio) << c.text;
        EXPECT_EQ (out.decay[0], c.decay) << c.text;
        EXPECT_EQ (out.amp[0], c.amp) << c.text;
        EXPECT_EQ (out.nSamples, 0) << c.text;
    }
}

TEST (PartText, SkipsMalformedModesAndKeepsTheRest)
{
    Part out;
    // Only the modes starting with 1, 4 and 6 have three finite numbers. They are packed into
    // slots 0 to 2 without gaps, and the doubled space adds no mode of its own.
    ASSERT_TRUE (fromText ("v1;100;7;1,0.5,1 2,0.4 3,0.3,0.5,9  4,0.2,0.25 1,2, x,1,1 5,nan,1 6,0.1,0.1", out));
    ASSERT_EQ (out.count, 3);
    EXPECT_EQ (out.ratio[0], 1.0f);
    EXPECT_EQ (out.ratio[1], 4.0f);
    EXPECT_EQ (out.ratio[2], 6.0f);

    // The ratios run from 1 to 40, so a ratio of 32 in the last slot shows that the first 32 modes
    // are kept and the rest dropped.
    juce::String forty = "v1;100;40;";
    for (int i = 0; i < 40; ++i)
        forty << (i > 0 ? " " : "") << (i + 1) << ",0.5,1";
    ASSERT_TRUE (fromText (forty, out));
    EXPECT_EQ (out.count, 32);
    EXPECT_EQ (out.ratio[31], 32.0f);
}

TEST (PartText, FieldCountsAndTheWrittenCount)
{
    Part out;
    ASSERT_TRUE (fromText ("v1;220;17;1,0.5,1", out)); // the written count is ignored; four fields read
    EXPECT_EQ (out.count, 1);
    EXPECT_EQ (out.nSamples, 0);

    // Two bytes make one sample, and the fields after the fifth are ignored.
    ASSERT_TRUE (fromText ("v1;220;1;1,0.5,1;" + bytesField ({ 1, 0 }) + ";junk;more", out));
    EXPECT_EQ (out.nSamples, 1);
}

TEST (PartText, SampleFieldCases)
{
    struct Case { juce::String field; int expectedSamples; };
    // Two bytes make a sample, and an odd last byte counts as one more, so 3 bytes give 2. 4097
    // bytes would give 2049, which is capped at 2048, while a declared count of 4098 is refused
    // outright. A sign, space or letter in the count also refuses the field.
    const std::vector<Case> cases = {
        { bytesField (4097, 0x11), 2048 },
        { bytesField (4096, 0x11), 2048 },
        { bytesField ({ 0x01, 0x00, 0x7f }), 2 },
        { "0.", 0 },
        { "no full stop", 0 },
        { "", 0 },
        // a declared count the decoder would trust and allocate: refused, the read still succeeds
        { "-1.AAAA", 0 },
        { "99999999999.AAAA", 0 },
        { "4098." + bytesField (4098, 0).fromFirstOccurrenceOf (".", false, false), 0 },
        { "+4.AAAA", 0 },
        { " 4.AAAA", 0 },
        { "4x.AAAA", 0 },
        { ".AAAA", 0 },
    };
    for (const auto& c : cases)
    {
        Part out;
        // A bad sample field costs only the samples, so the read must succeed in every case here.
        ASSERT_TRUE (fromText ("v1;220;1;1,0.5,1;" + c.field, out)) << c.field.substring (0, 20);
        EXPECT_EQ (out.nSamples, c.expectedSamples) << c.field.substring (0, 20);
    }

    Part three;
    // 0xff, 0x7f is 32767, which reads as 1.0. The lone third byte still takes up a slot but reads
    // as 0.
    ASSERT_TRUE (fromText ("v1;220;1;1,0.5,1;" + bytesField ({ 0xff, 0x7f, 0x7f }), three));
    EXPECT_EQ (three.samples[0], 1.0f);
    EXPECT_EQ (three.samples[1], 0.0f);

    Part lowest; // -32768 is never written but reads as -32768 / 32767
    ASSERT_TRUE (fromText ("v1;220;1;1,0.5,1;" + bytesField ({ 0x00, 0x80 }), lowest));
    // The result lies just below -1, so samples are not clamped on reading, only on writing.
    EXPECT_EQ (lowest.samples[0], -32768.0f / 32767.0f);
}

TEST (PartText, SamplesAreWrittenClampedAndRounded)
{
    auto p = oneMode();
    p.nSamples = 5;
    p.samples[0] = -1.0f;
    p.samples[1] = -2.0f; // clamps to -32767, never -32768
    p.samples[2] = 1.5f;  // clamps to 32767
    // Scaled by 32767 this is 0.25, which rounds to 0. The NaN after it is written as 0 too.
    p.samples[3] = 0.25f / 32767.0f;
    p.samples[4] = std::numeric_limits<float>::quiet_NaN();

    Part back;
    ASSERT_TRUE (fromText (toText (p), back));
    ASSERT_EQ (back.nSamples, 5);
    EXPECT_EQ (back.samples[0], -1.0f);
    EXPECT_EQ (back.samples[1], -1.0f);
    EXPECT_EQ (back.samples[2], 1.0f);
    EXPECT_EQ (back.samples[3], 0.0f);
    EXPECT_EQ (back.samples[4], 0.0f);
}

TEST (PartText, RandomPartsSurviveTheRoundTrip)
{
    // The fixed seed gives the same 25 parts on each run, so a failure can be repeated.
    juce::Random random (20261221);
    for (int trial = 0; trial < 25; ++trial)
    {
        Part p;
        // The random ranges stay inside the reader's limits, for instance 8 + 19992 = 20000, so
        // clamping does not disturb the comparison. The count runs from 1 to 32 because a part
        // without modes would be refused, and the sample count from 0 to 2048.
        p.f0 = 8.0f + random.nextFloat() * 19992.0f;
        p.count = 1 + random.nextInt (32);
        for (int i = 0; i < p.count; ++i)
        {
            p.ratio[i] = 0.01f + random.nextFloat() * 399.99f;
            p.decay[i] = 0.02f + random.nextFloat() * 29.98f;
            p.amp[i] = random.nextFloat();
        }
        p.nSamples = random.nextInt (2049);
        for (int i = 0; i < p.nSamples; ++i)
            p.samples[i] = random.nextFloat() * 2.0f - 1.0f;

        Part back;
        ASSERT_TRUE (fromText (toText (p), back));
        ASSERT_EQ (back.count, p.count);
        ASSERT_EQ (back.nSamples, p.nSamples);
        // The tolerance is half of the last written decimal, 0.00005 for four places, plus a share
        // for float precision that grows with the value, about 0.002 at 20000.
        EXPECT_NEAR (back.f0, p.f0, 0.00005 + p.f0 * 1e-7);
        for (int i = 0; i < p.count; ++i)
        {
            EXPECT_NEAR (back.ratio[i], p.ratio[i], 0.000005 + p.ratio[i] * 1e-7);
            EXPECT_NEAR (back.decay[i], p.decay[i], 0.00005 + p.decay[i] * 1e-7);
            EXPECT_NEAR (back.amp[i], p.amp[i], 0.000005 + 1e-7);
        }
        // Samples may be off by half a step of 1/32767, since writing rounds to the nearest step.
        for (int i = 0; i < p.nSamples; ++i)
            ASSERT_NEAR (back.samples[i], p.samples[i], 0.5f / 32767.0f + 1e-7f);

        Part again; // once read, the text form is stable
        ASSERT_TRUE (fromText (toText (back), again));
        EXPECT_EQ (toText (again), toText (back));
    }
}

TEST (PartText, Descriptions)
{
    auto a4 = oneMode (440.0f, 1.0f, 2.5f, 1.0f);
    EXPECT_EQ (describePart (a4), "1 MODES  |  A4  440 Hz  |  RINGS 2.5 s");

    auto eight = oneMode (58.0f, 1.0f, 0.42f, 1.0f);
    eight.count = 8;
    for (int i = 1; i < 8; ++i)
        eight.decay[i] = 0.1f * (float) i;
    // The longest decay is neither in the first mode nor in the last, so the summary has to search
    // all the modes in use.
    eight.decay[5] = 2.4f;
    EXPECT_EQ (describePart (eight), "8 MODES  |  A#1  58 Hz  |  RINGS 2.4 s");

    auto three = oneMode (58.0f, 1.0f, 2.3f, 1.0f);
    three.count = 3;
    EXPECT_EQ (describePart (three), "3 MODES  |  A#1  58 Hz  |  RINGS 2.3 s");

    // Ring times under one second get two decimals, longer ones get one. The choice is made before
    // rounding, which is why 0.995 shows as "1.00" and not "1.0".
    EXPECT_EQ (describePart (oneMode (261.63f, 1.0f, 0.46f, 1.0f)), "1 MODES  |  C4  262 Hz  |  RINGS 0.46 s");
    EXPECT_EQ (describePart (oneMode (440.0f, 1.0f, 0.995f, 1.0f)), "1 MODES  |  A4  440 Hz  |  RINGS 1.00 s");

    // With no modes there is no decay to search, and the ring time falls back to zero.
    Part empty;
    empty.f0 = 8.0f;
    EXPECT_EQ (describePart (empty), "0 MODES  |  C-1  8 Hz  |  RINGS 0.00 s");
}
