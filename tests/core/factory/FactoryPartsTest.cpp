/*
 * Checks the built-in sound library and the generator of ideal parts against fixed tables and
 * numeric rules. The library tests treat the part list as one sequence: a block of ideal parts
 * first, then the measured ones, whose stored text rows follow the same order from firstMeasured
 * on. Range and order checks run over every measured part, while round-trip checks parse each row
 * into a Part and write it back. The ideal tests bypass the library and build parts directly with
 * makeIdeal, comparing mode ratios, decays, amplitudes and excitation samples with closed
 * formulas.
 */
#include "core/factory/FactoryPartData.h"
#include "core/factory/FactoryParts.h"
#include "core/params/PartText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace vesk::tolvane;

namespace
{
// Index of the first measured part, after the seven IDEAL rows. It also maps row i of
// measuredPartRows to library index firstMeasured + i, so adding an ideal part means raising it.
constexpr int firstMeasured = 7;
constexpr float twoPi = 6.28318530717959f;

// Expected identity of one library entry. Row position matters too, because the tests compare by
// index.
struct LibraryRow
{
    const char* name;
    const char* family;
    float f0; // as the text form stores it, 4 decimals
    // Number of modes, not of samples.
    int count;
};

const LibraryRow library[] = {
    { "CARDBOARD BOX", "IDEAL", 58.0f, 8 },
    { "STRING", "IDEAL", 110.0f, 32 },
    { "BAR", "IDEAL", 440.0f, 12 },
    { "SKIN", "IDEAL", 90.0f, 20 },
    { "PLATE", "IDEAL", 180.0f, 32 },
    { "TUBE", "IDEAL", 220.0f, 16 },
    { "BELL", "IDEAL", 440.0f, 12 },
    { "DARK IRON", "METAL", 70.5382f, 32 },
    { "LOW IRON", "METAL", 65.7808f, 14 },
    { "OPEN IRON", "METAL", 61.2973f, 32 },
    { "HIGH IRON", "METAL", 589.6995f, 32 },
    { "STRUCK PIPE", "METAL", 60.3938f, 32 },
    { "LID", "METAL", 62.3051f, 32 },
    { "GATE", "METAL", 79.8926f, 32 },
    { "SHEET", "METAL", 80.3858f, 32 },
    { "ENGINE HOUSING", "MACHINES", 56.5530f, 32 },
    { "GEAR", "MACHINES", 449.3052f, 32 },
    { "PLATFORM", "TRANSIT", 57.2786f, 32 },
    { "CARRIAGE", "TRANSIT", 57.5093f, 32 },
    { "RAIL", "TRANSIT", 58.4075f, 32 },
    { "WATER TANK", "WATER", 56.4275f, 32 },
    { "GLASS BOWL", "GLASS", 172.1408f, 32 },
    { "WINE GLASS", "GLASS", 1501.4187f, 32 },
    { "GLASS RIM", "GLASS", 1314.6024f, 32 },
    { "JAR", "GLASS", 169.9976f, 32 },
    { "WINDOW", "GLASS", 108.6732f, 32 },
    { "BOTTLE", "GLASS", 162.4476f, 32 },
    { "THIN GLASS", "GLASS", 165.2503f, 32 },
    { "FLOOR TOM", "SKIN", 84.1510f, 12 },
    { "TOM", "SKIN", 83.6415f, 17 },
    { "CRATE", "WOOD", 61.8520f, 32 },
    { "BLOCK", "WOOD", 364.9129f, 22 },
    { "TABLE", "WOOD", 77.1891f, 32 },
    { "DRAWER", "WOOD", 73.2486f, 32 },
    { "TAUT WIRE", "WIRE", 330.5886f, 32 },
    { "LOW WIRE", "WIRE", 185.3684f, 32 },
    { "THIN WIRE", "WIRE", 207.8040f, 27 },
};

// Looks a part up by name and reports a missing one without stopping, since a fatal assertion
// cannot be used in a function that returns a value. The result is a reference, so the list must
// outlive the call.
const Part& factoryPart (const char* name)
{
    const int index = findFactoryPart (name);
    EXPECT_GE (index, 0) << name;
    // A failed lookup gives -1, which would become a huge index once cast to size_t. Clamping to 0
    // returns the first part instead, and the test still counts as failed.
    return getFactoryParts()[(size_t) std::max (index, 0)].part;
}

// Writes the part as text and picks the fourth field between semicolons, which holds the modes as
// space-separated triples of ratio, decay and amplitude.
juce::String modeField (const Part& part)
{
    juce::StringArray fields;
    fields.addTokens (toText (part), ";", "");
    return fields[3];
}
} // namespace

