/*
 * Strikes single voices and small groups of them through VoiceRig and checks the numbers they
 * leave behind. A test writes parts and parameter values into the rig, triggers a voice, then
 * either calls excite by hand to see the striker alone or renders sub-blocks to see the whole
 * voice. Parts and striker settings have to be in place before the strike that should use them;
 * level, pan and switches are also changed while a voice rings. Voices 0 to 7 belong to the pads,
 * 8 to 15 form the KEYS pool and 16 plays auditions.
 */
#include "tests/core/engine/VoiceRig.h"

#include "core/factory/FactoryParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace vesk::tolvane;
using vesk::tolvane::testing::magnitude;
using vesk::tolvane::testing::oneModePart;
using vesk::tolvane::testing::VoiceRig;

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinite = std::numeric_limits<float>::infinity();

    // The coefficient of a one-pole lowpass, 1 - exp (-2 pi f / rate), whose corner f climbs
    // exponentially with hardness: 300 Hz at 0, about 2324 Hz at 0.5 and 18 kHz at 1. At 48 kHz a
    // hardness of 0.5 gives about 0.262. It is worked in double and rounded once at the end, so
    // comparisons with the engine need a small tolerance.
    float strikerPole (float hardness, double rate)
    {
        return (float) (1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * 300.0 * std::pow (60.0, (double) hardness) / rate));
    }

    // Samples of a swell rising for `rising` samples, then falling below 1e-4.
    int swellLength (float amp, int rising)
    {
        // The swell is stepped in float, sample by sample, because the exact count is compared: a
        // closed formula could land a sample off the engine's rounding. With amp 1 and 4800 rising
        // samples it reaches about 0.944, then needs some 22,900 more to fall below 1e-4.
        float swell = 0.0f;
        int n = 0;
        for (; n < rising; ++n)
            swell += (amp - swell) * 0.0006f;
        // The fall is tested after its step, so the sample that takes the swell under 1e-4 is
        // counted too, and there is at least one falling sample even when rising is 0.
        do
            swell += (0.0f - swell) * 0.0004f;
        while (++n, swell >= 1.0e-4f);
        return n;
    }
} // namespace

//==============================================================================
TEST (Engine, StartsIdleWithTheDefaultBuildAndPrepareSilencesEveryVoice)
{
    auto engine = std::make_unique<Engine>();
    EXPECT_EQ (engine->sampleRate, 48000.0);
    // The first factory part is the default build, expected in all the live slots and in the
    // staged slot sampled below.
    const Part& box = getFactoryParts()[0].part;
    for (const auto& part : engine->live)
    {
        EXPECT_EQ (part.count, box.count);
        EXPECT_EQ (part.f0, box.f0);
    }
    EXPECT_EQ (engine->staged[15].count, box.count);
    EXPECT_EQ (engine->auditionPart.count, 0);
    EXPECT_EQ (engine->auditionPart.f0, 220.0f);
    EXPECT_EQ (engine->auditionPad, -1);
    EXPECT_EQ (engine->hitCount, 0);
    EXPECT_EQ (engine->view.step, -1);
    EXPECT_EQ (engine->currentStep, -1);
    EXPECT_EQ (engine->spaceGain, -1.0f);
    // A seed cannot be read back, so the first draw is compared with that of a new generator with
    // the same seed. The draw moves the engine's generator on, which is harmless here as nothing
    // is played on this engine.
    EXPECT_EQ (engine->stepRandom.nextInt(), juce::Random (0x544F4C56).nextInt());

    for (int i = 0; i < Engine::numVoices; ++i)
    {
        auto& voice = engine->voices[i];
        EXPECT_FALSE (voice.active);
        EXPECT_TRUE (voice.fresh);
        EXPECT_EQ (voice.note, -1);
        EXPECT_EQ (voice.wireGainA, 1.0f);
        EXPECT_EQ (voice.panLeft, 1.0f);
        // Each voice has its own two seeds, i + 1 for the striker and i + 101 for the wire, so
        // voices do not share a noise sequence. Striker tests depend on this: the BOW case below
        // predicts voice 0's first noise value from seed 1.
        EXPECT_EQ (voice.strikeRandom.nextInt(), juce::Random (i + 1).nextInt()) << i;
        EXPECT_EQ (voice.wireRandom.nextInt(), juce::Random (i + 101).nextInt()) << i;
    }

    // Prepare must also silence voices in mid-sound. After 256 samples pad 0's HIT, which acts for
    // 401, is still striking, so the striking flag and the ringing modes both have something to
    // clear.
    VoiceRig rig;
    rig.hit (0);
    rig.keysNote (2, 60);
    rig.render (256);
    rig.engine->prepare (44100.0, 512);
    EXPECT_EQ (rig.engine->sampleRate, 44100.0);
    for (auto& voice : rig.engine->voices)
    {
        EXPECT_FALSE (voice.active);
        EXPECT_FALSE (voice.striking);
        EXPECT_TRUE (voice.fresh);
        EXPECT_EQ (voice.bodyA.output, 0.0f);
        EXPECT_EQ (magnitude (voice.bodyA, 0), 0.0f);
    }
}

