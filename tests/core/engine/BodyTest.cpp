/*
 * Measures the engine's ringing bodies and what drives them, first alone and then inside a voice.
 * The Body tests call set, strike with step and compare pitch, decay, gains and state with values
 * worked out by hand or by a second calculation. The later tests write parts and parameters into a
 * VoiceRig before the hit or note, render, and read the voice and rig.left. Bodies and voices are
 * copied by value throughout: a copy taken at the right moment serves as a frozen reference, or as
 * a shadow stepped beside the engine once a sample.
 */
#include "tests/core/engine/VoiceRig.h"

#include "core/factory/FactoryParts.h"
#include "core/dsp/SoftClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace vesk::tolvane;
using vesk::tolvane::testing::magnitude;
using vesk::tolvane::testing::oneModePart;
using vesk::tolvane::testing::VoiceRig;

namespace
{
    // Sums over the full maxModes slots rather than the body's count, so a gain left behind in an
    // unused slot would show up in the result.
    double rootSumSquare (const float* gains)
    {
        double sum = 0.0;
        for (int i = 0; i < Engine::Body::maxModes; ++i)
            sum += (double) gains[i] * gains[i];
        return std::sqrt (sum);
    }

    // Frequency from the rising zero crossings of a ringing body's output.
    double measureFrequency (Engine::Body body, double rate, double expectedHz)
    {
        // The body came by value, so this strike leaves the caller's copy at rest and the same
        // body can be measured again.
        body.step (1.0f, 0.0f);
        // Twenty periods of the expected pitch: 440 Hz at 48 kHz gives (int) 2181.8 = 2181
        // samples. Averaging over that many periods keeps the error of a single crossing small.
        const int length = (int) (20.0 * rate / expectedHz);
        double first = -1.0, last = -1.0;
        int crossings = 0;
        float previous = body.output;
        for (int n = 1; n < length; ++n)
        {
            const float now = body.step (0.0f, 0.0f);
            if (previous <= 0.0f && now > 0.0f)
            {
                // Places the crossing between samples n - 1 and n by a straight line: from -0.2 to
                // 0.6 it lies at n - 1 + 0.25. The divisor can't be zero, as previous is at most 0
                // and now is above it.
                const double at = n - 1 + previous / (double) (previous - now);
                if (first < 0.0)
                    first = at;
                last = at;
                ++crossings;
            }
            previous = now;
        }
        // N crossings enclose N - 1 periods. At least two are needed; with one, first equals last
        // and the result is not a number, which fails the comparison.
        return (crossings - 1) / (last - first) * rate;
    }

    // Seconds for a mode's magnitude to fall 60 dB, measured over about that long.
    double measureDecay (Engine::Body body, double rate, double expectedDecay)
    {
        body.step (1.0f, 0.0f);
        // Taken after the strike has entered the state, since before it the magnitude of a body at
        // rest is 0 and the ratio below would be meaningless.
        const double start = magnitude (body, 0);
        const int steps = (int) std::lround (expectedDecay * rate);
        for (int n = 0; n < steps; ++n)
            body.step (0.0f, 0.0f);
        const double fallen = magnitude (body, 0) / start;
        // The fall is exponential, so the time measured is scaled to a fall by 1000, which is 60
        // dB. A mode down to 0.01 after one second gives 6.908 / 4.605 = 1.5 seconds.
        return steps * std::log (1000.0) / -std::log (fallen) / rate;
    }
} // namespace

