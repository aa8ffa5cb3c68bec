// The two clones of the mode loops do the same operations in the same order, so a
// body rings the same bit for bit whichever the processor runs: a render made on one
// x86-64 is the render made on any other.
#include "core/dsp/CpuFeatures.h"
#include "core/engine/ModeKernels.h"
#include "core/factory/FactoryParts.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstring>

using namespace vesk::tolvane;

TEST (ModeKernels, BaselineAndAvx2CloneRingAlike)
{
    if (! vesk::dsp::processorHasAvx2())
        GTEST_SKIP() << "this processor has no AVX2";

    juce::Random random (3);
    float impulse[64], drive[64];
    for (int n = 0; n < 64; ++n)
    {
        impulse[n] = n % 9 == 0 ? random.nextFloat() : 0.0f;
        drive[n] = random.nextFloat() * 0.2f - 0.1f;
    }

    for (const int modeCount : { 1, 5, 8, 13, 16, 24, 29, 32 })
    {
        for (const int length : { 64, 17, 1 })
        {
            SCOPED_TRACE (juce::String (modeCount) + " modes, " + juce::String (length) + " samples");
            EngineBody a;
            a.set (makeIdeal (idealPlate, 97.0f), 48000.0, 97.0f, 1.0f, 0.5f, 0.3f, 0.2f, 0.1f, modeCount, 0.0f, 0.0f);
            float out[64];
            modes::baseline.step (a, impulse, drive, out, 64); // a ringing state to start from
            EngineBody b = a;

            float byBaseline[64], byAvx2[64];
            for (int kind = 0; kind < 3; ++kind)
            {
                const modes::Kernels* kernels[] = { &modes::baseline, &modes::avx2 };
                EngineBody* bodies[] = { &a, &b };
                float* outs[] = { byBaseline, byAvx2 };
                for (int k = 0; k < 2; ++k)
                {
                    if (kind == 0)
                        kernels[k]->step (*bodies[k], impulse, drive, outs[k], length);
                    else if (kind == 1)
                        kernels[k]->drive (*bodies[k], drive, outs[k], length);
                    else
                        kernels[k]->ring (*bodies[k], outs[k], length);
                }
                EXPECT_EQ (std::memcmp (byBaseline, byAvx2, sizeof (float) * (size_t) length), 0) << "kind " << kind;
                EXPECT_EQ (std::memcmp (a.stateRe, b.stateRe, sizeof (a.stateRe)), 0) << "kind " << kind;
                EXPECT_EQ (std::memcmp (a.stateIm, b.stateIm, sizeof (a.stateIm)), 0) << "kind " << kind;
            }
        }
    }
}
