// What a held striker leaves in the output besides its sound: the mean of the steady
// part of a render, in windows of a quarter second. A bow pushes the body one way for as
// long as it is held; the voice must not pass that push on as an offset. The bowed and
// breathed builds keep their level and tone above 100 Hz, and the other strikers render
// exactly as they did before the offset was taken out.
#include "tests/core/engine/EngineRig.h"
#include "tests/support/BitsDigest.h"
#include "tests/support/EngineScenes.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace vesk::tolvane;
using vesk::tolvane::testing::EngineRig;

namespace
{

constexpr double rate = 48000.0;
constexpr int quarter = 12000;         // a window of a quarter second
constexpr int settled = 24000;         // the swell has risen by half a second
constexpr int held = settled + 96000;  // two seconds of steady bowing after that
constexpr int keysNote = 60;

// A factory build on pad 1, played dry (no SPACE, no ECHO) so that what comes out is
// the voice alone, with the striker given.
struct Build
{
    const char* preset;
    int striker;
};

juce::String strikerName (int striker)
{
    return getParamSpec (padParam (0, slot::striker)).choices[striker];
}

EngineRig playing (const Build& build)
{
    EngineRig rig (rate);
    vesk::test::scenes::loadPreset (*rig.engine, rig.values, vesk::test::scenes::factoryPreset (build.preset));
    rig.engine->running = false; // the preset's pattern stays silent: only the held note sounds
    rig.dry();
    rig.param (0, slot::striker) = (float) build.striker;
    return rig;
}

// The note that plays pad 1 (60 in KEYS, 36 in KIT) held for `length` samples from the
// first block on; the left channel.
std::vector<float> holdNote (const Build& build, int length)
{
    auto rig = playing (build);
    const int note = rig.param (global::playMode) >= 1.0f ? keysNote : 36;
    rig.block (512, EngineRig::noteOn (note));
    rig.render (length - 512);
    return rig.left;
}

// The largest mean of any quarter-second window from `from` on.
double largestWindowMean (const std::vector<float>& x, int from)
{
    double largest = 0.0;
    for (size_t start = (size_t) from; start + quarter <= x.size(); start += quarter)
    {
        double sum = 0.0;
        for (size_t n = start; n < start + quarter; ++n)
            sum += x[n];
        largest = std::max (largest, std::abs (sum / quarter));
    }
    return largest;
}

double dB (double x) { return 20.0 * std::log10 (std::max (x, 1.0e-12)); }

// Power in octave bands from 100 Hz up (100 to 200, 200 to 400, ... 12800 Hz to the top),
// in dB, averaged over Hann windows of 8192 samples from `from` on.
std::vector<double> octaveBands (const std::vector<float>& x, int from)
{
    constexpr int order = 13, size = 1 << order, hop = size / 2;
    juce::dsp::FFT fft (order);
    std::vector<float> frame (2 * size);
    std::vector<double> power (size / 2 + 1, 0.0);
    int frames = 0;
    for (size_t start = (size_t) from; start + size <= x.size(); start += hop, ++frames)
    {
        for (int n = 0; n < size; ++n)
            frame[(size_t) n] = x[start + (size_t) n] * (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * n / size));
        std::fill (frame.begin() + size, frame.end(), 0.0f);
        fft.performFrequencyOnlyForwardTransform (frame.data(), true);
        for (int k = 0; k <= size / 2; ++k)
            power[(size_t) k] += (double) frame[(size_t) k] * frame[(size_t) k];
    }

    std::vector<double> bands;
    for (double low = 100.0; low < rate / 2; low *= 2.0)
    {
        const double high = low * 2.0 >= 12800.0 * 2.0 ? rate / 2 : low * 2.0;
        double sum = 0.0;
        for (int k = 0; k <= size / 2; ++k)
            if (const double f = k * rate / size; f >= low && f < high)
                sum += power[(size_t) k];
        // Parseval, one-sided, over the Hann window's mean square (3/8): the band's
        // share of the signal's mean square, in dB against full scale.
        const double meanSquare = 2.0 * sum / std::max (frames, 1) / (0.375 * (double) size * size);
        bands.push_back (10.0 * std::log10 (std::max (meanSquare, 1.0e-30)));
        if (high >= rate / 2)
            break;
    }
    return bands;
}

