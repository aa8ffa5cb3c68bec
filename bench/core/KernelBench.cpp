// The mode loops alone, as the peer of everything else the engine spends its time on:
// the 34 bodies of the worst case (17 voices, bodies A and B, 32 modes each) stepped
// over 64-sample blocks as the voices step them once their strike is over (body A
// rings on by itself, body B is driven by the wire), nothing else. Measured with the
// kernels the engine chooses and with each clone by name, so that the baseline
// (SSE2) clone can be compared with the AVX2 one on the same machine in one run.
#include "core/dsp/CpuFeatures.h"
#include "core/engine/ModeKernels.h"
#include "core/factory/FactoryParts.h"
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
        Bodies()
        {
            // The worst case's parts, tunings and decays (see EngineScenes.h).
            const char* longRinging[] = { "GLASS BOWL", "OPEN IRON", "RAIL", "LOW WIRE", "STRUCK PIPE", "DARK IRON",
                                          "HIGH IRON", "TAUT WIRE", "GATE", "THIN GLASS", "LID", "SHEET",
                                          "GLASS RIM", "WATER TANK", "ENGINE HOUSING", "PLATFORM" };
            const auto& parts = getFactoryParts();
            for (int v = 0; v < Engine::numVoices; ++v)
            {
                const int pad = v < numPads ? v : 0;
                const Part& a = parts[(size_t) findFactoryPart (longRinging[2 * pad])].part;
                const Part& b = parts[(size_t) findFactoryPart (longRinging[2 * pad + 1])].part;
                const float tune = std::exp2 ((float) pad / 12.0f);
                bodyA[v].set (a, rate, a.f0 * tune, 4.0f, 0.5f, 0.3f, 0.0f, 0.0f, EngineBody::maxModes, 0.0f, 0.0f);
                bodyB[v].set (b, rate, b.f0 * tune, 4.0f, 0.5f, 0.3f, 0.0f, 0.0f, EngineBody::maxModes, 0.0f, 0.0f);
                float impulse[block] {}, quiet[block] {}, out[block];
                impulse[0] = 1.0f;
                bodyA[v].stepBlock (impulse, quiet, out, block);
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