//==============================================================================
TEST (Striker, LengthAndFirstSound)
{
    // Ten samples falling in a line from 0.5 to 0.05. The first is not zero, so TOUCH is heard
    // from sample 0.
    Part attack;
    attack.nSamples = 10;
    for (int j = 0; j < 10; ++j)
        attack.samples[j] = 0.5f - 0.05f * (float) j;

    struct Case
    {
        const char* what;
        double rate;
        int striker;
        float hardness, strikeTimeMs;
        int expectLength;  // samples until striking ends
        int firstSound;    // first sample with an impulse or a drive
        float expectFirst; // the impulse plus the drive there
    };
    const float h5 = 0.5f;
    // A mallet's contact time shrinks with hardness, from 8 ms at 0 to 0.5 ms at 1. At 0.5 it is
    // 4.25 ms, about 204 samples at 48 kHz.
    const int contact = (int) ((0.008 - 0.0075 * 0.5) * 48000.0);
    const float pole5 = strikerPole (h5, 48000.0), pole1 = strikerPole (1.0f, 48000.0);
    // The first attack sample, 0.5, scaled by 0.14 and split in two shares that add up to 1: 0.675
    // goes straight through and 0.325 through the lowpass, which starts from zero and so passes
    // only its pole. That makes 0.07 * (0.675 + 0.262 * 0.325), about 0.053.
    const float touchFirst = 0.5f * 0.14f * ((0.35f + 0.65f * h5) + strikerPole (h5, 48000.0) * (0.65f - 0.65f * h5));
    const float bowFirst = [&]
    {
        juce::Random noise (1); // voice 0's striker noise
        // At hardness 0.5 the slip is 4 * 0.325 = 1.3. The friction curve slip * exp (0.5 - slip *
        // slip / 2) peaks at 1 for a slip of 1 and gives about 0.92 here, so the push is about
        // 0.414 plus at most 0.03 of noise. The factor 0.0006 is the swell after its first step
        // towards amp 1.
        const float slip = 4.0f * (0.15f + 0.35f * h5);
        return (0.45f * slip * std::exp (0.5f - slip * slip * 0.5f) + (2.0f * noise.nextFloat() - 1.0f) * 0.03f) * 0.0006f;
    }();

    // A NaN in the last column means that the first value is not predicted, only its position.
    // MALLET starts at sample 1 because its half sine is zero at sample 0. BOW and BREATH from a
    // click have no note to hold them, so they rise for their 100 ms (4800 samples) and then fall.
    // An unknown striker ends on its first call without a sound, hence -1.
    const Case cases[] = {
        { "HIT", 48000, EngineVoice::hit, h5, 300, 401, 0, 2.0f * pole5 },
        { "hard HIT", 48000, EngineVoice::hit, 1.0f, 300, 401, 0, 1.0f * pole1 },
        { "MALLET", 48000, EngineVoice::mallet, h5, 300, contact + 401, 1,
          pole5 * std::sin (3.14159265f / (float) contact) * 3.14159265f / (float) contact * 2.0f },
        { "SCRAPE", 48000, EngineVoice::scrape, h5, 100, 4800, 1, std::numeric_limits<float>::quiet_NaN() },
        { "BOW from a click", 48000, EngineVoice::bow, h5, 100, swellLength (1.0f, 4800), 0, bowFirst },
        { "BREATH from a click", 48000, EngineVoice::breath, h5, 100, swellLength (1.0f, 4800), 0, std::numeric_limits<float>::quiet_NaN() },
        { "TOUCH", 48000, EngineVoice::touch, h5, 300, 9 + 1, 0, touchFirst },
        { "TOUCH at 44.1 kHz reads no further than the attack", 44100, EngineVoice::touch, h5, 300, 9 + 1, 0, std::numeric_limits<float>::quiet_NaN() },
        { "unknown striker", 48000, 7, h5, 300, 1, -1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        VoiceRig rig (c.rate);
        // Only the attack is replaced; the part keeps its modes.
        rig.engine->live[0].nSamples = attack.nSamples;
        std::copy (std::begin (attack.samples), std::end (attack.samples), rig.engine->live[0].samples);
        // TOUCH reading even one sample too far would give 1000 * 0.14 * 0.675 = 94.5 from the
        // direct share alone, far over the limit of 10 checked on loudest below.
        rig.engine->live[0].samples[10] = 1000.0f; // past the attack: never to be heard
        rig.param (0, slot::striker) = (float) c.striker;
        rig.param (0, slot::velocity) = 0.0f; // amp 1 at HARDNESS
        rig.param (0, slot::hard) = c.hardness;
        rig.param (0, slot::strTime) = c.strikeTimeMs;
        // GRIT adds noise to the impulse, which would spoil the predicted first values. BOW's own
        // noise is separate and remains, which is why bowFirst includes it.
        rig.param (0, slot::grit) = 0.0f;
        rig.hit (0, 1.0f);

        auto& voice = rig.voice (0);
        ASSERT_NEAR (voice.hardness, c.hardness, 1e-6f);
        int length = 0, first = -1;
        float firstValue = 0.0f, loudest = 0.0f;
        // The limit turns a striker that never ends into a failed length instead of a hanging
        // test.
        while (voice.striking && length < 1000000)
        {
            float impulse, drive;
            voice.excite (impulse, drive);
            if (first < 0 && (impulse != 0.0f || drive != 0.0f))
            {
                first = length;
                firstValue = impulse + drive;
            }
            loudest = std::max (loudest, std::abs (impulse) + std::abs (drive));
            ++length;
        }
        EXPECT_EQ (length, c.expectLength);
        EXPECT_EQ (voice.strikeSample, length);
        EXPECT_EQ (first, c.firstSound);
        if (! std::isnan (c.expectFirst))
        {
            // The tolerance is relative, one part in ten thousand, since the expected values range
            // from about 0.00025 for BOW to above 0.5 for HIT.
            EXPECT_NEAR (firstValue, c.expectFirst, std::abs (c.expectFirst) * 1e-4f);
        }
        EXPECT_LT (loudest, 10.0f);

        // Both start at 1 so that the zeros below prove that excite writes its outputs even after
        // the strike has ended, rather than leaving them as they were.
        float impulse = 1.0f, drive = 1.0f;
        voice.excite (impulse, drive);
        EXPECT_EQ (impulse, 0.0f);
        EXPECT_EQ (drive, 0.0f);
    }
}

// With no attack to read, TOUCH has only its grit noise left, and its first call must also be its
// last.
TEST (Striker, TouchWithoutAttackStopsAtOnceWithOnlyGrit)
{
    VoiceRig rig;
    rig.engine->live[0].nSamples = 0;
    rig.param (0, slot::striker) = EngineVoice::touch;
    rig.param (0, slot::grit) = 1.0f;
    rig.hit (0);
    auto& voice = rig.voice (0);
    // Copied before excite runs, so the copy's generator still stands where the voice's does and
    // yields the same noise value for the prediction.
    Engine::Voice shadow = voice;

    float impulse, drive;
    voice.excite (impulse, drive);
    EXPECT_FALSE (voice.striking);

    const float h = voice.hardness;
    const float grit = (2.0f * shadow.strikeRandom.nextFloat() - 1.0f) * 1.0f * voice.amp * 0.35f;
    // The noise takes the same two paths as an attack sample: a direct share and a share through
    // the lowpass, whose state is still zero, so that one sample of it is the input times the
    // pole.
    EXPECT_FLOAT_EQ (impulse, grit * (0.35f + 0.65f * h) + grit * voice.excitePole * (0.65f - 0.65f * h));
    EXPECT_EQ (drive, 0.0f);
}

TEST (Striker, BowAndBreathSustainWhileTheNoteIsHeld)
{
    for (const int striker : { (int) EngineVoice::bow, (int) EngineVoice::breath })
    {
        SCOPED_TRACE (striker);
        VoiceRig rig;
        rig.param (0, slot::striker) = (float) striker;
        rig.param (0, slot::strTime) = 100.0f;
        // Unlike a pad click this passes a note, 36, as a KIT note, which makes the voice held
        // until that note is released.
        rig.engine->trigger (rig.values.data(), 0, 1.0f, 36, false, -1.0f, false, 0.0f);
        auto& voice = rig.voice (0);
        ASSERT_TRUE (voice.held);

        float impulse, drive;
        // One second is ten times the 100 ms strike time, so a striker still going afterwards is
        // kept alive by the held note and not by its length. The swell has long settled at amp by
        // then.
        for (int n = 0; n < 48000; ++n)
            voice.excite (impulse, drive);
        EXPECT_TRUE (voice.striking);
        EXPECT_NEAR (voice.swell, voice.amp, 1e-3f);

        rig.engine->releaseNote (36, false);
        EXPECT_FALSE (voice.held);
        int released = 0;
        while (voice.striking && released < 1000000)
        {
            voice.excite (impulse, drive);
            ++released;
        }
        // The fall must begin with the first sample after the release. The reference therefore
        // rises for all 48000 held samples, and the total has to match to the sample.
        EXPECT_EQ (48000 + released, swellLength (voice.amp, 48000));

        // A new stroke on a still-swelling voice goes on from its swell.
        rig.engine->trigger (rig.values.data(), 0, 1.0f, 36, false, -1.0f, false, 0.0f);
        // Set by hand to a value that neither a reset to zero nor a jump to full level would
        // leave, so the check below tells carrying on from starting over.
        voice.swell = 0.5f;
        rig.engine->trigger (rig.values.data(), 0, 1.0f, 36, false, -1.0f, false, 0.0f);
        EXPECT_EQ (voice.swell, 0.5f);
    }
}

// The gaps between impacts shrink by 0.7 each time: 3360 samples (70 ms), 2352, 1646 and so on.
// Each impact has 0.72 of the strength of the one before, leaving about 0.037 for the eleventh.
// The sequence ends at sample 10880, well inside the strike length of 330 ms, or 15840 samples.
TEST (Striker, DropBouncesFasterAndSofter)
{
    VoiceRig rig;
    rig.param (0, slot::striker) = EngineVoice::drop;
    rig.param (0, slot::strTime) = 330.0f;
    rig.hit (0);
    auto& voice = rig.voice (0);
    ASSERT_EQ (voice.strikeLength, 15840);

    std::vector<int> at;
    std::vector<float> factor;
    while (voice.striking && voice.strikeSample < 100000)
    {
        // An impact shows as a change of bounceAmp during excite. The value read before the call
        // is the strength that this impact was played with; the one after it belongs to the next.
        const float before = voice.bounceAmp;
        const int n = voice.strikeSample;
        float impulse, drive;
        voice.excite (impulse, drive);
        if (voice.bounceAmp != before)
        {
            at.push_back (n);
            factor.push_back (before);
        }
    }

    const std::vector<int> expected { 0, 3360, 5712, 7358, 8510, 9316, 9880, 10275, 10551, 10744, 10879 };
    EXPECT_EQ (at, expected);
    ASSERT_EQ (factor.size(), 11u);
    for (size_t k = 0; k < factor.size(); ++k)
        EXPECT_NEAR (factor[k], std::pow (0.72, (double) k), 1e-5) << k;
    EXPECT_EQ (voice.strikeSample, 10880); // stops right after the eleventh
}

//==============================================================================
TEST (Velocity, ShapesAmplitudeAndHardness)
{
    struct Case
    {
        float velocity, sensitivity, hardness, strikerOn;
        float expectAmp, expectHardness;
    };
    // The rows follow amp = 1 - sensitivity * (1 - velocity) and hardness = HARDNESS + 0.4 *
    // sensitivity * (velocity - 0.7), both kept within 0 to 1. Velocity 0 at sensitivity 0.6 gives
    // amp 0.4 and a shift of 0.4 * 0.6 * -0.7 = -0.168. A velocity of 0.7 would leave the hardness
    // alone, and a sensitivity of 0 ignores velocity altogether.
    const Case cases[] = {
        { 1.0f, 0.6f, 0.55f, 1, 1.0f, 0.55f + 0.072f },
        { 0.0f, 0.6f, 0.55f, 1, 0.4f, 0.55f - 0.168f },
        { 0.3f, 0.0f, 0.55f, 1, 1.0f, 0.55f },
        { 1.5f, 0.6f, 0.55f, 1, 1.0f, 0.55f + 0.072f },    // velocity clamped
        { 1.0f, 0.6f, 0.98f, 1, 1.0f, 1.0f },              // hardness clamped
        { 0.0f, 1.0f, 0.1f, 1, 0.0f, 0.0f },
        { 1.0f, 0.6f, 0.9f, 0, 1.0f, 0.5f + 0.072f },      // STRIKER ON off: HARDNESS is 0.5
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "velocity " << c.velocity << " VELOCITY " << c.sensitivity);
        VoiceRig rig;
        rig.param (0, slot::velocity) = c.sensitivity;
        rig.param (0, slot::hard) = c.hardness;
        rig.param (0, slot::strOn) = c.strikerOn;
        rig.hit (0, c.velocity);
        EXPECT_NEAR (rig.voice (0).amp, c.expectAmp, 1e-6f);
        EXPECT_NEAR (rig.voice (0).hardness, c.expectHardness, 1e-6f);
    }
}

