// The clones of the mode loops do the same operations in the same order, so a body
// rings the same bit for bit whichever the processor runs: a render made on one x86-64
// is the render made on any other. Every mode count matters, since each count of
// groups takes passes of its own.
#include "core/dsp/Clones.h"
#include "core/engine/ModeKernels.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using namespace vesk::tolvane;
using vesk::dsp::Clone;

namespace
{
    std::vector<const modes::Kernels*> clonesHere()
    {
        std::vector<const modes::Kernels*> clones;
        for (const auto clone : { Clone::baseline, Clone::avx2, Clone::avx512 })
            if (vesk::dsp::processorRuns (clone))
                clones.push_back (&modes::of (clone));
        return clones;
    }

    bool sameBits (const float* a, const float* b, int count)
    {
        return std::memcmp (a, b, sizeof (float) * (size_t) count) == 0;
    }
    // A part with every mode: ratios rising by spacing per mode, each up to jitter more at
    // random, with random decays and amplitudes.
    Part randomPart (juce::Random& random, float f0, float spacing, float jitter)
    {
        Part part;
        part.f0 = f0;
        part.count = EngineBody::maxModes;
        for (int i = 0; i < part.count; ++i)
        {
            part.ratio[i] = 1.0f + spacing * (float) i + jitter * random.nextFloat();
            part.decay[i] = 0.1f + random.nextFloat();
            part.amp[i] = 0.2f + random.nextFloat();
        }
        return part;
    }

    // Silences the highest mode whose pole lies above a quarter of the rate.
    void quietTopMode (EngineBody& body)
    {
        for (int i = body.count - 1; i >= 0; --i)
            if (body.poleRe[i] < 0.0f)
            {
                body.stateRe[i] = body.stateIm[i] = 0.0f;
                return;
            }
    }
} // namespace

TEST (ModeKernels, EveryCloneRingsAlikeForEveryModeCount)
{
    const auto clones = clonesHere();
    if (clones.size() < 2)
        GTEST_SKIP() << "this processor runs only the baseline clone";

    // As the engine runs them: denormals off, so a subnormal input counts as zero alike.
    const juce::ScopedNoDenormals noDenormals;
    juce::Random random (3);
    float impulse[64], drive[64];
    for (int n = 0; n < 64; ++n)
    {
        impulse[n] = n % 9 == 0 ? random.nextFloat() : 0.0f;
        drive[n] = random.nextFloat() * 0.2f - 0.1f;
    }
    impulse[5] = -0.0f;
    drive[7] = -0.0f;
    drive[11] = 1.0e-40f;   // subnormal
    impulse[18] = -1.0e-41f;

    // Modes from 900 Hz to 16 kHz, so the upper ones lie above a quarter of the rate
    // (negative real poles), and one past 0.45 of it (silenced within the count).
    auto part = randomPart (random, 900.0f, 0.55f, 0.2f);
    part.ratio[6] = 30.0f;

    for (int modeCount = 1; modeCount <= EngineBody::maxModes; ++modeCount)
    {
        SCOPED_TRACE (juce::String (modeCount) + " modes");
        EngineBody start;
        start.set (part, 48000.0, part.f0, 1.0f, 0.5f, 0.3f, 0.2f, 0.1f, modeCount, 0.0f, 0.0f);
        float out[64];
        modes::baseline.step (start, impulse, drive, out, 64); // a ringing state to start from
        start.stateRe[0] = -0.0f;
        start.stateIm[modeCount - 1] = -0.0f;

        std::vector<EngineBody> bodies (clones.size(), start);
        // Each kind of step in turn on the same bodies, in runs of several lengths, so a
        // clone that left its state wrong would show in a later run.
        int run = 0;
        for (const int length : { 64, 17, 1, 63, 2, 64 })
        {
            for (int kind = 0; kind < 3; ++kind, ++run)
            {
                float expected[64], got[64];
                for (size_t c = 0; c < clones.size(); ++c)
                {
                    float* const to = c == 0 ? expected : got;
                    if (kind == 0)
                        clones[c]->step (bodies[c], impulse, drive, to, length);
                    else if (kind == 1)
                        clones[c]->drive (bodies[c], drive, to, length);
                    else
                        clones[c]->ring (bodies[c], to, length);
                    if (c == 0)
                        continue;
                    SCOPED_TRACE ("clone " + juce::String ((int) c) + ", run " + juce::String (run) + ", kind "
                                  + juce::String (kind) + ", " + juce::String (length) + " samples");
                    ASSERT_TRUE (sameBits (got, expected, length));
                    ASSERT_TRUE (sameBits (bodies[c].stateRe, bodies[0].stateRe, EngineBody::maxModes));
                    ASSERT_TRUE (sameBits (bodies[c].stateIm, bodies[0].stateIm, EngineBody::maxModes));
                }
            }
        }
    }
}