//==============================================================================
TEST (Body, OneModeRingsAtItsFrequencyAndFallsSixtyDecibelsInItsDecayTime)
{
    struct Case
    {
        // The fields from frequency to ringCap go into the part or into set; expectHz and
        // expectDecay are what must come out, with tolerance as a fraction of the decay alone.
        const char* what;
        double rate;
        float frequency, ratio, stretch, material, decay, decayScale, felt, ringCap;
        double expectHz, expectDecay, tolerance;
    };
    // Ratio 2 with full stretch acts as 2^1.25, so 200 Hz becomes about 476 Hz. Material bends the
    // decay by ratio^0.8 at 1 and ratio^-0.8 at 0, and 0.5 leaves it alone. Felt 0.5 takes away
    // 0.46, so a scale of 2 leaves 1.08 seconds. A ringCap of 0 means no cap. The one-minute row
    // is looser because its pole radius lies just 2.4e-6 below 1, where a tiny rounding of the
    // pole shifts the decay noticeably.
    const Case cases[] = {
        { "plain", 48000, 440, 1, 0, 0.5f, 1, 1, 0, 0, 440, 1, 0.01 },
        { "short at 44.1 kHz", 44100, 3000, 1, 0, 0.5f, 0.05f, 1, 0, 0, 3000, 0.05, 0.01 },
        { "low at 96 kHz", 96000, 100, 1, 0, 0.5f, 2, 1, 0, 0, 100, 2, 0.01 },
        { "stretched ratio", 48000, 200, 2, 1, 0.5f, 1, 1, 0, 0, 200 * std::pow (2.0, 1.25), 1, 0.01 },
        { "hard material rings longer up high", 48000, 200, 2, 0, 1, 1, 1, 0, 0, 400, std::pow (2.0, 0.8), 0.01 },
        { "soft material dies sooner up high", 48000, 200, 2, 0, 0, 1, 1, 0, 0, 400, std::pow (2.0, -0.8), 0.01 },
        { "decay scale and felt", 48000, 440, 1, 0, 0.5f, 1, 2, 0.5f, 0, 440, 2 * (1 - 0.46), 0.01 },
        { "ring cap", 48000, 440, 1, 0, 0.5f, 10, 1, 0, 0.08f, 440, 0.08, 0.01 },
        { "at most a minute", 48000, 440, 1, 0, 0.5f, 100, 1, 0, 0, 440, 60, 0.05 },
        { "at least 5 ms", 48000, 440, 1, 0, 0.5f, 0.001f, 1, 0, 0, 440, 0.005, 0.01 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Part part = oneModePart (123.0f, c.decay); // f0 is the caller's business, not set's
        part.ratio[0] = c.ratio;

        Engine::Body body;
        body.set (part, c.rate, c.frequency, c.decayScale, c.material, 0.3f, 0.0f, c.stretch, 32, c.felt, c.ringCap);
        ASSERT_EQ (body.count, 1);
        EXPECT_NEAR (body.frequency[0], c.expectHz, c.expectHz * 1e-4);
        EXPECT_NEAR (measureFrequency (body, c.rate, c.expectHz), c.expectHz, c.expectHz * 1e-3);
        EXPECT_NEAR (measureDecay (body, c.rate, c.expectDecay), c.expectDecay, c.expectDecay * c.tolerance);
    }
}

TEST (Body, StrikeGainsAlwaysHaveARootSumSquareOfPointOneSix)
{
    struct Shape { float position, bright, stretch; };
    const Shape shapes[] = { { 0, 0, 0 }, { 1, 1, 1 }, { 0.5f, -1, -1 }, { 0.3f, 0.4f, 0 } };

    std::vector<std::pair<const char*, Part>> parts;
    // Walks the Ideal values by number, so the enumerators from idealString to idealBell must stay
    // contiguous for the cast to be valid.
    for (int kind = idealString; kind <= idealBell; ++kind)
        parts.emplace_back ("ideal", makeIdeal ((Ideal) kind, 220.0f));
    parts.emplace_back ("upper bell modes past the top", makeIdeal (idealBell, 5000.0f));
    // Two copies of one bar, 20000 times apart in amplitude: the gains must be scaled to the same
    // total whatever the part's own level.
    Part loud = makeIdeal (idealBar, 300.0f), quiet = loud;
    for (int i = 0; i < loud.count; ++i)
    {
        loud.amp[i] = 1000.0f;
        quiet.amp[i] = 0.05f; // well above the floor that keeps an empty body finite
    }
    parts.emplace_back ("huge amplitudes", loud);
    parts.emplace_back ("small amplitudes", quiet);

    for (const auto& [what, part] : parts)
    {
        for (const auto& s : shapes)
        {
            SCOPED_TRACE (::testing::Message() << what << " position " << s.position << " bright " << s.bright);
            Engine::Body body;
            body.set (part, 48000.0, part.f0, 1.0f, 0.5f, s.position, s.bright, s.stretch, 32, 0.0f, 0.0f);
            EXPECT_NEAR (rootSumSquare (body.strikeGain), 0.16, 1e-5);

            // The drive gain evens out long and short modes: 3 sqrt(1 - r^2) on the strike gain.
            for (int i = 0; i < body.count; ++i)
            {
                // The squared pole radius tells how slowly a mode dies. At 48 kHz a one-second
                // mode has 1 - r^2 of about 2.9e-4, so its drive gain is about 0.051 of its strike
                // gain; a shorter mode gets a larger share. The 2 % margin is there because 1 -
                // r^2 is a small difference of two nearly equal numbers.
                const double r2 = (double) body.poleRe[i] * body.poleRe[i] + (double) body.poleIm[i] * body.poleIm[i];
                EXPECT_NEAR (body.driveGain[i], 3.0 * std::sqrt (1.0 - r2) * body.strikeGain[i],
                             2e-2 * body.driveGain[i] + 1e-9);
            }
        }
    }
}

TEST (Body, ModesOutsideHearingAreSilentAndShowNothing)
{
    Part part;
    part.count = 4;
    const float ratios[] = { 0.5f, 1.0f, 3.0f, 1200.0f }; // at 20 Hz: 10, 20, 60 and 24000 Hz
    for (int i = 0; i < 4; ++i)
    {
        part.ratio[i] = ratios[i];
        part.decay[i] = 1.0f;
        part.amp[i] = 1.0f;
    }

    Engine::Voice voice;
    // showModes takes up new levels from an active voice; from an idle one it would merely let the
    // old ones fall.
    voice.active = true;
    voice.bodyA.set (part, 48000.0, 20.0f, 1.0f, 0.5f, 0.3f, 0.0f, 0.0f, 32, 0.0f, 0.0f);
    ASSERT_EQ (voice.bodyA.count, 4);
    // The two silent modes take no part in the scaling, so the modes at 20 and 60 Hz carry the
    // full 0.16 between them.
    EXPECT_NEAR (rootSumSquare (voice.bodyA.strikeGain), 0.16, 1e-5);

    // An impulse and a steady drive together, so a silenced mode would be caught if either its
    // strike gain or its drive gain were left above zero.
    for (int n = 0; n < 500; ++n)
        voice.bodyA.step (n == 0 ? 1.0f : 0.0f, 0.01f);

    View view;
    Engine::showModes (view, voice);
    // 10 Hz is too low and 24000 Hz is exactly half the rate, so both show as 0. They keep their
    // places in the list, and the audible modes are not moved up.
    const float shownHz[] = { 0.0f, 20.0f, 60.0f, 0.0f };
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const bool sounds = shownHz[i] > 0.0f;
        EXPECT_NEAR (view.modeFreqA[i], shownHz[i], 1e-3f);
        EXPECT_EQ (magnitude (voice.bodyA, i) > 0.0f, sounds);
        EXPECT_EQ (view.modeLevelA[i] > 0.0f, sounds);
    }
    for (int i = 4; i < 32; ++i)
        EXPECT_EQ (view.modeFreqA[i], 0.0f);
}