TEST (Velocity, StrikerOffIsAPlainHitWithoutGritOrBend)
{
    for (const bool strikerOn : { true, false })
    {
        SCOPED_TRACE (strikerOn);
        VoiceRig rig;
        // A single mode at ratio 1 makes frequency[0] the pitch itself, so the bend can be read
        // straight from it.
        rig.engine->live[0] = oneModePart (200.0f, 1.0f);
        rig.param (0, slot::strOn) = strikerOn ? 1.0f : 0.0f;
        rig.param (0, slot::striker) = EngineVoice::bow;
        rig.param (0, slot::grit) = 1.0f;
        rig.param (0, slot::bend) = 12.0f;
        rig.param (0, slot::glide) = 50.0f;
        rig.hit (0);

        auto& voice = rig.voice (0);
        EXPECT_EQ (voice.striker, strikerOn ? (int) EngineVoice::bow : (int) EngineVoice::hit);
        EXPECT_EQ (voice.grit, strikerOn ? 1.0f : 0.0f);
        // A BEND of 12 semitones starts the strike an octave up, at 400 Hz. With the striker off
        // the bend is dropped along with the grit.
        EXPECT_NEAR (voice.bodyA.frequency[0], strikerOn ? 400.0f : 200.0f, 0.01f);

        // BEND glides away with GLIDE as its time constant.
        rig.render (2400);
        // The pitch is set once per sub-block, so after 2400 samples it still stands where the
        // last one began, at 37 * 64 = 2368. GLIDE's 50 ms are 2400 samples, so about 0.373 of the
        // octave is left: roughly 259 Hz.
        EXPECT_NEAR (voice.bodyA.frequency[0], strikerOn ? 200.0f * std::exp2 (std::exp (-2368.0f / 2400.0f)) : 200.0f, 0.05f);
    }
}