TEST (ModeKernels, BodyWithoutModesOutputsSilenceOnEveryClone)
{
    for (const auto* kernels : clonesHere())
    {
        EngineBody body;
        float out[64];
        std::fill (std::begin (out), std::end (out), 1.0f);
        const float drive[64] {};
        kernels->drive (body, drive, out, 40);
        for (int n = 0; n < 64; ++n)
            EXPECT_EQ (out[n], n < 40 ? 0.0f : 1.0f) << n;
    }
}

TEST (ModeKernels, EveryCloneStepsWiredBodiesAsTheyWouldOneAfterTheOther)
{
    const auto clones = clonesHere();
    if (clones.size() < 2)
        GTEST_SKIP() << "this processor runs only the baseline clone";

    const juce::ScopedNoDenormals noDenormals;
    juce::Random random (11);
    float impulse[64], drive[64], impulseB[64];
    for (int n = 0; n < 64; ++n)
    {
        impulse[n] = n % 7 == 0 ? random.nextFloat() : 0.0f;
        drive[n] = random.nextFloat() * 0.2f - 0.1f;
        impulseB[n] = n % 5 == 0 ? random.nextFloat() * 0.3f : 0.0f;
    }
    impulse[3] = -0.0f;
    impulseB[4] = -0.0f;

    const auto part = randomPart (random, 700.0f, 0.7f, 0.3f);

    for (int modesA = 1; modesA <= EngineBody::maxModes; ++modesA)
    {
        // B with as many modes as A, with all 32, and with fewer than A.
        for (const int modesB : { modesA, EngineBody::maxModes, std::max (1, modesA - 9) })
        {
            EngineBody startA, startB;
            startA.set (part, 48000.0, part.f0, 1.0f, 0.5f, 0.3f, 0.2f, 0.1f, modesA, 0.0f, 0.0f);
            startB.set (part, 48000.0, 1.3f * part.f0, 1.0f, 0.6f, 0.3f, 0.0f, 0.0f, modesB, 0.0f, 0.0f);
            float out[64];
            modes::baseline.step (startA, impulse, drive, out, 64);
            modes::baseline.step (startB, impulseB, drive, out, 64);
            startB.stateRe[0] = -0.0f;
            // A silent mode above a quarter of the rate steps to -0 by itself, which an
            // excitation meant for the other body must leave as it is.
            quietTopMode (startA);
            quietTopMode (startB);

            std::vector<EngineBody> as (clones.size(), startA), bs (clones.size(), startB);
            int run = 0;
            // Short runs, which step the bodies in turn, runs about as short as the
            // AVX-512 clone steps together, with odd and even lengths, and whole ones.
            for (const int length : { 64, 1, 5, 15, 16, 17, 31, 32, 33, 37, 38, 64, 2 })
            {
                for (int kind = 0; kind < 4; ++kind, ++run)
                {
                    const bool struckA = kind & 1, struckB = kind & 2;
                    float expectedSignal[64], expectedY[64], signal[64], y[64];
                    for (size_t c = 0; c < clones.size(); ++c)
                    {
                        clones[c]->wired (as[c], bs[c], struckA ? impulse : nullptr, struckA ? drive : nullptr,
                                          struckB ? impulseB : nullptr, 0.37f, c == 0 ? expectedSignal : signal,
                                          c == 0 ? expectedY : y, length);
                        if (c == 0)
                            continue;
                        SCOPED_TRACE ("A " + juce::String (modesA) + " modes, B " + juce::String (modesB) + ", clone "
                                      + juce::String ((int) c) + ", run " + juce::String (run) + ", kind "
                                      + juce::String (kind) + ", " + juce::String (length) + " samples");
                        ASSERT_TRUE (sameBits (signal, expectedSignal, length));
                        ASSERT_TRUE (sameBits (y, expectedY, length));
                        for (const auto* bodies : { &as, &bs })
                        {
                            ASSERT_TRUE (sameBits ((*bodies)[c].stateRe, (*bodies)[0].stateRe, EngineBody::maxModes));
                            ASSERT_TRUE (sameBits ((*bodies)[c].stateIm, (*bodies)[0].stateIm, EngineBody::maxModes));
                        }
                    }
                }
            }
        }
    }
}

