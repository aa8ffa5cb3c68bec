/*
 * Plays impulses, noise bursts and tones through the reverb and judges it purely by its output:
 * finiteness, peak, energy, decay time and the position of the first non-zero sample. Helpers
 * build a prepared reverb on the heap, fill in parameters for one type, render in blocks into a
 * stereo buffer and measure that buffer. Since the reverb carries its tail from call to call, each
 * case starts with a fresh instance, and tests about freezing or switching types render twice
 * through the same one. prepare comes before rendering, except in the test that checks what an
 * unprepared reverb does.
 */
#include "core/effects/SpaceReverb.h"
#include "tests/support/EffectRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using vesk::SpaceReverb;
using namespace vesk::test;

namespace
{
// The measuring helpers turn sample counts into seconds with this rate, whatever rate a reverb was
// prepared at. A test that prepares another rate therefore has to compare sample positions, as the
// predelay test does.
constexpr double rate = 48000.0;
constexpr int block = 64; // the engine's sub-block

// Indexed by type number and used for failure traces. The loops run up to numTypes, so a new type
// needs a name here, in the same order, or the lookup reads past the end.
const char* const typeNames[] = { "HALL", "ROOM", "PLATE", "SPRING", "SHIMMER", "CLOUD" };

// The reverb is large (its dispersion buffers are fixed arrays), so it lives on the heap.
std::unique_ptr<SpaceReverb> preparedReverb (double sampleRate = rate)
{
    auto reverb = std::make_unique<SpaceReverb>();
    reverb->prepare (sampleRate);
    return reverb;
}

// Fields other than type keep the defaults of Params, so each test states just the settings it
// depends on.
SpaceReverb::Params paramsFor (int type)
{
    SpaceReverb::Params params;
    params.type = type;
    return params;
}

// Feeds the same mono signal to both inputs in engine-sized blocks and adds into out.
void render (SpaceReverb& reverb, const SpaceReverb::Params& params, const std::vector<float>& input,
             Stereo& out, int from = 0, int blockSize = block)
{
    vesk::test::render (reverb, params, input, input, out, from, blockSize);
}

Stereo renderImpulse (SpaceReverb& reverb, const SpaceReverb::Params& params, double seconds)
{
    Stereo out;
    render (reverb, params, impulse ((int) (seconds * rate)), out);
    return out;
}

// Sums the squares of both channels over the half-open range from..to, in double so that long,
// quiet tails still add up. The caller must keep the range inside the buffer.
double energy (const Stereo& s, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) s.left[(size_t) i] * s.left[(size_t) i] + (double) s.right[(size_t) i] * s.right[(size_t) i];
    return sum;
}

// Seconds until the backward-integrated energy of the response (its energy decay curve)
// has fallen 60 dB; the whole response must be rendered well past that point.
double decaySeconds (const Stereo& s)
{
    const int length = (int) s.left.size();
    // One extra slot holds the zero energy left after the last sample, which lets the backward
    // loop start without a special case.
    std::vector<double> remaining ((size_t) length + 1, 0.0);
    for (int i = length; i-- > 0;)
        remaining[(size_t) i] = remaining[(size_t) i + 1] + energy (s, i, i + 1);
    // Energy is amplitude squared, so a 60 dB fall is a factor of 1.0e-6. The comparison is
    // strict: a silent response, with 0 left from the start, never passes it and reports its full
    // length instead of an instant decay.
    for (int i = 0; i < length; ++i)
        if (remaining[(size_t) i] < remaining[0] * 1.0e-6)
            return i / rate;
    return length / rate;
}

bool allFinite (const Stereo& s)
{
    auto finite = [] (float v) { return std::isfinite (v); };
    return std::all_of (s.left.begin(), s.left.end(), finite) && std::all_of (s.right.begin(), s.right.end(), finite);
}

// A NaN loses each comparison inside std::max and is skipped, so a small peak does not prove the
// signal is finite. Tests that bound the peak check allFinite as well.
float peak (const Stereo& s)
{
    float largest = 0.0f;
    for (size_t i = 0; i < s.left.size(); ++i)
        largest = std::max ({ largest, std::abs (s.left[i]), std::abs (s.right[i]) });
    return largest;
}