//==============================================================================
// A voice renders a sub-block at once when body A cannot hear itself, and sample by
// sample when WIRE BACK closes the loop; a vanishing WIRE BACK must sound the same.
TEST (Voices, SubBlockAndSampleRendersAgree)
{
    struct Case { const char* what; int striker; bool wire; int wireType; bool emptyB; };
    const Case cases[] = {
        { "no wire, HIT", EngineVoice::hit, false, 0, false },
        { "no wire, SCRAPE", EngineVoice::scrape, false, 0, false },
        { "LEAN", EngineVoice::mallet, true, 0, false },
        { "SYMPATHY", EngineVoice::hit, true, 1, false },
        { "BUZZ", EngineVoice::drop, true, 2, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Renders the same strike with a chosen path. The 9600 samples cover the strike time of 60
        // ms (2880 samples) and the ring after it.
        auto render = [&] (float wireBack, bool wireOn, bool emptyB)
        {
            VoiceRig rig;
            rig.engine->live[0] = makeIdeal (idealPlate, 150.0f);
            rig.engine->live[1] = emptyB ? Part() : makeIdeal (idealTube, 90.0f);
            rig.param (0, slot::striker) = (float) c.striker;
            rig.param (0, slot::strTime) = 60.0f;
            rig.param (0, slot::wireOn) = wireOn ? 1.0f : 0.0f;
            rig.param (0, slot::wire) = (float) c.wireType;
            rig.param (0, slot::wireAmount) = 0.9f;
            rig.param (0, slot::wireBack) = wireBack;
            rig.hit (0);
            rig.render (9600);
            return rig.left;
        };

        // Without a wire, the sample path is reached through a wire to an empty body B.
        const auto byBlock = render (0.0f, c.wire, false);
        // A WIRE BACK of 1e-30 is not zero, so it selects the sample path, yet it is far too small
        // to alter a float output.
        const auto bySample = c.wire ? render (1.0e-30f, true, false) : render (1.0e-30f, true, true);
        ASSERT_EQ (byBlock.size(), bySample.size());
        float loudest = 0.0f;
        for (size_t n = 0; n < byBlock.size(); ++n)
        {
            ASSERT_NEAR (byBlock[n], bySample[n], 1e-6f) << n;
            loudest = std::max (loudest, std::abs (byBlock[n]));
        }
        // Two silent renders would agree as well; this makes sure that there was something to
        // compare.
        EXPECT_GT (loudest, 1e-2f);
    }
}

// The engine renders its voices together, their bodies two voices at a time; that
// must give every bit that each voice set up and rendered in turn gives, whatever
// path each voice takes through its sub-block.
TEST (Voices, RenderedTogetherTheyGiveTheBitsOfEachInTurn)
{
    // Gives a rig eight pads that differ in striker, wire, mode count and body switches, plus
    // three KEYS notes on pad 0's build: eleven voices at once. It is called for both rigs, so it
    // must not depend on anything that differs between them.
    const auto build = [] (VoiceRig& rig)
    {
        const auto& parts = getFactoryParts();
        // Parts are taken five apart from the factory list beyond its first seven; the remainder
        // keeps the index inside the list whatever its length.
        for (int slot = 0; slot < 16; ++slot)
            rig.engine->live[slot] = parts[(size_t) (7 + (slot * 5) % ((int) parts.size() - 7))].part;
        struct Pad { int striker, wireOn, wire, modes, aOn; float wireBack; };
        const Pad pads[] = {
            { EngineVoice::hit, 1, 0, 32, 1, 0.0f },     // LEAN: both bodies by runs
            { EngineVoice::mallet, 1, 1, 20, 1, 0.0f },  // SYMPATHY, fewer groups than the other body
            { EngineVoice::scrape, 1, 2, 32, 1, 0.0f },  // BUZZ
            { EngineVoice::hit, 0, 0, 8, 1, 0.0f },      // no wire: body A alone
            { EngineVoice::drop, 1, 0, 24, 0, 0.0f },    // BODY A off
            { EngineVoice::hit, 1, 0, 32, 1, 0.5f },     // WIRE BACK: sample by sample
            { EngineVoice::bow, 1, 1, 16, 1, 0.0f },     // a bow pressing on body A
            { EngineVoice::touch, 1, 0, 12, 1, 0.0f },
        };
        for (int pad = 0; pad < 8; ++pad)
        {
            rig.param (pad, slot::striker) = (float) pads[pad].striker;
            rig.param (pad, slot::strTime) = 40.0f;
            rig.param (pad, slot::wireOn) = (float) pads[pad].wireOn;
            rig.param (pad, slot::wire) = (float) pads[pad].wire;
            rig.param (pad, slot::wireAmount) = 0.8f;
            rig.param (pad, slot::wireBack) = pads[pad].wireBack;
            rig.param (pad, slot::aModes) = (float) pads[pad].modes;
            rig.param (pad, slot::aOn) = (float) pads[pad].aOn;
            rig.param (pad, slot::space) = 0.4f;
            rig.param (pad, slot::echo) = 0.3f;
            rig.hit (pad, 0.4f + 0.07f * (float) pad);
        }
        for (const int note : { 60, 64, 67 })
            rig.keysNote (0, note);
    };

    VoiceRig inTurn, together;
    build (inTurn);
    build (together);
    // Every change goes to both rigs at the same sample, otherwise the outputs would differ for
    // reasons that have nothing to do with the way of rendering.
    const auto both = [&] (auto&& change)
    {
        change (inTurn);
        change (together);
    };
    for (int step = 0; step < 6; ++step)
    {
        // Sub-blocks of every length the engine's loops split differently.
        const int subBlock = step % 2 == 0 ? Engine::subBlock : 23 + step;
        inTurn.render (4000, subBlock);
        together.render (4000, subBlock, true);
        // These changes move voices between paths while they ring: fewer modes, a body switched
        // off, new strikes on sounding voices, another wire type, and WIRE BACK closed so that pad
        // 5 leaves the sample path.
        if (step == 1)
            both ([] (VoiceRig& rig) { rig.param (1, slot::aModes) = 9.0f; rig.param (3, slot::pan) = -0.6f; });
        if (step == 2)
            both ([] (VoiceRig& rig) { rig.param (7, slot::aOn) = 0.0f; rig.hit (2); rig.hit (5); });
        if (step == 3)
            both ([] (VoiceRig& rig) { rig.param (0, slot::wire) = 1.0f; rig.param (5, slot::wireBack) = 0.0f; });
    }

    // Voices that had all died out would make the last steps compare silence, so at least six must
    // still be sounding.
    ASSERT_GE (std::count_if (std::begin (together.engine->voices), std::end (together.engine->voices),
                              [] (const EngineVoice& v) { return v.active; }),
               6);
    const auto sameBits = [] (const std::vector<float>& a, const std::vector<float>& b)
    {
        // Comparing bytes is stricter than comparing floats: it also tells 0 from -0, and equal
        // NaNs count as equal.
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), sizeof (float) * a.size()) == 0;
    };
    EXPECT_TRUE (sameBits (together.left, inTurn.left));
    EXPECT_TRUE (sameBits (together.right, inTurn.right));
    EXPECT_TRUE (sameBits (together.spaceLeft, inTurn.spaceLeft));
    EXPECT_TRUE (sameBits (together.spaceRight, inTurn.spaceRight));
    EXPECT_TRUE (sameBits (together.echoLeft, inTurn.echoLeft));
    EXPECT_TRUE (sameBits (together.echoRight, inTurn.echoRight));
    EXPECT_EQ (std::memcmp (together.padPeak, inTurn.padPeak, sizeof (inTurn.padPeak)), 0);
}

