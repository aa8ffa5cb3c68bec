// The mode loops alone, as the peer of everything else the engine spends its time on:
// the 34 bodies of the worst case (17 voices, bodies A and B, 32 modes each) stepped
// over 64-sample blocks as the voices step them once their strike is over (body A
// rings on by itself, body B is driven by it through the wire; two voices' bodies side
// by side, four such pairs at a time), nothing else. Measured with the kernels the
// engine chooses and with each clone by name, so that the clones can be compared with
// each other on the same machine in one run; and with every body cut to fewer modes,
// which must never cost more.
#include "core/dsp/Clones.h"
#include "core/engine/ModeKernels.h"
#include "tests/support/EngineScenes.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vesk::tolvane;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int block = Engine::subBlock;

    struct Bodies
    {
        // The worst case's own bodies, as its voices have set them up after half a second.
        explicit Bodies (int modes)
        {
            auto engine = std::make_unique<Engine>();
            engine->prepare (rate, block);
            vesk::test::scenes::WorstCase scene (*engine);
            juce::AudioBuffer<float> buffer (2, block);
            for (int done = 0; done < 24000; done += block)
                engine->process (scene.values.data(), buffer, scene.nextBlock (block), Transport());
            for (int v = 0; v < Engine::numVoices; ++v)
            {
                bodyA[v] = engine->voices[v].bodyA;
                bodyB[v] = engine->voices[v].bodyB;
                leanGain[v] = 3.0f * scene.values[(size_t) padParam (engine->voices[v].pad, slot::wireAmount)];
            }
            for (int v = 0; v < Engine::numVoices; ++v)
            {
                cut (bodyA[v], modes);
                cut (bodyB[v], modes);
            }
        }

        // The body's first `modes` modes alone, the rest silent, as a set with fewer
        // modes leaves it.
        static void cut (EngineBody& body, int modes) noexcept
        {
            for (int i = modes; i < EngineBody::maxModes; ++i)
                body.poleRe[i] = body.poleIm[i] = body.strikeGain[i] = body.driveGain[i] = body.stateRe[i] = body.stateIm[i] = 0.0f;
            body.count = std::min (body.count, modes);
        }

        // Body A rings on, body B follows it through the LEAN wire, as the engine steps
        // them: a voice left over with its A and B at once; the others' bodies two voices
        // side by side, four such pairs at a time, A bodies first.
        void run (const modes::Kernels& kernels) noexcept
        {
            constexpr int paired = Engine::numVoices / 2 * 2;
            for (int v = paired; v < Engine::numVoices; ++v)
                kernels.wired (bodyA[v], bodyB[v], nullptr, nullptr, nullptr, leanGain[v], signal[v], y[v], block);
            // Four pairs of bodies at a time: the A bodies of eight voices, then their B bodies.
            const auto ringing = [&] (int v) { return modes::BodyRun { &bodyA[v], nullptr, nullptr, signal[v] }; };
            const auto driven = [&] (int v)
            {
                for (int n = 0; n < block; ++n)
                    drive[v][n] = leanGain[v] * signal[v][n];
                return modes::BodyRun { &bodyB[v], nullptr, drive[v], y[v] };
            };
            static_assert (paired % 8 == 0);
            for (int v = 0; v < paired; v += 8)
            {
                modes::BodyRun a[4][2], b[4][2];
                for (int p = 0; p < 4; ++p)
                    for (int i = 0; i < 2; ++i)
                        a[p][i] = ringing (v + 2 * p + i);
                kernels.fourPairs (a, block);
                for (int p = 0; p < 4; ++p)
                    for (int i = 0; i < 2; ++i)
                        b[p][i] = driven (v + 2 * p + i);
                kernels.fourPairs (b, block);
            }
            benchmark::DoNotOptimize (signal);
            benchmark::DoNotOptimize (y);
        }

        EngineBody bodyA[Engine::numVoices], bodyB[Engine::numVoices];
        float leanGain[Engine::numVoices] {};
        alignas (64) float signal[Engine::numVoices][block] {}, y[Engine::numVoices][block] {}, drive[Engine::numVoices][block] {};
    };

    // A clone by name, or none for the one the engine uses.
    void run (benchmark::State& state, const vesk::dsp::Clone* clone, int modeCount)
    {
        if (clone != nullptr && ! vesk::dsp::processorRuns (*clone))
        {
            state.SkipWithError ("this processor lacks the clone's instructions");
            return;
        }
        const juce::ScopedNoDenormals noDenormals;
        auto bodies = std::make_unique<Bodies> (modeCount);
        const auto& kernels = clone != nullptr ? modes::of (*clone) : modes::chosen();
        for (auto _ : state)
            bodies->run (kernels);
        // Per stereo sample of output, as the engine benchmark counts.
        state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * block,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void kernel (benchmark::State& state, const vesk::dsp::Clone* clone)
    {
        run (state, clone, EngineBody::maxModes);
    }

    void kernelModes (benchmark::State& state, const vesk::dsp::Clone* clone)
    {
        run (state, clone, (int) state.range (0));
    }

    constexpr vesk::dsp::Clone baseline = vesk::dsp::Clone::baseline, avx2 = vesk::dsp::Clone::avx2,
                               avx512 = vesk::dsp::Clone::avx512;
} // namespace

BENCHMARK_CAPTURE (kernel, chosen, nullptr);
BENCHMARK_CAPTURE (kernel, baseline, &baseline);
BENCHMARK_CAPTURE (kernel, avx2, &avx2);
BENCHMARK_CAPTURE (kernel, avx512, &avx512);
BENCHMARK_CAPTURE (kernelModes, chosen, nullptr)->ArgName ("modes")->DenseRange (8, 32, 4);
BENCHMARK_CAPTURE (kernelModes, baseline, &baseline)->ArgName ("modes")->DenseRange (8, 32, 4);
BENCHMARK_CAPTURE (kernelModes, avx2, &avx2)->ArgName ("modes")->DenseRange (8, 32, 4);
BENCHMARK_CAPTURE (kernelModes, avx512, &avx512)->ArgName ("modes")->DenseRange (8, 32, 4);