// Every bit of a render, in one number.
std::uint64_t fingerprint (const std::vector<float>& left, const std::vector<float>& right)
{
    vesk::test::BitsDigest digest;
    digest.add (left.data(), (int) left.size());
    digest.add (right.data(), (int) right.size());
    return digest.value;
}

// Octave bands from 100 Hz up of the held note's steady two seconds, in dBFS, as they
// were before the offset was taken out.
struct Tone
{
    Build build;
    double bands[8];
};

const Tone tonesBefore[] = {
    { { "INIT", EngineVoice::bow }, { -62.87, -60.50, -65.53, -80.46, -90.44, -99.46, -107.75, -114.14 } },
    { { "BOWED GLASS", EngineVoice::bow }, { -78.12, -47.34, -54.13, -54.94, -64.36, -65.80, -67.67, -82.48 } },
    { { "BOWED IRON", EngineVoice::bow }, { -67.01, -44.97, -58.94, -58.74, -60.27, -62.64, -70.18, -72.29 } },
    { { "BOWED WIRE", EngineVoice::bow }, { -77.01, -50.04, -52.50, -59.53, -59.97, -62.49, -72.79, -97.04 } },
    { { "INIT", EngineVoice::breath }, { -30.96, -37.41, -44.35, -56.05, -66.65, -78.22, -90.73, -101.49 } },
    { { "BOWED GLASS", EngineVoice::breath }, { -53.05, -26.20, -36.04, -33.81, -42.37, -46.66, -50.02, -73.52 } },
    { { "BOWED IRON", EngineVoice::breath }, { -41.40, -24.30, -33.01, -32.94, -35.51, -37.92, -47.60, -56.52 } },
    { { "BOWED WIRE", EngineVoice::breath }, { -52.10, -26.43, -24.71, -39.05, -33.32, -38.87, -56.79, -86.05 } },
};

double total (const double* bands, size_t count)
{
    double power = 0.0;
    for (size_t b = 0; b < count; ++b)
        power += std::pow (10.0, bands[b] / 10.0);
    return 10.0 * std::log10 (power);
}

double meanOf (const std::vector<float>& x, int from)
{
    double sum = 0.0;
    for (size_t n = (size_t) from; n < x.size(); ++n)
        sum += x[n];
    return sum / (double) (x.size() - (size_t) from);
}

} // namespace

TEST (SteadyOffset, NoHeldStrikerLeavesAnOffset)
{
    constexpr double ceiling = 1.0e-3; // -60 dBFS
    for (const char* preset : { "INIT", "BOWED GLASS", "BOWED IRON", "BOWED WIRE" })
        for (int striker = EngineVoice::hit; striker <= EngineVoice::touch; ++striker)
        {
            const Build build { preset, striker };
            SCOPED_TRACE (juce::String (preset) + " " + strikerName (striker));
            const auto x = holdNote (build, held);
            EXPECT_LT (std::abs (meanOf (x, settled)), ceiling) << dB (std::abs (meanOf (x, settled))) << " dBFS";
            // A bow's push is steady: no quarter second of it may carry one either.
            if (striker == EngineVoice::bow)
            {
                EXPECT_LT (largestWindowMean (x, settled), ceiling) << dB (largestWindowMean (x, settled)) << " dBFS";
            }
        }
}

TEST (SteadyOffset, BowAndBreathKeepTheirLevelAndToneAbove100Hz)
{
    for (const auto& before : tonesBefore)
    {
        SCOPED_TRACE (juce::String (before.build.preset) + " " + strikerName (before.build.striker));
        const auto bands = octaveBands (holdNote (before.build, held), settled);
        ASSERT_EQ (bands.size(), std::size (before.bands));
        for (size_t b = 0; b < bands.size(); ++b)
            EXPECT_NEAR (bands[b], before.bands[b], 0.5) << "the band from " << 100 * (1 << b) << " Hz";
        EXPECT_NEAR (total (bands.data(), bands.size()), total (before.bands, bands.size()), 0.5);
    }
}