TEST (Voices, RepeatedHitRestartsTheStrikerAndKeepsTheRing)
{
    VoiceRig rig;
    rig.hit (3);
    rig.render (4800);
    auto& voice = rig.voice (3);
    ASSERT_FALSE (voice.striking);
    // A copy, because voice is a reference and the next strike acts on the same body. Nothing is
    // rendered between the two, so the states must match exactly.
    const Engine::Body ringing = voice.bodyA;

    rig.hit (3);
    EXPECT_TRUE (voice.striking);
    EXPECT_EQ (voice.strikeSample, 0);
    EXPECT_EQ (voice.age, 0);
    for (int i = 0; i < ringing.count; ++i)
        EXPECT_EQ (voice.bodyA.stateRe[i], ringing.stateRe[i]);
    for (int i = 0; i < Engine::numVoices; ++i)
        EXPECT_EQ (rig.voice (i).active, i == 3);
}

TEST (Voices, KeysPoolReusesTheKeyThenTakesAnIdleVoiceThenTheQuietest)
{
    VoiceRig rig;
    // At full sensitivity amp equals velocity, so the fifth key, struck at 0.15, is plainly the
    // quietest and its voice, 12, is the one to be taken.
    rig.param (0, slot::velocity) = 1.0f;
    const float velocities[] = { 0.9f, 0.8f, 0.7f, 0.6f, 0.15f, 0.5f, 0.4f, 0.3f };
    for (int k = 0; k < 8; ++k)
        rig.keysNote (0, 60 + k, velocities[k]);
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_TRUE (rig.voice (8 + k).active);
        EXPECT_EQ (rig.voice (8 + k).note, 60 + k);
    }
    rig.render (256);

    // The same key again: its own voice, still ringing.
    const float ring = rig.voice (10).bodyA.stateRe[0];
    rig.keysNote (0, 62);
    EXPECT_EQ (rig.voice (10).note, 62);
    EXPECT_EQ (rig.voice (10).bodyA.stateRe[0], ring);

    // A ninth key: the quietest of the eight.
    rig.keysNote (0, 72);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (rig.voice (8 + k).note, k == 4 ? 72 : 60 + k);
    // KEYS notes stay in the pool; the pad's own voice is not used for them.
    EXPECT_FALSE (rig.voice (0).active);

    // Taken over by another pad, a pool voice drops the old pad's ring first.
    rig.render (256);
    rig.keysNote (1, 73);
    // The test does not fix which pool voice gives way here, so it looks the new note up and then
    // checks that this voice starts from silence.
    int taken = -1;
    for (int i = Engine::firstPoolVoice; i < Engine::firstPoolVoice + Engine::poolSize; ++i)
        if (rig.voice (i).note == 73)
            taken = i;
    ASSERT_GE (taken, 0);
    EXPECT_EQ (rig.voice (taken).pad, 1);
    EXPECT_EQ (rig.voice (taken).bodyA.output, 0.0f);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (rig.voice (taken).bodyA.stateRe[i], 0.0f);
}