// Compares with exactly 0, so even the faintest residue counts as sound; -1 means both channels
// are zero throughout.
int firstSound (const Stereo& s)
{
    for (size_t i = 0; i < s.left.size(); ++i)
        if (s.left[i] != 0.0f || s.right[i] != 0.0f)
            return (int) i;
    return -1;
}
} // namespace

TEST (SpaceReverb, ImpulseResponsesAreFiniteAndBounded)
{
    struct Setting
    {
        const char* name;
        float size, decay, damping, predelayMs;
    };
    // One everyday setting plus the extremes. The undamped entry repeats the largest size and
    // longest decay without damping or predelay, so the network rings at its fullest from early in
    // the render.
    const Setting settings[] = {
        { "engine", 0.45f, 1.8f, 0.45f, 12.0f },
        { "smallest and shortest", 0.0f, 0.0f, 0.0f, 0.0f },
        { "largest and longest", 1.0f, 60.0f, 1.0f, 250.0f },
        { "largest, undamped", 1.0f, 60.0f, 0.0f, 0.0f },
    };

    for (int type = 0; type < SpaceReverb::numTypes; ++type)
        for (const auto& setting : settings)
        {
            SCOPED_TRACE (juce::String (typeNames[type]) + ", " + setting.name);
            auto reverb = preparedReverb();
            auto params = paramsFor (type);
            params.size = setting.size;
            params.decay = setting.decay;
            params.damping = setting.damping;
            params.predelayMs = setting.predelayMs;

            const auto out = renderImpulse (*reverb, params, 3.0);
            EXPECT_TRUE (allFinite (out));
            // An impulse must stay below full scale, while the energy floor in the next check
            // keeps a silent reverb from passing as bounded.
            EXPECT_LT (peak (out), 1.0f);
            EXPECT_GT (energy (out, 0, (int) out.left.size()), 1.0e-6);
        }
}

TEST (SpaceReverb, DecayStaysInsideEachTypesClamps)
{
    // Measured decays fall a little short of the set time: damping shortens the highs.
    struct Case
    {
        int type;
        float decay;
        double renderSeconds, atLeast, atMost;
    };
    // The factors surround the clamp each row expects. ROOM asked for 60 s is held to 2.5 s, so
    // 1.75 to 2.75 s passes; SPRING is held to 6 s, so 4.2 to 6.6 s passes. A decay of 0 is raised
    // to 0.2 s. Each render outlasts its upper limit: an unclamped 60 s ROOM would still be
    // sounding at the end of its 4.5 s and measure close to 4.5, well over 2.75.
    const Case cases[] = {
        { SpaceReverb::room, 60.0f, 4.5, 2.5 * 0.7, 2.5 * 1.1 },
        { SpaceReverb::spring, 60.0f, 10.0, 6.0 * 0.7, 6.0 * 1.1 },
        { SpaceReverb::hall, 0.0f, 1.5, 0.2 * 0.9, 1.0 },
        { SpaceReverb::room, 0.0f, 1.5, 0.2 * 0.9, 1.0 },
        { SpaceReverb::plate, 0.0f, 1.5, 0.2 * 0.9, 1.0 },
        { SpaceReverb::spring, 0.0f, 1.5, 0.2 * 0.9, 1.0 },
        { SpaceReverb::shimmer, 0.0f, 1.5, 0.2 * 0.9, 1.0 },
        { SpaceReverb::cloud, 0.0f, 1.5, 0.2 * 0.9, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (typeNames[c.type]) + " at decay " + juce::String (c.decay));
        auto reverb = preparedReverb();
        auto params = paramsFor (c.type);
        params.decay = c.decay;
        const double seconds = decaySeconds (renderImpulse (*reverb, params, c.renderSeconds));
        EXPECT_GE (seconds, c.atLeast);
        EXPECT_LE (seconds, c.atMost);
    }
}