TEST (Body, ModeCountLimitsTheModesAndReturningModesStartFromSilence)
{
    const Part skin = makeIdeal (idealSkin, 100.0f);
    ASSERT_EQ (skin.count, 20);
    auto setModes = [&] (Engine::Body& body, int modes)
    { body.set (skin, 48000.0, 100.0f, 1.0f, 0.5f, 0.3f, 0.0f, 0.0f, modes, 0.0f, 0.0f); };

    Engine::Body body;
    setModes (body, 4);
    ASSERT_EQ (body.count, 4);
    for (int n = 0; n < 300; ++n)
        body.step (n == 0 ? 1.0f : 0.0f, 0.0f);

    for (int i = 0; i < 32; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (magnitude (body, i) > 0.0f, i < 4);
        EXPECT_NEAR (body.frequency[i], i < 4 ? 100.0f * skin.ratio[i] : 0.0f, 1e-2f);
    }

    // Kept to prove that raising the limit leaves the four ringing modes bit for bit as they were,
    // while modes 4 to 19 begin at exactly zero. A stale state there would sound as a burst.
    const Engine::Body before = body;
    setModes (body, 20);
    ASSERT_EQ (body.count, 20);
    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (body.stateRe[i], i < 4 ? before.stateRe[i] : 0.0f);
        EXPECT_EQ (body.stateIm[i], i < 4 ? before.stateIm[i] : 0.0f);
        EXPECT_GT (body.frequency[i], 0.0f);
    }

    // Sets the returned modes ringing first; without this strike they would still be at zero and
    // the check after the lower limit would pass for nothing.
    body.step (1.0f, 0.0f);
    setModes (body, 4);
    for (int i = 4; i < 32; ++i)
        EXPECT_EQ (magnitude (body, i), 0.0f) << i;
}