TEST (ModeKernels, EveryClonePairsBodiesAsItWouldStepEachAlone)
{
    const auto clones = clonesHere();
    const juce::ScopedNoDenormals noDenormals;
    juce::Random random (17);
    float impulseX[64], driveX[64], impulseY[64], driveY[64];
    for (int n = 0; n < 64; ++n)
    {
        impulseX[n] = n % 7 == 0 ? random.nextFloat() : 0.0f;
        driveX[n] = random.nextFloat() * 0.2f - 0.1f;
        impulseY[n] = n % 5 == 0 ? random.nextFloat() * 0.3f : 0.0f;
        driveY[n] = random.nextFloat() * 0.3f - 0.15f;
    }
    impulseX[3] = -0.0f;
    driveY[4] = -0.0f;
    driveX[9] = 1.0e-40f; // subnormal

    const auto part = randomPart (random, 800.0f, 0.6f, 0.3f);

    // What each body reaches: its impulse and drive, its drive alone, or neither.
    struct Excitation
    {
        const char* name;
        bool impulse, drive;
    };
    const Excitation kinds[] = { { "ring", false, false }, { "drive", false, true }, { "step", true, true } };

    for (int modesX = 1; modesX <= EngineBody::maxModes; ++modesX)
    {
        // y with as many modes as x, with all 32, with fewer, and with none.
        for (const int modesY : { modesX, EngineBody::maxModes, std::max (1, modesX - 9), 0 })
        {
            EngineBody startX, startY;
            startX.set (part, 48000.0, part.f0, 1.0f, 0.5f, 0.3f, 0.2f, 0.1f, modesX, 0.0f, 0.0f);
            startY.set (part, 48000.0, 1.4f * part.f0, 1.0f, 0.6f, 0.4f, 0.0f, 0.0f, modesY, 0.0f, 0.0f);
            float out[64];
            modes::baseline.step (startX, impulseX, driveX, out, 64);
            modes::baseline.step (startY, impulseY, driveY, out, 64);
            startX.stateRe[0] = -0.0f;
            // A silent mode above a quarter of the rate steps to -0 by itself, which an
            // excitation meant for the other body must leave as it is.
            quietTopMode (startX);
            quietTopMode (startY);

            for (const auto* kernels : clones)
            {
                // The expected values: each body alone through the baseline clone.
                EngineBody aloneX = startX, aloneY = startY, pairedX = startX, pairedY = startY;
                int run = 0;
                for (const int length : { 64, 1, 2, 17, 63, 64 })
                {
                    for (const auto& kindX : kinds)
                        for (const auto& kindY : kinds)
                        {
                            const auto alone = [&] (EngineBody& body, const Excitation& kind, const float* impulse,
                                                    const float* drive, float* to)
                            {
                                if (kind.impulse)
                                    modes::baseline.step (body, impulse, drive, to, length);
                                else if (kind.drive)
                                    modes::baseline.drive (body, drive, to, length);
                                else
                                    modes::baseline.ring (body, to, length);
                            };
                            float expectedX[64], expectedY[64], gotX[64], gotY[64];
                            alone (aloneX, kindX, impulseX, driveX, expectedX);
                            alone (aloneY, kindY, impulseY, driveY, expectedY);
                            kernels->paired (pairedX, pairedY, kindX.impulse ? impulseX : nullptr,
                                             kindX.drive ? driveX : nullptr, kindY.impulse ? impulseY : nullptr,
                                             kindY.drive ? driveY : nullptr, gotX, gotY, length);
                            SCOPED_TRACE ("x " + juce::String (modesX) + " modes, " + kindX.name + "; y "
                                          + juce::String (modesY) + " modes, " + kindY.name + "; run "
                                          + juce::String (run++) + ", " + juce::String (length) + " samples");
                            ASSERT_TRUE (sameBits (gotX, expectedX, length));
                            ASSERT_TRUE (sameBits (gotY, expectedY, length));
                            for (const auto& [got, expected] : { std::pair { &pairedX, &aloneX }, std::pair { &pairedY, &aloneY } })
                            {
                                ASSERT_TRUE (sameBits (got->stateRe, expected->stateRe, EngineBody::maxModes));
                                ASSERT_TRUE (sameBits (got->stateIm, expected->stateIm, EngineBody::maxModes));
                            }
                        }
                }
            }
        }
    }
}