// TUNE raises note 57 by an octave to 440 Hz. Body B keeps its 150 to 100 ratio to body A, and B
// SIZE 0.5 doubles it: 1.5 * 440 / 0.5 = 1320 Hz. A pad click has no note, so there A SIZE does
// count: 100 * 2 / 2 = 100 Hz for A and 150 * 2 / 0.5 = 600 Hz for B.
TEST (Voices, KeysVoiceSoundsAtItsNoteAndBodyBFollows)
{
    VoiceRig rig;
    rig.engine->live[0] = oneModePart (100.0f, 1.0f);
    rig.engine->live[1] = oneModePart (150.0f, 1.0f);
    rig.param (0, slot::aSize) = 2.0f;
    rig.param (0, slot::bSize) = 0.5f;
    rig.param (0, slot::tune) = 12.0f;
    rig.keysNote (0, 57); // 220 Hz
    auto& voice = rig.voice (8);
    EXPECT_NEAR (voice.noteHz, 220.0f, 1e-3f);
    EXPECT_NEAR (voice.bodyA.frequency[0], 440.0f, 1e-2f);               // A SIZE does not move the note
    EXPECT_NEAR (voice.bodyB.frequency[0], 1.5f * 440.0f / 0.5f, 1e-1f); // B keeps its ratio, B SIZE divides

    rig.hit (0);
    EXPECT_NEAR (rig.voice (0).bodyA.frequency[0], 100.0f * 2.0f / 2.0f, 1e-2f);
    EXPECT_NEAR (rig.voice (0).bodyB.frequency[0], 150.0f * 2.0f / 0.5f, 1e-2f);
}

TEST (Voices, PadSwitchedOffFadesOutAndStaysOut)
{
    VoiceRig rig;
    // Four seconds of decay keep the mode ringing throughout, so the silence found later comes
    // from the switch and not from the sound dying away.
    rig.engine->live[0] = oneModePart (300.0f, 4.0f);
    rig.param (0, slot::level) = 1.0f;
    rig.hit (0);
    rig.render (4800);
    auto& voice = rig.voice (0);

    rig.param (0, slot::on) = 0.0f;
    rig.forget();
    rig.render (4800);
    // The fade lasts 15 ms, 720 samples. It must still be audible halfway, at 360, and exactly
    // zero from 720 on.
    const int fade = (int) (0.015 * 48000);
    EXPECT_GT (std::abs (rig.left[(size_t) fade / 2]), 0.0f);
    for (size_t n = (size_t) fade; n < rig.left.size(); ++n)
        ASSERT_EQ (rig.left[n], 0.0f) << n;

    rig.hit (0); // a strike on a pad that is off is ignored
    rig.render (4800);
    EXPECT_FALSE (voice.active);

    // Switching the pad back on must revive neither the faded ring nor the strike that was
    // ignored.
    rig.param (0, slot::on) = 1.0f;
    rig.forget();
    rig.render (4800);
    EXPECT_FALSE (voice.active);
    for (const float s : rig.left)
        ASSERT_EQ (s, 0.0f);
}

TEST (Voices, EndsAfterATenthOfASecondOfSilenceButNeverWhileStruck)
{
    VoiceRig rig;
    rig.param (0, slot::level) = 0.0f;
    rig.hit (0);
    auto& voice = rig.voice (0);

    // The HIT acts until sample 400 (sub-block 6); 4800 samples of silence must then pass.
    int rendered = 0;
    while (voice.active && rendered < 48000)
    {
        rig.render (64);
        rendered += 64;
    }
    // Sample 400 falls in the sub-block from 384 to 447, so silence counts from 448. The 4800
    // samples are 75 sub-blocks, 5248 samples in all. Rendering 64 at a time lets the loop see the
    // exact sub-block in which the voice ends.
    EXPECT_EQ (rendered, 7 * 64 + 75 * 64);
    for (const auto& body : { voice.bodyA, voice.bodyB })
        EXPECT_EQ (body.output, 0.0f);

    // A held bow at level 0 is just as silent, but it is still striking, so it must outlast ten
    // times the silence limit.
    rig.param (1, slot::level) = 0.0f;
    rig.param (1, slot::striker) = EngineVoice::bow;
    rig.engine->trigger (rig.values.data(), 1, 1.0f, 37, false, -1.0f, false, 0.0f);
    rig.render (48000);
    EXPECT_TRUE (rig.voice (1).active);
}