// A set that sees nothing new may skip its work; every new input must still reach the modes.
TEST (Body, SetTakesEveryChangeOfItsPartAndSettings)
{
    struct Settings { float frequency = 300, decayScale = 1, material = 0.5f, position = 0.3f, bright = 0, stretch = 0, felt = 0, ringCap = 0; int modes = 32; double rate = 48000; };
    // The changes are lambdas without captures, which convert to this plain function pointer; each
    // alters one thing in the part or in the settings.
    struct Case { const char* what; void (*change) (Part&, Settings&); };
    const Case cases[] = {
        { "part decay in place", [] (Part& p, Settings&) { p.decay[1] *= 0.5f; } },
        { "part ratio in place", [] (Part& p, Settings&) { p.ratio[2] *= 1.01f; } },
        { "part amplitude in place", [] (Part& p, Settings&) { p.amp[0] *= 0.5f; } },
        { "frequency", [] (Part&, Settings& s) { s.frequency = 301; } },
        { "decay scale", [] (Part&, Settings& s) { s.decayScale = 0.9f; } },
        { "material", [] (Part&, Settings& s) { s.material = 0.6f; } },
        { "position", [] (Part&, Settings& s) { s.position = 0.35f; } },
        { "bright", [] (Part&, Settings& s) { s.bright = 0.1f; } },
        { "stretch", [] (Part&, Settings& s) { s.stretch = 0.1f; } },
        { "felt", [] (Part&, Settings& s) { s.felt = 0.1f; } },
        { "ring cap", [] (Part&, Settings& s) { s.ringCap = 0.05f; } },
        { "mode count", [] (Part&, Settings& s) { s.modes = 3; } },
        { "rate", [] (Part&, Settings& s) { s.rate = 44100; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Part part = makeIdeal (idealBar, 300.0f);
        Settings s;
        auto apply = [&] (Engine::Body& body)
        { body.set (part, s.rate, s.frequency, s.decayScale, s.material, s.position, s.bright, s.stretch, s.modes, s.felt, s.ringCap); };

        Engine::Body body;
        // Applied twice on purpose: the second call sees nothing new, so a body that skips
        // repeated work is in that state when the change arrives.
        apply (body);
        apply (body);
        const Engine::Body before = body;
        c.change (part, s);
        apply (body);

        // A body never set before has nothing to skip and must work everything out, so exact
        // equality with it shows that no old value survived the change.
        Engine::Body fresh;
        apply (fresh);
        for (int i = 0; i < 32; ++i)
        {
            ASSERT_EQ (body.poleRe[i], fresh.poleRe[i]) << i;
            ASSERT_EQ (body.strikeGain[i], fresh.strikeGain[i]) << i;
            ASSERT_EQ (body.frequency[i], fresh.frequency[i]) << i;
        }
        EXPECT_EQ (body.count, fresh.count);
        // Either array may differ, as a change can reach the poles or the gains alone. Without
        // this check a change with no effect would pass, since the old body would match the fresh
        // one too.
        EXPECT_NE (std::memcmp (before.poleRe, body.poleRe, sizeof (body.poleRe))
                       | std::memcmp (before.strikeGain, body.strikeGain, sizeof (body.strikeGain)),
                   0);
    }
}

TEST (Body, EmptyOrSilencedBodyOutputsZero)
{
    const Part none;
    Part allHigh = makeIdeal (idealTube, 200.0f);

    Engine::Body empty, silenced;
    empty.set (none, 48000.0, 220.0f, 1.0f, 0.5f, 0.3f, 0.0f, 0.0f, 32, 0.0f, 0.0f);
    // 30000 Hz is above half the rate, and the tube's modes fall silent. They still count, unlike
    // those of the empty part, so this body runs its steps with gains of zero.
    silenced.set (allHigh, 48000.0, 30000.0f, 1.0f, 0.5f, 0.3f, 0.0f, 0.0f, 32, 0.0f, 0.0f);
    EXPECT_EQ (empty.count, 0);
    EXPECT_EQ (silenced.count, allHigh.count);

    for (auto* body : { &empty, &silenced })
    {
        // With no audible mode the sum used for scaling is 0, and an unguarded division by it
        // would leave infinities or NaN in the gains.
        for (int i = 0; i < 32; ++i)
            EXPECT_TRUE (std::isfinite (body->strikeGain[i]));
        float loudest = 0.0f;
        for (int n = 0; n < 100; ++n)
            loudest = std::max (loudest, std::abs (body->step (1.0f, 1.0f)));
        EXPECT_EQ (loudest, 0.0f);
    }
}

TEST (Body, BlockStepGivesWhatSampleStepsGive)
{
    // The fixed seed gives the same part and drive on every run, so a failure can be repeated.
    juce::Random random (7);
    Part part;
    part.f0 = 180.0f;
    part.count = 32;
    for (int i = 0; i < 32; ++i)
    {
        // The last ratio stays below 1 + 31 × 1.2 = 38.2, or 6876 Hz at 180 Hz, so the 32 modes
        // are well under half the rate and none is silenced.
        part.ratio[i] = 1.0f + (float) i * (0.7f + 0.5f * random.nextFloat());
        part.decay[i] = 0.05f + 2.0f * random.nextFloat();
        part.amp[i] = random.nextFloat();
    }

    constexpr int length = 150; // more than one internal run of 64
    float impulse[length] {}, drive[length];
    impulse[0] = 1.0f;
    // Falls inside the second run of 64 samples, so an impulse away from a run's start is covered
    // as well.
    impulse[90] = -0.5f;
    for (auto& d : drive)
        d = 0.2f * (2.0f * random.nextFloat() - 1.0f);

    // 8 and 32 are multiples of 8, while 1, 5 and 13 leave a group of modes partly filled.
    for (const int modes : { 1, 5, 8, 13, 32 })
    {
        SCOPED_TRACE (modes);
        Engine::Body sampled;
        sampled.set (part, 48000.0, part.f0, 1.0f, 0.5f, 0.3f, 0.0f, 0.0f, modes, 0.0f, 0.0f);
        Engine::Body blocked = sampled;

        // A plain reference over exactly count modes, so padding lanes cannot add anything.
        double refRe[32] {}, refIm[32] {};
        float perSample[length], perBlock[length];
        double worst = 0.0, scale = 0.0;
        for (int n = 0; n < length; ++n)
        {
            perSample[n] = sampled.step (impulse[n], drive[n]);
            double sum = 0.0;
            for (int i = 0; i < sampled.count; ++i)
            {
                // Both old values are saved first because the new imaginary part needs the real
                // part from before the update. The input enters the real part and the sum is taken
                // from the imaginary one, so an impulse is first heard one sample later.
                const double re = refRe[i], im = refIm[i];
                refRe[i] = sampled.poleRe[i] * re - sampled.poleIm[i] * im + sampled.strikeGain[i] * impulse[n] + sampled.driveGain[i] * drive[n];
                refIm[i] = sampled.poleRe[i] * im + sampled.poleIm[i] * re;
                sum += refIm[i];
            }
            worst = std::max (worst, std::abs (perSample[n] - sum));
            // The errors are judged against the loudest reference sample, as a sum near a zero
            // crossing would make a relative error meaningless.
            scale = std::max (scale, std::abs (sum));
        }
        EXPECT_LT (worst, 1e-5 * scale);

        blocked.stepBlock (impulse, drive, perBlock, length);
        for (int n = 0; n < length; ++n)
            ASSERT_NEAR (perBlock[n], perSample[n], 1e-6f * (float) scale) << n;
        EXPECT_EQ (blocked.output, sampled.output);

        // A drive alone steps as the block step given no impulse.
        Engine::Body driven = sampled, drivenByStep = sampled;
        // Both copies start from the same state, so driveBlock and stepBlock with a silent impulse
        // can be held to exact equality, not just closeness.
        const float none[length] {};
        float byDrive[length], byStep[length];
        driven.driveBlock (drive, byDrive, length);
        drivenByStep.stepBlock (none, drive, byStep, length);
        for (int n = 0; n < length; ++n)
            ASSERT_EQ (byDrive[n], byStep[n]) << n;

        // Ringing on by itself, block and samples still agree.
        blocked.ringBlock (perBlock, length);
        // The step inside the assertion is evaluated once a pass and moves sampled along; blocked
        // has already rung through the same samples in one call.
        for (int n = 0; n < length; ++n)
            ASSERT_NEAR (perBlock[n], sampled.step (0.0f, 0.0f), 1e-6f * (float) scale) << n;
    }
}

TEST (Body, MeterLevelsHoldTheLoudestAndFallThreePercentABlock)
{
    Engine::Voice voice;
    voice.active = true;
    voice.bodyA.set (makeIdeal (idealBar, 440.0f), 48000.0, 440.0f, 1.0f, 0.5f, 0.3f, 0.0f, 0.0f, 32, 0.0f, 0.0f);
    voice.bodyA.step (1.0f, 0.0f);

    View view;
    Engine::showModes (view, voice);
    const float first = view.modeLevelA[0];
    EXPECT_NEAR (first, magnitude (voice.bodyA, 0), 1e-7f);

    voice.active = false; // an idle voice shows its modes falling away
    Engine::showModes (view, voice);
    EXPECT_FLOAT_EQ (view.modeLevelA[0], 0.97f * first);

    // Read after the first fall, so one more call must again give 0.97 of it. The limit of one
    // mode below takes this mode away, yet its level fades instead of dropping to zero, while its
    // frequency goes to 0 at once.
    const float secondMode = view.modeLevelA[1];
    voice.bodyA.set (makeIdeal (idealBar, 440.0f), 48000.0, 440.0f, 1.0f, 0.5f, 0.3f, 0.0f, 0.0f, 1, 0.0f, 0.0f);
    Engine::showModes (view, voice);
    EXPECT_FLOAT_EQ (view.modeLevelA[1], 0.97f * secondMode);
    EXPECT_EQ (view.modeFreqA[1], 0.0f);
    EXPECT_EQ (view.modeLevelB[0], 0.0f); // body B never struck
}

//==============================================================================
TEST (Damper, CapsTheRingAsMeasured)
{
    enum Action { none, noteOff, allNotesOff, choke };
    struct Case
    {
        const char* what;
        bool damper;
        float felt, hand;
        Action action;
        float partDecay;
        double expectRing;
    };
    // Where a cap is under test the part mostly rings for 10 seconds, so the cap decides the
    // result. A released HAND allows (1 - hand)^2 × 3 + 0.03 seconds: 2.46 for 0.1 and 0.03 for 1.
    // The rows expecting 1 second show settings that must leave the part's own decay alone.
    const Case cases[] = {
        { "choke", true, 0, 0, choke, 10, 0.08 },
        { "choke beats felt and hand", true, 0.5f, 1, choke, 10, 0.08 },
        { "HAND 1 released", true, 0, 1, noteOff, 10, 0.03 },
        { "HAND 1 after controller 120", true, 0, 1, allNotesOff, 10, 0.03 },
        { "small HAND released", true, 0, 0.1f, noteOff, 10, 0.9 * 0.9 * 3 + 0.03 },
        { "HAND below its threshold", true, 0, 0.0005f, noteOff, 1, 1 },
        { "HAND waits for the release", true, 0, 1, none, 1, 1 },
        { "FELT 1 keeps 8 %", true, 1, 0, none, 1, 0.08 },
        { "DAMPER off: no FELT, no HAND", false, 1, 1, noteOff, 1, 1 },
        { "DAMPER off: choke still caps", false, 0, 0, choke, 10, 0.08 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        VoiceRig rig;
        rig.engine->live[0] = oneModePart (440.0f, c.partDecay);
        rig.param (0, slot::level) = 1.0f;
        rig.param (0, slot::grit) = 0.0f;
        rig.param (0, slot::hard) = 1.0f;
        rig.param (0, slot::damperOn) = c.damper ? 1.0f : 0.0f;
        rig.param (0, slot::felt) = c.felt;
        rig.param (0, slot::hand) = c.hand;

        rig.keysNote (0, 69);
        auto& voice = rig.voice (Engine::firstPoolVoice);
        rig.render (2400); // the HIT is over

        switch (c.action)
        {
            case noteOff:     rig.engine->releaseNote (69, true); break;
            case allNotesOff: rig.engine->releaseAll(); break;
            case choke:       rig.engine->chokeKeysPool(); break;
            case none:        break;
        }

        // Measured after the action, so the 60 dB are counted from the moment the cap applies and
        // not from the note's start.
        const double start = magnitude (voice.bodyA, 0);
        int rang = 0;
        // The limit of 5 seconds is about twice the longest ring expected, 2.46 seconds; it ends
        // the loop if a cap is not applied.
        while (magnitude (voice.bodyA, 0) > start * 1e-3 && rang < 5 * 48000)
        {
            ASSERT_TRUE (voice.active);
            rig.render (Engine::subBlock);
            rang += Engine::subBlock;
        }
        // The ring is counted in whole sub-blocks and can come out up to one too long, so that
        // length is added to the 2 % margin.
        EXPECT_NEAR (rang / 48000.0, c.expectRing, c.expectRing * 0.02 + Engine::subBlock / 48000.0);
    }
}

//==============================================================================
TEST (BodyASwitch, StrikerSoundsAtHalfLevelWithoutBodyA)
{
    VoiceRig rig;
    rig.param (0, slot::aOn) = 0.0f;
    rig.param (0, slot::level) = 1.0f;
    rig.param (0, slot::striker) = EngineVoice::scrape;
    rig.param (0, slot::strTime) = 50.0f;

    rig.hit (0);
    // Copied after the hit and before the first render, so that the striker's state is the same in
    // both. One excite call a sample then keeps the shadow level with the engine.
    Engine::Voice shadow = rig.voice (0);
    rig.render (2400);

    for (int n = 0; n < 2400; ++n)
    {
        float impulse, drive;
        shadow.excite (impulse, drive);
        ASSERT_FLOAT_EQ (rig.left[(size_t) n], softClip ((impulse + drive) * 0.5f)) << n;
    }
    // The body must not even be fed while it is off, or it would burst out ringing when switched
    // on.
    EXPECT_EQ (magnitude (rig.voice (0).bodyA, 0), 0.0f);
}

TEST (BodyASwitch, FadesOverTenMillisecondsAndFreezesTheRing)
{
    VoiceRig rig;
    rig.engine->live[0] = oneModePart (440.0f, 3.0f);
    rig.param (0, slot::level) = 1.0f;
    rig.param (0, slot::grit) = 0.0f;
    rig.hit (0);
    rig.render (2400);
    auto& voice = rig.voice (0);

    rig.param (0, slot::aOn) = 0.0f;
    // After this, index 0 of rig.left is the first sample with the switch off, which the counts
    // below rely on.
    rig.forget();
    rig.render (1000, 1);
    // 10 ms are 480 samples at 48 kHz. The bounds of 470 and 482 leave a little room around the
    // end of the fade, after which the output must be exactly 0.
    for (int n = 0; n < 470; ++n)
        ASSERT_NE (rig.left[(size_t) n], 0.0f) << n;
    for (int n = 482; n < 1000; ++n)
        ASSERT_EQ (rig.left[(size_t) n], 0.0f) << n;

    const Engine::Body frozen = voice.bodyA;
    rig.render (3000);
    EXPECT_EQ (voice.bodyA.stateRe[0], frozen.stateRe[0]);
    EXPECT_EQ (voice.bodyA.stateIm[0], frozen.stateIm[0]);

    // Back on, the ring goes on from the very state it froze in.
    rig.param (0, slot::aOn) = 1.0f;
    rig.forget();
    rig.render (480, 1);
    // The body already steps during the fade in, so the reference takes the same 480 steps. The
    // output is compared one sample later, when the fade no longer scales it.
    Engine::Body resumed = frozen;
    for (int n = 0; n < 480; ++n)
        resumed.step (0.0f, 0.0f);
    EXPECT_FLOAT_EQ (voice.bodyA.stateIm[0], resumed.stateIm[0]);
    rig.render (1, 1);
    EXPECT_FLOAT_EQ (rig.left.back(), resumed.step (0.0f, 0.0f));
}

//==============================================================================
TEST (Wire, EachTypeDrivesBodyBAsDescribed)
{
    const char* names[] = { "LEAN", "SYMPATHY", "BUZZ" };
    for (int type = 0; type < 3; ++type)
    {
        SCOPED_TRACE (names[type]);
        VoiceRig rig;
        rig.engine->live[0] = makeIdeal (idealBar, 440.0f);
        rig.engine->live[1] = makeIdeal (idealSkin, 200.0f);
        rig.param (0, slot::wireOn) = 1.0f;
        rig.param (0, slot::wire) = (float) type;
        rig.param (0, slot::wireAmount) = 0.8f;
        rig.param (0, slot::grit) = 0.4f;
        rig.param (0, slot::level) = 1.0f;

        rig.hit (0);
        auto& voice = rig.voice (0);
        // Must be copied before anything is rendered, as both sides draw from their own copy of
        // the same random sequence.
        Engine::Voice shadow = voice; // replays the striker and the wire's noise

        float loudestB = 0.0f;
        for (int n = 0; n < 3000; ++n)
        {
            rig.render (1, 1);
            float impulse, drive;
            shadow.excite (impulse, drive);

            // The wire hears body A's output of this very sample, so the rig renders first and the
            // shadow follows.
            const float x = voice.bodyA.output;
            const float amount = 0.8f;
            float impulseB = 0.0f, driveB = 0.0f;
            if (type == 0)
                driveB = 3.0f * amount * x;
            if (type == 1)
            {
                impulseB = 0.7f * amount * impulse;
                driveB = 2.0f * amount * x;
            }
            // At amount 0.8 the threshold is 0.07. For x = 0.12 the excess of 0.05 times 6 gives
            // 0.3, and half of that, scaled by the noise, is at most 0.15 with the sign of x. The
            // noise is drawn past the threshold alone; a draw on other samples would put the
            // shadow's sequence out of step.
            if (type == 2 && std::abs (x) > 0.02f + 0.25f * (1.0f - amount))
                impulseB = 0.5f * std::copysign (std::abs (2.0f * shadow.wireRandom.nextFloat() - 1.0f)
                                                     * (std::abs (x) - (0.02f + 0.25f * (1.0f - amount))) * 6.0f, x);
            const float y = shadow.bodyB.step (impulseB, driveB);

            ASSERT_NEAR (voice.bodyB.output, y, 1e-6f) << n;
            ASSERT_NEAR (rig.left.back(), softClip (x + y * 0.6f), 1e-6f) << n;
            loudestB = std::max (loudestB, std::abs (y));
        }
        // Guards against a pass in which both bodies B stayed silent and so agreed.
        EXPECT_GT (loudestB, 1e-3f);
    }
}

TEST (Wire, OffLeavesBodyBStillAndSilent)
{
    VoiceRig rig;
    rig.engine->live[1] = makeIdeal (idealSkin, 200.0f);
    rig.hit (0);
    rig.render (4800);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (magnitude (rig.voice (0).bodyB, i), 0.0f);
    // Nothing may wait in the feedback path either, or it would reach body A once the wire was
    // used.
    EXPECT_EQ (rig.voice (0).wireFeedback, 0.0f);
}

TEST (Wire, BuzzRattlesOnlyPastItsThreshold)
{
    struct Case { float amount; bool rattles; };
    // The threshold is 0.02 + 0.25 × (1 - amount): 0.27 at amount 0 and 0.02 at amount 1.
    for (const auto& c : { Case { 0.0f, false }, Case { 1.0f, true } })
    {
        SCOPED_TRACE (c.amount);
        VoiceRig rig;
        rig.engine->live[0] = makeIdeal (idealBar, 440.0f);
        rig.engine->live[1] = makeIdeal (idealSkin, 200.0f);
        rig.param (0, slot::wireOn) = 1.0f;
        rig.param (0, slot::wire) = 2.0f;
        rig.param (0, slot::wireAmount) = c.amount;
        rig.param (0, slot::velocity) = 1.0f;

        rig.hit (0, 0.4f);
        auto& voice = rig.voice (0);
        float loudestA = 0.0f, loudestB = 0.0f;
        for (int n = 0; n < 4800; ++n)
        {
            rig.render (1, 1);
            loudestA = std::max (loudestA, std::abs (voice.bodyA.output));
            loudestB = std::max (loudestB, std::abs (voice.bodyB.output));
        }
        // Body A's peak must lie between the two thresholds; only then does the same hit prove
        // silence in one case and a rattle in the other.
        ASSERT_GT (loudestA, 0.02f);
        ASSERT_LT (loudestA, 0.27f);
        EXPECT_EQ (loudestB > 0.0f, c.rattles);
    }
}

TEST (Wire, RunawayWireBackStaysBoundedAndDiesAfterTheStriker)
{
    VoiceRig rig;
    // With the same part in both bodies their modes coincide, so what B returns through wireBack
    // lands on A's own resonances and the loop builds up as strongly as it can.
    const Part same = makeIdeal (idealBar, 220.0f);
    rig.engine->live[0] = same;
    rig.engine->live[1] = same;
    rig.param (0, slot::striker) = EngineVoice::bow;
    rig.param (0, slot::wireOn) = 1.0f;
    rig.param (0, slot::wire) = 0.0f;
    rig.param (0, slot::wireAmount) = 1.0f;
    rig.param (0, slot::wireBack) = 1.0f;
    rig.param (0, slot::bDecay) = 4.0f;
    rig.param (0, slot::aDecay) = 4.0f;

    rig.engine->trigger (rig.values.data(), 0, 1.0f, 36, false, -1.0f, false, 0.0f); // a held KIT note
    auto& voice = rig.voice (0);

    float loudestWire = 0.0f;
    for (int block = 0; block < 2 * 48000 / 64; ++block)
    {
        rig.render (64);
        // Sampled once per 64 samples over two seconds, with the bow held, so the maximum includes
        // the overshoot before the limiter settles.
        loudestWire = std::max (loudestWire, voice.wireLevel);
    }
    EXPECT_TRUE (voice.wireHot);
    EXPECT_LT (loudestWire, 1.2f);
    EXPECT_NEAR (voice.wireLevel, 0.4f, 0.15f); // the limiter holds the loop near 0.4

    // The flag is false for a KIT note, where the keys test passes true. The release ends the
    // bowing; from here the loop has to lose energy by itself.
    rig.engine->releaseNote (36, false);
    int samples = 0;
    // Bounded at 30 seconds so a loop that never dies ends the test with a failure. The voice must
    // in fact stop within 20.
    while (voice.active && samples < 30 * 48000)
    {
        rig.render (64);
        samples += 64;
    }
    EXPECT_FALSE (voice.active);
    EXPECT_LT (samples, 20 * 48000);

    // Covers the whole render, from the build-up through the held note to the end of the ring.
    for (const float s : rig.left)
    {
        ASSERT_TRUE (std::isfinite (s));
        ASSERT_LE (std::abs (s), 1.0f);
    }
}