TEST (FactoryParts, ListsTheLibraryInOrder)
{
    const auto& parts = getFactoryParts();
    // Fatal, because the loop indexes library by the size of parts.
    ASSERT_EQ (parts.size(), std::size (library));

    for (size_t i = 0; i < parts.size(); ++i)
    {
        SCOPED_TRACE (library[i].name);
        EXPECT_EQ (parts[i].name, library[i].name);
        EXPECT_EQ (parts[i].family, library[i].family);
        EXPECT_EQ (parts[i].part.f0, library[i].f0);
        EXPECT_EQ (parts[i].part.count, library[i].count);
    }
}

TEST (FactoryParts, FamiliesStandTogetherInOrder)
{
    std::vector<std::pair<juce::String, int>> runs;
    for (const auto& p : getFactoryParts())
    {
        // A new run starts whenever the family changes, so a family split in two places would
        // appear twice and break the comparison.
        if (runs.empty() || runs.back().first != p.family)
            runs.push_back ({ p.family, 0 });
        ++runs.back().second;
    }

    const std::vector<std::pair<juce::String, int>> expected = {
        { "IDEAL", 7 }, { "METAL", 8 }, { "MACHINES", 2 }, { "TRANSIT", 3 }, { "WATER", 1 },
        { "GLASS", 7 }, { "SKIN", 2 },  { "WOOD", 4 },     { "WIRE", 3 },
    };
    EXPECT_EQ (runs, expected);
}