TEST (SpaceReverb, FreezeHoldsTheTailAndShutsTheInputOff)
{
    const int length = (int) (4.0 * rate);
    const int freezeAt = (int) (0.3 * rate);
    const auto burst = noiseBurst (length, (int) (0.1 * rate), 3);
    const auto loud = noiseBurst (length, length, 4);

    for (int type = 0; type < SpaceReverb::numTypes; ++type)
    {
        SCOPED_TRACE (typeNames[type]);
        auto held = preparedReverb();
        auto disturbed = preparedReverb();
        auto params = paramsFor (type);

        Stereo heldOut, disturbedOut;
        // Stopping the first render at freezeAt, 14400 samples, lets freeze switch on exactly
        // between two calls, with both reverbs in the same state up to then.
        std::vector<float> beforeFreeze (burst.begin(), burst.begin() + freezeAt);
        render (*held, params, beforeFreeze, heldOut);
        render (*disturbed, params, beforeFreeze, disturbedOut);

        // While frozen, one reverb hears silence and the other loud noise.
        params.freeze = true;
        std::vector<float> silence ((size_t) length, 0.0f);
        std::vector<float> noisy (loud);
        render (*held, params, silence, heldOut, freezeAt);
        render (*disturbed, params, noisy, disturbedOut, freezeAt);

        // Exact equality is fair here because both reverbs have had identical input before the
        // freeze, so any difference is input leaking into the frozen network.
        EXPECT_EQ (heldOut.left, disturbedOut.left);
        EXPECT_EQ (heldOut.right, disturbedOut.right);

        const int window = (int) (0.5 * rate);
        // The early window opens 0.1 s after the freeze, clear of the switch itself, and spans
        // samples 19200 to 43200. The late one spans 168000 to 192000, 3.1 s further on. The -12
        // dB limit allows the energy to fall to about a sixteenth in between.
        const double early = energy (heldOut, freezeAt + window / 5, freezeAt + window / 5 + window);
        const double late = energy (heldOut, length - window, length);
        EXPECT_GT (early, 0.0);
        EXPECT_GT (10.0 * std::log10 (late / early), -12.0) << "a frozen tail must not die away";
    }
}

TEST (SpaceReverb, TypeChangeCutsTheTailToSilence)
{
    const int length = (int) (0.5 * rate);
    for (int type = 0; type < SpaceReverb::numTypes; ++type)
    {
        // The modulo takes the last type back to type 0, so each type is left once and entered
        // once.
        const int next = (type + 1) % SpaceReverb::numTypes;
        SCOPED_TRACE (juce::String (typeNames[type]) + " to " + typeNames[next]);
        auto reverb = preparedReverb();

        Stereo tail;
        render (*reverb, paramsFor (type), noiseBurst (length, length / 4, 5), tail);
        // The tail must still be sounding in the last block before the switch; otherwise the
        // silence afterwards would prove nothing.
        ASSERT_GT (energy (tail, length - block, length), 0.0);

        Stereo after;
        render (*reverb, paramsFor (next), std::vector<float> ((size_t) length, 0.0f), after);
        EXPECT_EQ (firstSound (after), -1) << "no trace of the old tail";

        Stereo fresh;
        // Uses the same instance after the switch, to show that cutting the tail has not left the
        // reverb mute.
        render (*reverb, paramsFor (next), impulse (length), fresh);
        EXPECT_GT (energy (fresh, 0, length), 1.0e-6) << "the new type plays new input";
    }
}

TEST (SpaceReverb, AddsNothingBeforePrepare)
{
    const auto loud = noiseBurst (block, block, 6);
    for (int type = 0; type < SpaceReverb::numTypes; ++type)
    {
        SCOPED_TRACE (typeNames[type]);
        auto reverb = std::make_unique<SpaceReverb>();
        // Starting from 0.25 rather than 0 tells an untouched buffer from one that was cleared or
        // overwritten.
        std::vector<float> left ((size_t) block, 0.25f), right ((size_t) block, 0.25f);
        reverb->process (loud.data(), loud.data(), left.data(), right.data(), block, paramsFor (type));
        EXPECT_EQ (left, std::vector<float> ((size_t) block, 0.25f));
        EXPECT_EQ (right, std::vector<float> ((size_t) block, 0.25f));
    }
}