namespace
{
    // Bodies of the given mode counts, two by two, through a kernel that steps the pairs
    // at once (step), against each body alone through the baseline clone, for the kinds
    // of excitation that each combination (from kindsOf) gives them.
    template <int bodies, typename Step, typename KindsOf>
    void checkPairsAgainstAlone (const int (&modeCounts)[bodies], int combinations, KindsOf&& kindsOf, Step&& step)
    {
        const auto clones = clonesHere();
        const juce::ScopedNoDenormals noDenormals;
        juce::Random random (23);
        float impulse[bodies][64], drive[bodies][64];
        for (int b = 0; b < bodies; ++b)
            for (int n = 0; n < 64; ++n)
            {
                impulse[b][n] = n % (5 + b) == 0 ? random.nextFloat() * 0.4f : 0.0f;
                drive[b][n] = random.nextFloat() * 0.2f - 0.1f;
            }
        impulse[2][6] = -0.0f;
        drive[1][3] = -0.0f;
        drive[3][8] = 1.0e-40f; // subnormal

        const auto part = randomPart (random, 600.0f, 0.65f, 0.3f);
        EngineBody start[bodies];
        for (int b = 0; b < bodies; ++b)
        {
            start[b].set (part, 48000.0, part.f0 * (1.0f + 0.2f * (float) b), 1.0f, 0.5f, 0.3f, 0.1f * (float) (b % 4), 0.0f,
                          modeCounts[b], 0.0f, 0.0f);
            float out[64];
            modes::baseline.step (start[b], impulse[b], drive[b], out, 64);
        }
        start[1].stateIm[0] = -0.0f;

        juce::String counts;
        for (const int count : modeCounts)
            counts << " " << count;
        for (const auto* kernels : clones)
        {
            EngineBody alone[bodies], together[bodies];
            std::copy (std::begin (start), std::end (start), alone);
            std::copy (std::begin (start), std::end (start), together);
            constexpr int lengths[] = { 64, 1, 35, 2 }; // 35: four samples at a time, then three alone
            for (int combination = 0; combination < combinations; ++combination)
            {
                const int length = lengths[combination % 4];
                float expected[bodies][64], got[bodies][64];
                modes::BodyRun runs[bodies];
                for (int b = 0; b < bodies; ++b)
                {
                    // 0 rings on, 1 is driven, 2 is struck and driven.
                    const int kind = kindsOf (combination, b);
                    if (kind == 2)
                        modes::baseline.step (alone[b], impulse[b], drive[b], expected[b], length);
                    else if (kind == 1)
                        modes::baseline.drive (alone[b], drive[b], expected[b], length);
                    else
                        modes::baseline.ring (alone[b], expected[b], length);
                    runs[b] = { &together[b], kind == 2 ? impulse[b] : nullptr, kind >= 1 ? drive[b] : nullptr, got[b] };
                }
                step (*kernels, runs, length);
                SCOPED_TRACE ("modes" + counts + ", combination " + juce::String (combination) + ", "
                              + juce::String (length) + " samples");
                for (int b = 0; b < bodies; ++b)
                {
                    ASSERT_TRUE (sameBits (got[b], expected[b], length)) << "body " << b;
                    ASSERT_TRUE (sameBits (together[b].stateRe, alone[b].stateRe, EngineBody::maxModes)) << "body " << b;
                    ASSERT_TRUE (sameBits (together[b].stateIm, alone[b].stateIm, EngineBody::maxModes)) << "body " << b;
                }
            }
        }
    }
} // namespace