TEST (Voices, PanLawAndSends)
{
    struct Case { float pan, left, right; };
    const float theta = 0.75f * 3.14159265f * 0.5f;
    // The gains are sqrt (2) times the cosine and sine of (pan + 1) * 45 degrees, so the centre
    // gives 1 on both sides and the power stays constant. Pan 0.5 is 67.5 degrees: about 0.541
    // left and 1.307 right.
    const Case cases[] = {
        { 0.0f, 1.0f, 1.0f },
        { -1.0f, std::sqrt (2.0f), 0.0f },
        { 1.0f, 0.0f, std::sqrt (2.0f) },
        { 0.5f, std::cos (theta) * std::sqrt (2.0f), std::sin (theta) * std::sqrt (2.0f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pan);
        VoiceRig rig;
        rig.param (0, slot::pan) = c.pan;
        rig.param (0, slot::space) = 0.5f;
        rig.param (0, slot::echo) = 0.25f;
        rig.hit (0);
        auto& voice = rig.voice (0);
        EXPECT_NEAR (voice.panLeft, c.left, 1e-6f);
        EXPECT_NEAR (voice.panRight, c.right, 1e-6f);

        rig.render (1024);
        // The level before panning is recovered from a side that sounds; at pan 1 the left gain is
        // zero and would divide by zero.
        const float mono = c.left > 0.0f ? rig.left[500] / c.left : rig.right[500] / c.right;
        ASSERT_NE (mono, 0.0f);
        EXPECT_NEAR (rig.left[500], mono * c.left, 1e-6f);
        EXPECT_NEAR (rig.right[500], mono * c.right, 1e-6f);
        // The sends are taken after the pan, so each is its own side of the output times the send
        // amount.
        EXPECT_FLOAT_EQ (rig.spaceLeft[500], rig.left[500] * 0.5f);
        EXPECT_FLOAT_EQ (rig.spaceRight[500], rig.right[500] * 0.5f);
        EXPECT_FLOAT_EQ (rig.echoLeft[500], rig.left[500] * 0.25f);
        EXPECT_FLOAT_EQ (rig.echoRight[500], rig.right[500] * 0.25f);
        EXPECT_GT (rig.padPeak[0], 0.0f);
    }
}

TEST (Voices, PanAndLevelChangesRampOverFifteenMilliseconds)
{
    VoiceRig rig;
    rig.engine->live[0] = oneModePart (300.0f, 10.0f);
    rig.param (0, slot::level) = 0.5f;
    rig.hit (0);
    rig.render (4800);
    auto& voice = rig.voice (0);

    rig.param (0, slot::level) = 1.0f;
    rig.param (0, slot::pan) = -1.0f;
    rig.render (1);
    // 15 ms are 720 steps. One rendered sample uses up one of them and moves the level by 0.5 /
    // 720.
    EXPECT_EQ (voice.levelSteps, 719);
    EXPECT_NEAR (voice.levelNow, 0.5f + 0.5f / 720.0f, 1e-6f);
    rig.render (719);
    // The ramp must land on its target exactly, not merely close to it: a pan of exactly -1 is
    // what makes the right side a true zero in the sub-block rendered next.
    EXPECT_EQ (voice.levelNow, 1.0f);
    EXPECT_EQ (voice.panNow, -1.0f);
    EXPECT_EQ (voice.panSteps, 0);
    rig.render (64);
    EXPECT_EQ (rig.right.back(), 0.0f);
}

TEST (Voices, AuditionPlaysItsPartOnThePadAndSendsNothing)
{
    VoiceRig rig;
    rig.param (2, slot::on) = 0.0f; // an audition sounds even on a pad that is off
    rig.param (2, slot::space) = 1.0f;
    // The part and the body it stands in for are set before the trigger, which reads them for an
    // audition.
    rig.engine->auditionPart = oneModePart (500.0f, 1.0f);
    rig.engine->auditionBody = 0;
    rig.engine->trigger (rig.values.data(), 2, 1.0f, -1, false, -1.0f, true, 0.0f);

    auto& voice = rig.voice (Engine::auditionVoice);
    ASSERT_TRUE (voice.active);
    EXPECT_NEAR (voice.bodyA.frequency[0], 500.0f, 1e-2f);
    // The voice points at the engine's own audition part instead of holding a copy, so that part
    // has to stay in place while the audition sounds.
    EXPECT_EQ (voice.touchPart, &rig.engine->auditionPart);
    rig.render (2048);

    float loudest = 0.0f;
    for (size_t n = 0; n < rig.left.size(); ++n)
    {
        loudest = std::max (loudest, std::abs (rig.left[n]));
        ASSERT_EQ (rig.spaceLeft[n], 0.0f);
    }
    EXPECT_GT (loudest, 0.0f);
    // An audition leaves the pad's peak meter alone as well as the sends, although SPACE is fully
    // open.
    EXPECT_EQ (rig.padPeak[2], 0.0f);
}

//==============================================================================
TEST (Voices, ReleaseAndChokeReachTheRightVoices)
{
    VoiceRig rig;
    rig.engine->trigger (rig.values.data(), 0, 1.0f, 36, false, -1.0f, false, 0.0f); // KIT note, pad 1
    rig.hit (1);
    rig.keysNote (0, 60);
    rig.keysNote (0, 61);
    rig.engine->auditionBody = 0;
    rig.engine->trigger (rig.values.data(), 0, 1.0f, -1, false, -1.0f, true, 0.0f);
    auto& kit = rig.voice (0);
    auto& pad = rig.voice (1);
    auto& key60 = rig.voice (8);
    auto& key61 = rig.voice (9);
    auto& audition = rig.voice (16);

    // The second argument tells KEYS notes from KIT notes, so each release reaches just the voices
    // started in its own mode.
    rig.engine->releaseNote (60, true);
    EXPECT_TRUE (key60.released);
    EXPECT_FALSE (key60.held);
    EXPECT_FALSE (key61.released);
    EXPECT_FALSE (kit.released);

    rig.engine->releaseNote (36, false);
    EXPECT_TRUE (kit.released);
    EXPECT_FALSE (kit.held);
    EXPECT_FALSE (audition.released);

    rig.engine->releasePad (1);
    EXPECT_FALSE (pad.held);
    EXPECT_FALSE (pad.released); // a pad's release only ends sustaining

    rig.engine->chokeKeysPool();
    EXPECT_TRUE (key61.choked);
    EXPECT_FALSE (key61.held);
    EXPECT_FALSE (rig.voice (10).choked); // idle pool voices are not choked

    // This marks every voice, the idle ones and the audition included, unlike the choke above.
    rig.engine->releaseAll();
    for (int i = 0; i < Engine::numVoices; ++i)
        EXPECT_TRUE (rig.voice (i).released) << i;
}

//==============================================================================
TEST (Voices, NonFiniteVoiceEndsAndLeavesTheMixClean)
{
    struct Case
    {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // needs no other storage.
        void (*spoil) (VoiceRig&);
        // A spoilt part reaches the voice only through a new strike. It also stays spoilt, so the
        // clean strike at the end is tried only where this is false.
        bool partIsBad;
    };
    const Case cases[] = {
        { "NaN decay", [] (VoiceRig& r) { r.engine->live[0].decay[0] = notANumber; }, true },
        { "NaN f0", [] (VoiceRig& r) { r.engine->live[0].f0 = notANumber; }, true },
        { "infinite amplitude", [] (VoiceRig& r) { r.engine->live[0].amp[2] = infinite; }, true },
        { "NaN in a mode", [] (VoiceRig& r) { r.voice (0).bodyA.stateIm[3] = notANumber; }, false },
        { "infinite mode", [] (VoiceRig& r) { r.voice (0).bodyA.stateRe[0] = infinite; }, false },
        { "infinite mode, negative", [] (VoiceRig& r) { r.voice (0).bodyA.stateRe[0] = -infinite; }, false },
        { "NaN through the wire", [] (VoiceRig& r) { r.param (0, slot::wireOn) = 1.0f; r.voice (0).bodyB.stateRe[0] = notANumber; }, false },
        { "infinite wire feedback", [] (VoiceRig& r) { r.param (0, slot::wireOn) = 1.0f; r.voice (0).wireFeedback = infinite; }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        VoiceRig rig;
        rig.engine->live[0] = makeIdeal (idealBar, 300.0f);
        rig.engine->live[1] = makeIdeal (idealSkin, 150.0f);
        rig.param (0, slot::echo) = 0.5f;
        rig.hit (0);
        rig.render (128);
        c.spoil (rig);
        if (c.partIsBad)
            rig.hit (0); // the ringing voice takes the spoilt part

        rig.forget();
        // One sub-block is enough: the fault must be found in the very one where it appears, and
        // that voice's whole contribution withheld, sends included. The comparisons with 0 also
        // fail on NaN, which equals nothing.
        rig.render (64);
        auto& voice = rig.voice (0);
        EXPECT_FALSE (voice.active);
        for (size_t n = 0; n < 64; ++n)
        {
            ASSERT_EQ (rig.left[n], 0.0f) << n;
            ASSERT_EQ (rig.right[n], 0.0f) << n;
            ASSERT_EQ (rig.spaceLeft[n], 0.0f) << n;
            ASSERT_EQ (rig.echoRight[n], 0.0f) << n;
        }
        // The modes feed on their own state, so a NaN or infinity left there would return with the
        // next strike; both bodies must be cleared.
        for (int i = 0; i < 32; ++i)
        {
            ASSERT_EQ (voice.bodyA.stateRe[i], 0.0f);
            ASSERT_EQ (voice.bodyB.stateIm[i], 0.0f);
        }

        if (! c.partIsBad)
        {
            // Nothing of the fault is left: the next strike sounds clean.
            rig.forget();
            rig.hit (0);
            rig.render (4800);
            float loudest = 0.0f;
            for (const float s : rig.left)
            {
                ASSERT_TRUE (std::isfinite (s));
                loudest = std::max (loudest, std::abs (s));
            }
            EXPECT_GT (loudest, 1e-3f);
            EXPECT_TRUE (voice.active);
        }
    }
}

TEST (Voices, NonFiniteVoiceSparesTheOthers)
{
    VoiceRig rig;
    rig.engine->live[0].decay[0] = notANumber;
    // The spoilt voice is panned hard left and the good one hard right, so anything the first lets
    // through would stand out on the otherwise empty left side.
    rig.param (0, slot::pan) = -1.0f;
    rig.param (1, slot::pan) = 1.0f;
    rig.hit (0);
    rig.hit (1);
    rig.render (256);
    EXPECT_FALSE (rig.voice (0).active);
    EXPECT_TRUE (rig.voice (1).active);

    float loudestRight = 0.0f;
    for (size_t n = 0; n < rig.left.size(); ++n)
    {
        // A NaN fails this as well, since it compares as less than nothing.
        ASSERT_LT (std::abs (rig.left[n]), 1e-6f); // pad 2 leaks only cos (pi / 2) to the left
        loudestRight = std::max (loudestRight, std::abs (rig.right[n]));
    }
    EXPECT_GT (loudestRight, 1e-3f);
}