// Every striker but BOW and BREATH, on the builds above, as it rendered before: half a
// second held, then a second let go.
TEST (SteadyOffset, OtherStrikersRenderAsBefore)
{
    const struct
    {
        const char* preset;
        int striker;
        std::uint64_t render;
    } rows[] = {
        { "INIT", EngineVoice::hit, 0xa3ab8edf89d77f3bull },
        { "INIT", EngineVoice::mallet, 0x4ef40cbb4d1617c3ull },
        { "INIT", EngineVoice::scrape, 0x734028645af84b1bull },
        { "INIT", EngineVoice::drop, 0x7ee5a83348000bbbull },
        { "INIT", EngineVoice::touch, 0x1b0fe8a5623d79b3ull },
        { "BOWED GLASS", EngineVoice::hit, 0x2ed7542158234627ull },
        { "BOWED GLASS", EngineVoice::mallet, 0x9a5e5d55a932aedfull },
        { "BOWED GLASS", EngineVoice::scrape, 0x0d49f846640af07bull },
        { "BOWED GLASS", EngineVoice::drop, 0x5c3bb5e54b84e833ull },
        { "BOWED GLASS", EngineVoice::touch, 0x703d48812176ceb3ull },
        { "BOWED IRON", EngineVoice::hit, 0x27999a239f898743ull },
        { "BOWED IRON", EngineVoice::mallet, 0x16d26855429e1aa3ull },
        { "BOWED IRON", EngineVoice::scrape, 0xccc687081cefe023ull },
        { "BOWED IRON", EngineVoice::drop, 0x19385623cdc96433ull },
        { "BOWED IRON", EngineVoice::touch, 0x402cdb77587eb5b3ull },
        { "BOWED WIRE", EngineVoice::hit, 0xa490a8f0aca042b7ull },
        { "BOWED WIRE", EngineVoice::mallet, 0xda9f2266bff0af33ull },
        { "BOWED WIRE", EngineVoice::scrape, 0xcd6837916795bbffull },
        { "BOWED WIRE", EngineVoice::drop, 0xc625c9870df3904full },
        { "BOWED WIRE", EngineVoice::touch, 0x7825a72a4778cd87ull },
        { "BOWED RAIL", EngineVoice::hit, 0xb99fec04a3a0470full },
        { "BOWED RAIL", EngineVoice::mallet, 0xd3f7c2e8c3f40913ull },
        { "BOWED RAIL", EngineVoice::scrape, 0xbea95680ab52c8efull },
        { "BOWED RAIL", EngineVoice::drop, 0xc96c0a015dd46943ull },
        { "BOWED RAIL", EngineVoice::touch, 0xc78b3ee89950dda3ull },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.preset) + " " + strikerName (row.striker));
        auto rig = playing ({ row.preset, row.striker });
        const int note = rig.param (global::playMode) >= 1.0f ? keysNote : 36;
        rig.block (512, EngineRig::noteOn (note));
        rig.render (24000 - 512);
        juce::MidiBuffer off;
        off.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        rig.block (512, off);
        rig.render (48000);
        EXPECT_GT (rig.loudest(), 1.0e-3f); // it sounds
        EXPECT_EQ (fingerprint (rig.left, rig.right), row.render);
    }
}

// A voice that bowed and ended starts its next strike from nothing: a hit on it renders
// as a hit on a voice that never bowed.
TEST (SteadyOffset, ABowedVoiceThatEndedLeavesNothingBehind)
{
    using vesk::tolvane::testing::VoiceRig;
    const auto hitAfter = [] (bool bowedFirst)
    {
        VoiceRig rig;
        rig.param (0, slot::grit) = 0.0f; // the hit draws no noise, whatever the bow drew
        if (bowedFirst)
        {
            rig.param (0, slot::striker) = EngineVoice::bow;
            rig.hit (0);
            for (int blocks = 0; rig.voice (0).active && blocks < 10000; ++blocks)
                rig.render (Engine::subBlock);
            EXPECT_FALSE (rig.voice (0).active);
        }
        rig.forget();
        rig.param (0, slot::striker) = EngineVoice::hit;
        rig.hit (0);
        rig.render (24000);
        return rig.left;
    };
    const auto fresh = hitAfter (false), afterBow = hitAfter (true);
    ASSERT_EQ (fresh.size(), afterBow.size());
    EXPECT_EQ (std::memcmp (fresh.data(), afterBow.data(), fresh.size() * sizeof (float)), 0);
}
