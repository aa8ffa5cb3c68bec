// SPRING's input and output bands run their two low-passes side by side, the second a
// sample behind the first. They must give the bits the two filters give one after the
// other, sample by sample, with each filter's states flushed before its samples 0, 8,
// 16, ... of a chunk and after it: for chunks of any length from 1 to 64, in signals
// that hover around the flush threshold, and through a NaN and an infinity.
#include "core/effects/LowPassPair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
using vesk::dsp::FourLanes;
using vesk::dsp::Svf;
using vesk::dsp::SvfCoefficients;

float flushedAs (float x, bool nanFlushes)
{
    if (nanFlushes)
        return std::abs (x) >= vesk::dsp::tiny ? x : 0.0f;
    return vesk::dsp::flush (x);
}

void flushFilter (Svf& f, bool nanFlushes)
{
    f.ic1 = flushedAs (f.ic1, nanFlushes);
    f.ic2 = flushedAs (f.ic2, nanFlushes);
}

bool sameBits (float a, float b)
{
    // NaNs compare as NaNs: which of two NaNs an operation passes on is the compiler's choice.
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b);
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// Chunk lengths: every edge of the flush interval and of the pair's start and end, then
// lengths at random.
std::vector<int> chunkLengths (std::mt19937& random)
{
    std::vector<int> lengths { 1, 2, 3, 1, 7, 8, 9, 15, 16, 17, 63, 64, 2, 1 };
    std::uniform_int_distribution<int> anyLength (1, 64);
    for (int i = 0; i < 120; ++i)
        lengths.push_back (anyLength (random));
    return lengths;
}

// A signal per channel: loud noise, then noise near the flush threshold with stretches of
// silence (the states decay through the threshold), then, where asked, a NaN and an
// infinity among quiet noise.
std::vector<float> signalFor (int length, float seedOffset, bool withNonFinite, std::mt19937& random)
{
    std::normal_distribution<float> noise (0.0f, 1.0f);
    std::vector<float> x ((size_t) length, 0.0f);
    for (int i = 0; i < length; ++i)
    {
        const float v = noise (random) + seedOffset;
        if (i < length / 4)
            x[(size_t) i] = v;
        else if ((i / 50) % 3 != 0)
            x[(size_t) i] = v * 3.0e-20f;
        else
            x[(size_t) i] = (i % 2 == 0) ? -0.0f : 0.0f;
    }
    if (withNonFinite)
    {
        x[(size_t) (length * 3 / 4)] = std::numeric_limits<float>::quiet_NaN();
        x[(size_t) (length * 3 / 4 + 300)] = std::numeric_limits<float>::infinity();
    }
    return x;
}

template <int channels, bool nanFlushes>
void checkAgainstFiltersInTurn (const SvfCoefficients& c, bool withNonFinite)
{
    std::mt19937 random (channels * 7 + (nanFlushes ? 1 : 0) + (withNonFinite ? 100 : 0));
    const auto lengths = chunkLengths (random);
    int total = 0;
    for (int n : lengths)
        total += n;
    std::vector<float> signal[channels];
    for (int ch = 0; ch < channels; ++ch)
        signal[ch] = signalFor (total, 0.1f * (float) ch, withNonFinite, random);

    Svf reference[channels][2], kept[channels][2];
    int start = 0;
    for (size_t chunk = 0; chunk < lengths.size(); ++chunk)
    {
        const int n = lengths[chunk];
        SCOPED_TRACE (testing::Message() << "chunk " << chunk << " of " << n << " samples at " << start);

        float expected[channels][64], got[channels][64];
        for (int ch = 0; ch < channels; ++ch)
        {
            for (int i = 0; i < n; ++i)
            {
                if (i % vesk::dsp::flushInterval == 0)
                    for (auto& f : reference[ch])
                        flushFilter (f, nanFlushes);
                const float first = reference[ch][0].lowPass (signal[ch][(size_t) (start + i)], c);
                expected[ch][i] = reference[ch][1].lowPass (first, c);
            }
            for (auto& f : reference[ch])
                flushFilter (f, nanFlushes);
        }

        const auto lanes = [&kept] (int filter, bool second)
        {
            FourLanes v = FourLanes::all (0.0f);
            for (int ch = 0; ch < channels; ++ch)
                v.v[ch] = second ? kept[ch][filter].ic2 : kept[ch][filter].ic1;
            return v;
        };
        vesk::spring::LowPassPair<channels, nanFlushes> pair (lanes (0, false), lanes (0, true), lanes (1, false),
                                                              lanes (1, true), c);
        int nextInput = 0;
        vesk::spring::runLowPassPair (
            n, pair,
            [&] (int i)
            {
                EXPECT_EQ (i, nextInput++);
                FourLanes x = FourLanes::all (0.0f);
                for (int ch = 0; ch < channels; ++ch)
                    x.v[ch] = signal[ch][(size_t) (start + i)];
                return x;
            },
            [&] (int i, const auto& p)
            {
                for (int ch = 0; ch < channels; ++ch)
                    got[ch][i] = p.second (ch);
            });
        EXPECT_EQ (nextInput, n);
        pair.flushLanes (FourLanes::allBits (-1));
        for (int ch = 0; ch < channels; ++ch)
        {
            kept[ch][0] = { pair.firstIc1().v[ch], pair.firstIc2().v[ch] };
            kept[ch][1] = { pair.secondIc1().v[ch], pair.secondIc2().v[ch] };
        }

        for (int ch = 0; ch < channels; ++ch)
        {
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (sameBits (got[ch][i], expected[ch][i]))
                    << "channel " << ch << " sample " << i << ": " << got[ch][i] << " against " << expected[ch][i];
            for (int f = 0; f < 2; ++f)
            {
                ASSERT_TRUE (sameBits (kept[ch][f].ic1, reference[ch][f].ic1)) << "channel " << ch << " filter " << f;
                ASSERT_TRUE (sameBits (kept[ch][f].ic2, reference[ch][f].ic2)) << "channel " << ch << " filter " << f;
            }
        }
        start += n;
    }
}

const SvfCoefficients inputLowPass = SvfCoefficients::butterworth (4800.0, 48000.0);
const SvfCoefficients outputLowPass = SvfCoefficients::butterworth (5000.0, 44100.0);

TEST (LowPassPair, OneChannelGivesTheBitsOfTwoFiltersInTurn)
{
    checkAgainstFiltersInTurn<1, false> (inputLowPass, false);
}

TEST (LowPassPair, TwoChannelsGiveTheBitsOfTwoFiltersInTurn)
{
    checkAgainstFiltersInTurn<2, true> (outputLowPass, false);
}

TEST (LowPassPair, ANanAndAnInfinityFlushAsTheFiltersInTurnFlushThem)
{
    {
        SCOPED_TRACE ("one channel, a NaN kept");
        checkAgainstFiltersInTurn<1, false> (inputLowPass, true);
    }
    {
        SCOPED_TRACE ("two channels, a NaN made 0");
        checkAgainstFiltersInTurn<2, true> (outputLowPass, true);
    }
}

} // namespace
