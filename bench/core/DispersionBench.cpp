// The springs' dispersion alone, by clone, at 48 kHz (stage delay 5) over the chunks
// SPRING runs it in: 64 samples as the engine's sub-blocks give them, 16 as short host
// blocks do. The input is noise that circulates, so no stage sits at zero.
#include "core/dsp/CpuFeatures.h"
#include "core/effects/SpringDispersion.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <memory>

namespace
{
    constexpr int stageDelay = 5;

    void dispersion (benchmark::State& state, const vesk::spring::Kernels* kernels)
    {
        if ((kernels == &vesk::spring::avx2 && ! vesk::dsp::processorHasAvx2())
            || (kernels == &vesk::spring::avx512 && ! vesk::dsp::processorHasAvx512()))
        {
            state.SkipWithError ("this processor lacks the clone's instructions");
            return;
        }
        const int chunk = (int) state.range (0);
        auto d = std::make_unique<vesk::spring::Dispersion>();
        d->clear();
        juce::Random random (5);
        float* const input = d->chunkInput();
        for (int i = 0; i < chunk * vesk::spring::Dispersion::springs; ++i)
            input[i] = random.nextFloat() - 0.5f;
        // Each chunk's output goes back in as the next chunk's input: an allpass chain
        // keeps its level, so the signal neither dies nor grows.
        for (auto _ : state)
        {
            const float* output = kernels->disperse (*d, chunk, stageDelay);
            if (output != input)
                std::copy (output, output + chunk * vesk::spring::Dispersion::springs, input);
            benchmark::DoNotOptimize (output);
        }
        state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * chunk,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
} // namespace

BENCHMARK_CAPTURE (dispersion, baseline, &vesk::spring::baseline)->ArgName ("chunk")->Arg (64)->Arg (16);
BENCHMARK_CAPTURE (dispersion, avx2, &vesk::spring::avx2)->ArgName ("chunk")->Arg (64)->Arg (16);
BENCHMARK_CAPTURE (dispersion, avx512, &vesk::spring::avx512)->ArgName ("chunk")->Arg (64)->Arg (16);