TEST (ModeKernels, EveryCloneStepsTwoPairsAsItWouldStepEachBodyAlone)
{
    // Four bodies of these mode counts: up to three groups each pair goes through one
    // loop with the other, with four or an empty body in turn. Every combination of
    // the four bodies' kinds of excitation.
    const int counts[][4] = { { 8, 8, 8, 8 },     { 5, 1, 8, 2 },   { 16, 9, 12, 16 },  { 9, 16, 1, 16 },
                              { 17, 9, 24, 20 }, { 1, 23, 16, 3 }, { 24, 24, 24, 24 }, { 32, 24, 20, 20 },
                              { 24, 0, 12, 24 } };
    const auto everyKind = [] (int combination, int body)
    {
        for (int b = 0; b < body; ++b)
            combination /= 3;
        return combination % 3;
    };
    for (const auto& modeCounts : counts)
        checkPairsAgainstAlone (modeCounts, 81, everyKind,
                                [] (const modes::Kernels& kernels, const modes::BodyRun (&runs)[4], int length)
        {
            const modes::BodyRun first[2] = { runs[0], runs[1] }, second[2] = { runs[2], runs[3] };
            kernels.twoPairs (first, second, length);
        });
}

TEST (ModeKernels, EveryCloneStepsFourPairsAsItWouldStepEachBodyAlone)
{
    // Eight bodies: all of one group, which go through one loop together, of one group
    // and fewer modes, and with a body of more groups or none, which go two pairs at a
    // time. The same kind for all eight first, then each body's kind at random.
    const int counts[][8] = { { 8, 8, 8, 8, 8, 8, 8, 8 },   { 5, 1, 8, 2, 7, 8, 3, 6 }, { 8, 8, 8, 8, 8, 8, 8, 16 },
                              { 8, 8, 8, 0, 8, 8, 8, 8 },   { 16, 16, 12, 9, 24, 24, 32, 1 } };
    juce::Random random (31);
    int kinds[64][8];
    for (int c = 0; c < 64; ++c)
        for (int b = 0; b < 8; ++b)
            kinds[c][b] = c < 3 ? c : random.nextInt (3);
    const auto kindOf = [&kinds] (int combination, int body) { return kinds[combination][body]; };
    for (const auto& modeCounts : counts)
        checkPairsAgainstAlone (modeCounts, 64, kindOf,
                                [] (const modes::Kernels& kernels, const modes::BodyRun (&runs)[8], int length)
        {
            modes::BodyRun pairs[4][2];
            for (int p = 0; p < 4; ++p)
                pairs[p][0] = runs[2 * p], pairs[p][1] = runs[2 * p + 1];
            kernels.fourPairs (pairs, length);
        });
}
