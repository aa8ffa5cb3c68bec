// The mode loops alone, as the peer of everything else the engine spends its time on:
// the 34 bodies of the worst case (17 voices, bodies A and B, 32 modes each) stepped
// over 64-sample blocks as the voices step them once their strike is over (body A
// rings on by itself, body B is driven by the wire), nothing else. Measured with the
// kernels the engine chooses and with each clone by name, so that the baseline
// (SSE2) clone can be compared with the AVX2 one on the same machine in one run.
#include "core/dsp/CpuFeatures.h"
#include "core/engine/ModeKernels.h"
#include "tests/support/EngineScenes.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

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
        Bodies()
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
            }
            juce::Random random (7);
            for (auto& d : drive)
                d = (random.nextFloat() * 2.0f - 1.0f) * 0.1f;
        }

        void run (const modes::Kernels& kernels) noexcept
        {
            for (int v = 0; v < Engine::numVoices; ++v)
            {
                kernels.ring (bodyA[v], signal, block);
                kernels.drive (bodyB[v], drive, y, block);
                benchmark::DoNotOptimize (signal);
                benchmark::DoNotOptimize (y);
            }
        }

        EngineBody bodyA[Engine::numVoices], bodyB[Engine::numVoices];
        alignas (64) float drive[block] {};
        alignas (64) float signal[block] {}, y[block] {};
    };

    void kernel (benchmark::State& state, const modes::Kernels* kernels)
    {
        if (kernels == &modes::avx2 && ! vesk::dsp::processorHasAvx2())
        {
            state.SkipWithError ("this processor has no AVX2");
            return;
        }
        const juce::ScopedNoDenormals noDenormals;
        auto bodies = std::make_unique<Bodies>();
        const auto& chosen = kernels != nullptr ? *kernels : modes::chosen();
        for (auto _ : state)
            bodies->run (chosen);
        // Per stereo sample of output, as the engine benchmark counts.
        state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * block,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
} // namespace

BENCHMARK_CAPTURE (kernel, chosen, nullptr);
BENCHMARK_CAPTURE (kernel, baseline, &modes::baseline);
BENCHMARK_CAPTURE (kernel, avx2, &modes::avx2);