TEST (FactoryParts, FindsPartsByExactName)
{
    // Matching is case-sensitive and does not trim. TOM must skip FLOOR TOM, which stands just
    // before it at 28, so a substring match would fail here.
    const std::pair<const char*, int> cases[] = {
        { "CARDBOARD BOX", 0 }, { "BELL", 6 }, { "bell", -1 }, { "TOM", 29 }, { "FLOOR TOM", 28 },
        { "THIN WIRE", 36 },    { "", -1 },    { "TOM ", -1 }, { "MINE", -1 },
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ (findFactoryPart (name), index) << '"' << name << '"';
}

TEST (FactoryParts, CardboardBoxIsTheHandMadeDefault)
{
    const auto& box = getFactoryParts().front().part;
    EXPECT_EQ (box.f0, 58.0f);
    ASSERT_EQ (box.count, 8);
    EXPECT_EQ (box.ratio[1], 1.52f);
    EXPECT_EQ (box.decay[0], 0.42f);
    EXPECT_EQ (box.amp[7], 0.05f);
    EXPECT_EQ (box.ratio[7], 8.1f);

    // one half sine, rising from 0 to 1 and back
    ASSERT_EQ (box.nSamples, 96);
    EXPECT_EQ (box.samples[0], 0.0f);
    EXPECT_FLOAT_EQ (box.samples[48], 1.0f);
    // The half sine follows sin(pi * i / 96), so it peaks at sample 48 and ends at about 0.033,
    // one step short of zero.
    EXPECT_NEAR (box.samples[95], std::sin (3.14159265f * 95.0f / 96.0f), 1e-6f);
}

// Every measured part keeps what the engine and the editor rely on.
TEST (FactoryParts, MeasuredPartsKeepTheirInvariants)
{
    const auto& parts = getFactoryParts();
    for (size_t i = firstMeasured; i < parts.size(); ++i)
    {
        const auto& p = parts[i].part;
        SCOPED_TRACE (parts[i].name);

        int unitRatios = 0;
        float loudest = 0.0f;
        for (int m = 0; m < p.count; ++m)
        {
            if (m > 0)
            {
                EXPECT_LT (p.ratio[m - 1], p.ratio[m]) << "mode " << m;
            }
            unitRatios += p.ratio[m] == 1.0f ? 1 : 0;
            EXPECT_GE (p.decay[m], 0.02f);
            EXPECT_LE (p.decay[m], 30.0f);
            EXPECT_GE (p.amp[m], 0.0f);
            EXPECT_LE (p.amp[m], 1.0f);
            loudest = std::max (loudest, p.amp[m]);
        }
        // Exactly one mode sits on f0, but it need not be the first: DARK IRON has two modes below
        // it.
        EXPECT_EQ (unitRatios, 1);
        EXPECT_EQ (loudest, 1.0f);

        // Fatal, so the peak scan below never runs on an unexpected length.
        ASSERT_EQ (p.nSamples, Part::maxSamples);
        float peak = 0.0f;
        for (int s = 0; s < p.nSamples; ++s)
            peak = std::max (peak, std::abs (p.samples[s]));
        EXPECT_EQ (peak, 1.0f);
    }
}

TEST (FactoryParts, MeasuredRatiosSpanHighIronToLowIron)
{
    const auto& parts = getFactoryParts();
    // The seeds lie outside the ratios seen, so the first mode replaces both. Strict comparisons
    // keep the earlier part on a tie.
    std::pair<float, juce::String> lowest { 1e9f, {} }, highest { 0.0f, {} };
    for (size_t i = firstMeasured; i < parts.size(); ++i)
    {
        const auto& p = parts[i].part;
        for (int m = 0; m < p.count; ++m)
        {
            if (p.ratio[m] < lowest.first)
                lowest = { p.ratio[m], parts[i].name };
            if (p.ratio[m] > highest.first)
                highest = { p.ratio[m], parts[i].name };
        }
    }
    EXPECT_EQ (lowest.first, 0.0711f);
    EXPECT_EQ (lowest.second, "HIGH IRON");
    EXPECT_EQ (highest.first, 239.11642f);
    EXPECT_EQ (highest.second, "LOW IRON");
}

// The stored rows must be exactly what the writer makes of them: values inside their
// ranges, at the form's precision, samples as 16-bit words, so nothing shifts on a save.
TEST (FactoryParts, MeasuredRowsAreInTheirOwnWrittenForm)
{
    ASSERT_EQ (numMeasuredPartRows, 30);
    for (int i = 0; i < numMeasuredPartRows; ++i)
    {
        const auto& row = measuredPartRows[i];
        SCOPED_TRACE (row.name);
        EXPECT_EQ (juce::String (row.name), getFactoryParts()[(size_t) (firstMeasured + i)].name);

        Part p;
        ASSERT_TRUE (fromText (row.text, p));
        // Parsing and rewriting must return the identical text, so a value that gets clamped or
        // rounded on the way shows up as a difference.
        EXPECT_EQ (toText (p), row.text);

        const auto samples = juce::String (row.text).fromLastOccurrenceOf (";", false, false);
        EXPECT_TRUE (samples.startsWith ("4096."));
        // The prefix "4096." takes 5 characters and gives the byte count, which is 2048 samples of
        // 16 bits. At 6 bits per character, 4096 * 8 / 6 = 5461.3, rounded up to 5462.
        EXPECT_EQ (samples.length(), 5 + 5462);
    }
}

TEST (FactoryParts, MeasuredRowsOpenWithTheirQuotedModes)
{
    const std::pair<const char*, const char*> cases[] = {
        { "DARK IRON", "0.69129,6.0000,0.05140 0.86855,6.0000,0.04427 1.00000,0.8636,0.66742" },
        { "WINE GLASS", "1.00000,0.7168,0.17123 1.07579,0.7073,0.15846 1.09605,0.2454,1.00000" },
        { "TOM", "1.00000,0.6355,1.00000 2.26232,0.8915,0.00524 2.52968,0.8915,0.00500" },
        { "GEAR", "0.12109,0.2600,0.00467 0.14369,0.2600,0.00497 0.27099,0.2600,0.00321" },
    };
    // The added space makes the third triple end there, so extra digits in its amplitude cannot
    // pass as a match.
    for (const auto& [name, firstThree] : cases)
        EXPECT_TRUE (modeField (factoryPart (name)).startsWith (juce::String (firstThree) + " ")) << name;
}

TEST (FactoryParts, IdealsFollowTheirModeSeries)
{
    struct Case
    {
        Ideal kind;
        int count;
        float first, second, last;
    };
    // The numbers can be rederived. String: n * sqrt(1 + 0.0004 n²), so n = 32 gives 37.9925. Bar:
    // ((2n + 1) / 3)², so n = 12 gives (25 / 3)² = 69.44444. Tube: odd numbers up to 31. Plate:
    // (m² + 1.37 n²) / 2.37, so (2,1) gives 2.26582 and (5,6) gives 31.35865.
    const Case cases[] = {
        { idealString, 32, 1.0002f, 2.0016f, 37.9925f },
        { idealBar, 12, 1.0f, 2.77778f, 69.44444f },
        { idealSkin, 20, 1.0f, 1.594f, 5.65f },
        { idealPlate, 32, 1.0f, 2.26582f, 31.35865f },
        { idealTube, 16, 1.0f, 3.0f, 31.0f },
        { idealBell, 12, 0.5f, 1.0f, 8.215f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        const auto p = makeIdeal (c.kind, 100.0f);
        EXPECT_EQ (p.f0, 100.0f);
        ASSERT_EQ (p.count, c.count);
        EXPECT_NEAR (p.ratio[0], c.first, 5e-5f);
        EXPECT_NEAR (p.ratio[1], c.second, 5e-5f);
        EXPECT_NEAR (p.ratio[c.count - 1], c.last, 5e-5f);
        for (int m = 1; m < c.count; ++m)
            EXPECT_LT (p.ratio[m - 1], p.ratio[m]);
        for (int m = 0; m < c.count; ++m)
        {
            EXPECT_GE (p.decay[m], 0.02f);
            EXPECT_LE (p.decay[m], 30.0f);
        }
        EXPECT_EQ (p.amp[0], 1.0f);
    }

    // (6,3) to (6,6) are never generated, so the third ratio is (1,2), not a sixth-row mode
    EXPECT_NEAR (makeIdeal (idealPlate, 180.0f).ratio[2], 2.73418f, 5e-6f);
}

TEST (FactoryParts, IdealDecaysAndAmplitudes)
{
    const auto string = makeIdeal (idealString, 110.0f);
    // Decay falls with the square root of the ratio, so even the first mode rings slightly under 3
    // s.
    EXPECT_FLOAT_EQ (string.decay[0], 3.0f / std::sqrt (1.0002f));
    EXPECT_LT (string.decay[0], 3.0f);
    EXPECT_FLOAT_EQ (string.amp[3], 0.25f); // 1 / (i + 1)

    // the bell's sub-octave rings longer than its prime at ratio 1
    const auto bell = makeIdeal (idealBell, 440.0f);
    // Fits 5 / ratio^0.45: at ratio 0.5 this is 5 * 1.366 = 6.83 s.
    EXPECT_NEAR (bell.decay[0], 6.83f, 0.005f);
    EXPECT_FLOAT_EQ (bell.decay[1], 5.0f);
    EXPECT_FLOAT_EQ (bell.amp[1], 1.0f / std::pow (2.0f, 0.35f)); // by position, not by ratio

    // the skin's highest mode rings 0.6 / 5.65 s
    EXPECT_FLOAT_EQ (makeIdeal (idealSkin, 90.0f).decay[19], 0.6f / 5.65f);
}

TEST (FactoryParts, UnknownIdealKindHasNoModesButTheExcitation)
{
    const auto p = makeIdeal ((Ideal) 7, 100.0f);
    EXPECT_EQ (p.f0, 100.0f);
    EXPECT_EQ (p.count, 0);
    EXPECT_EQ (p.nSamples, 96);

    EXPECT_EQ (makeIdeal (idealBar, 5.0f).f0, 5.0f); // not clamped
}

// One sine cycle whose negative half is scaled to 0.4: sample 49 lies just past the
// half cycle, so it is negative.
TEST (FactoryParts, IdealExcitationIsOneCycleWithAQuieterNegativeHalf)
{
    // Kind 7 has no modes, yet its excitation must match the others, as the samples do not depend
    // on the kind.
    for (int kind : { 0, 1, 2, 3, 4, 5, 7 })
    {
        SCOPED_TRACE (kind);
        const auto p = makeIdeal ((Ideal) kind, 220.0f);
        ASSERT_EQ (p.nSamples, 96);
        EXPECT_EQ (p.samples[0], 0.0f);
        // In float, the sine of pi is not exactly zero, hence the tolerance.
        EXPECT_NEAR (p.samples[48], 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ (p.samples[24], 1.0f);
        EXPECT_FLOAT_EQ (p.samples[72], -0.4f);
        // The sine here is about -0.065, scaled to -0.026, while sample 47 mirrors it at the full
        // 0.065.
        EXPECT_FLOAT_EQ (p.samples[49], -0.4f * std::abs (std::sin (twoPi * 49.0f / 96.0f)));
        EXPECT_LT (p.samples[49], 0.0f);
        EXPECT_FLOAT_EQ (p.samples[47], std::sin (twoPi * 47.0f / 96.0f));
    }
}