TEST (SpaceReverb, AddsIntoTheOutputAndReadsANullInputAsSilence)
{
    const int length = (int) (0.5 * rate);
    const auto burst = noiseBurst (length, block, 7);
    for (int type = 0; type < SpaceReverb::numTypes; ++type)
    {
        SCOPED_TRACE (typeNames[type]);
        auto withZeros = preparedReverb();
        auto withNull = preparedReverb();
        const auto params = paramsFor (type);

        // The first block is heard by both; afterwards one gets zeros, the other no input.
        std::vector<float> zerosL ((size_t) length, 0.0f), zerosR ((size_t) length, 0.0f);
        // Opposite offsets in the two channels expose a reverb that overwrites its output instead
        // of adding to it. Adding to 0.5 rounds off low bits that survive when adding to 0, hence
        // a tolerance below rather than equality.
        std::vector<float> nullL ((size_t) length, 0.5f), nullR ((size_t) length, -0.5f);
        withZeros->process (burst.data(), burst.data(), zerosL.data(), zerosR.data(), block, params);
        withNull->process (burst.data(), burst.data(), nullL.data(), nullR.data(), block, params);
        // Each call takes a full block without trimming, so length has to be a multiple of block:
        // 24000 is 375 blocks of 64.
        for (int done = block; done < length; done += block)
        {
            withZeros->process (burst.data() + done, burst.data() + done, zerosL.data() + done, zerosR.data() + done, block, params);
            withNull->process (nullptr, nullptr, nullL.data() + done, nullR.data() + done, block, params);
        }

        for (int i = 0; i < length; ++i)
        {
            ASSERT_NEAR (nullL[(size_t) i] - 0.5f, zerosL[(size_t) i], 1.0e-6f) << "sample " << i;
            ASSERT_NEAR (nullR[(size_t) i] + 0.5f, zerosR[(size_t) i], 1.0e-6f) << "sample " << i;
        }
    }
}

TEST (SpaceReverb, OutputDoesNotDependOnHowCallsSplitTheSignal)
{
    // With the size at rest, a call's own constants are the same however long it is,
    // so any state a call failed to carry over would show as a difference here.
    const int length = (int) (1.0 * rate);
    const auto burst = noiseBurst (length, (int) (0.1 * rate), 8);

    for (int type = 0; type < SpaceReverb::numTypes; ++type)
    {
        SCOPED_TRACE (typeNames[type]);
        auto params = paramsFor (type);
        params.size = 0.5f; // where the smoothed size starts

        auto whole = preparedReverb();
        Stereo expected;
        render (*whole, params, burst, expected);

        // A second fresh reverb is needed, since both renders must start from the same state for
        // their outputs to be comparable.
        auto pieces = preparedReverb();
        expectSameSignal (renderInUnevenCalls (*pieces, params, burst), expected, 1.0e-6f);
    }
}

TEST (SpaceReverb, PredelayDelaysTheFirstSoundBySamplesOfTheRate)
{
    // SPRING has a direct path from its input to its output, so its first sound marks
    // the predelay exactly. A rate that is not above 0 stands for 44100.
    struct Case
    {
        double sampleRate;
        float predelayMs;
        int firstSample;
    };
    // First samples are predelay times rate: 12 ms at 48000 Hz is 576. 900 ms is held to 250 ms,
    // giving 12000 like the row above it. With the fallback rate, 250 ms is 11025 samples and 100
    // ms is 4410.
    const Case cases[] = {
        { 48000.0, 0.0f, 0 },
        { 48000.0, 12.0f, 576 },
        { 48000.0, 250.0f, 12000 },
        { 48000.0, 900.0f, 12000 },
        { 0.0, 250.0f, 11025 },
        { -1.0, 100.0f, 4410 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, " + juce::String (c.predelayMs) + " ms");
        auto reverb = preparedReverb (c.sampleRate);
        auto params = paramsFor (SpaceReverb::spring);
        params.predelayMs = c.predelayMs;
        Stereo out;
        // Rendering 1000 samples past the expected position lets a slightly late sound show up as
        // a wrong index instead of -1.
        render (*reverb, params, impulse (c.firstSample + 1000), out);
        EXPECT_EQ (firstSound (out), c.firstSample);
    }
}

TEST (SpaceReverb, WildParametersStayFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Setting
    {
        float size, decay, damping, predelayMs;
        int type;
    };
    // Covers NaN, both infinities and finite values far outside the ranges, with type numbers
    // below and above the valid ones in the last two rows.
    const Setting settings[] = {
        { nan, nan, nan, nan, SpaceReverb::hall },
        { nan, nan, nan, nan, SpaceReverb::spring },
        { inf, inf, inf, inf, SpaceReverb::cloud },
        { inf, inf, inf, inf, SpaceReverb::spring },
        { -inf, -inf, -inf, -inf, SpaceReverb::shimmer },
        { -5.0f, -5.0f, -5.0f, -5.0f, -3 },
        { 5.0f, 1.0e6f, 5.0f, 1.0e6f, 99 },
    };

    for (const auto& setting : settings)
    {
        // Prints the number, not the name, because types -3 and 99 would index outside typeNames.
        SCOPED_TRACE ("type " + juce::String (setting.type) + ", size " + juce::String (setting.size));
        auto reverb = preparedReverb();
        SpaceReverb::Params params;
        params.size = setting.size;
        params.decay = setting.decay;
        params.damping = setting.damping;
        params.predelayMs = setting.predelayMs;
        params.type = setting.type;

        Stereo out;
        render (*reverb, params, noiseBurst ((int) (1.0 * rate), (int) (0.1 * rate), 9), out);
        EXPECT_TRUE (allFinite (out));
        EXPECT_LT (peak (out), 4.0f);
    }
}

TEST (SpaceReverb, ModulatedLinesNeverJump)
{
    // A frozen network holding a 200 Hz tone plays a 200 Hz tone: no sample may step
    // further than the tone's own steepest slope allows. A modulator whose phase jumped
    // as it wrapped would move a line's read point by many samples at once. The window
    // covers a full turn of the slower modulator of each type.
    struct Case
    {
        int type;
        double seconds;
    };
    const Case cases[] = { { SpaceReverb::hall, 5.0 }, { SpaceReverb::cloud, 8.0 } };
    const double hz = 200.0;
    // Phase step per sample, about 0.0262 radians. A sine of amplitude A changes by at most omega
    // times A from one sample to the next, which is what the slope limit below builds on.
    const double omega = juce::MathConstants<double>::twoPi * hz / rate;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (typeNames[c.type]);
        const int length = (int) (c.seconds * rate);
        const int freezeAt = (int) (1.0 * rate);
        std::vector<float> tone ((size_t) length, 0.0f);
        for (int i = 0; i < freezeAt; ++i)
            tone[(size_t) i] = 0.5f * (float) std::sin (omega * i);

        auto reverb = preparedReverb();
        auto params = paramsFor (c.type);
        Stereo out;
        render (*reverb, params, std::vector<float> (tone.begin(), tone.begin() + freezeAt), out);
        params.freeze = true;
        render (*reverb, params, tone, out, freezeAt);

        for (const auto* side : { &out.left, &out.right })
        {
            // Skips the first 0.5 s of the freeze so that the switch is not measured. That leaves
            // 3.5 s for HALL and 6.5 s for CLOUD, and keeps the i - 1 lookup inside the buffer.
            const int from = freezeAt + (int) (0.5 * rate);
            float loudest = 0.0f, steepest = 0.0f;
            for (int i = from; i < length; ++i)
            {
                loudest = std::max (loudest, std::abs ((*side)[(size_t) i]));
                steepest = std::max (steepest, std::abs ((*side)[(size_t) i] - (*side)[(size_t) i - 1]));
            }
            ASSERT_GT (loudest, 0.0f);
            // Scaling by the loudest sample of the same channel makes the limit independent of
            // level: a step may reach about 0.039 of the peak. The factor 1.5 leaves room for the
            // modulation bending the tone, yet a jumping read point would exceed it.
            EXPECT_LT (steepest, 1.5 * omega * loudest);
        }
    }
}
