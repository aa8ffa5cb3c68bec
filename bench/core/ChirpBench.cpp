// SPRING's chirp alone, by clone and layout, over chunk lengths from 1 to 64 (64 as the
// engine's sub-blocks give them, 16 as short host blocks do), so each clone's choice of
// layout per length can be read off. The input is noise that circulates, so no stage
// sits at zero.
#include "core/dsp/CpuFeatures.h"
#include "core/effects/SpringChirp.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

namespace
{
    enum class Layout { chosen, byFours, wavefront, skewed };

    void chirpAllpasses (benchmark::State& state, const vesk::chirp::Kernels* kernels, Layout layout)
    {
        if ((kernels == &vesk::chirp::avx2 && ! vesk::dsp::processorHasAvx2())
            || (kernels == &vesk::chirp::avx512 && ! vesk::dsp::processorHasAvx512()))
        {
            state.SkipWithError ("this processor lacks the clone's instructions");
            return;
        }
        const auto run = layout == Layout::chosen      ? kernels->allpasses
                       : layout == Layout::byFours   ? kernels->byFours
                       : layout == Layout::wavefront ? kernels->wavefront
                                                     : kernels->skewed;
        const int chunk = (int) state.range (0);
        alignas (64) float x[vesk::chirp::stages] {}, y[vesk::chirp::stages] {};
        alignas (64) float signal[vesk::chirp::maxChunk];
        juce::Random random (16);
        for (auto& v : signal)
            v = random.nextFloat() - 0.5f;
        // The chunk's output is the next chunk's input: an allpass chain keeps its level.
        for (auto _ : state)
        {
            run (x, y, signal, chunk);
            benchmark::DoNotOptimize (signal);
        }
        state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * chunk,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void lengths (benchmark::internal::Benchmark* b)
    {
        b->ArgName ("chunk");
        for (const int n : { 1, 2, 4, 6, 8, 10, 12, 14, 16, 20, 24, 28, 32, 48, 64 })
            b->Arg (n);
    }
} // namespace

BENCHMARK_CAPTURE (chirpAllpasses, baseline, &vesk::chirp::baseline, Layout::chosen)->Apply (lengths);
BENCHMARK_CAPTURE (chirpAllpasses, baselineWavefront, &vesk::chirp::baseline, Layout::wavefront)->Apply (lengths);
BENCHMARK_CAPTURE (chirpAllpasses, baselineSkewed, &vesk::chirp::baseline, Layout::skewed)->Apply (lengths);
BENCHMARK_CAPTURE (chirpAllpasses, baselineByFours, &vesk::chirp::baseline, Layout::byFours)->Apply (lengths);
BENCHMARK_CAPTURE (chirpAllpasses, avx2, &vesk::chirp::avx2, Layout::chosen)->Apply (lengths);
BENCHMARK_CAPTURE (chirpAllpasses, avx2Wavefront, &vesk::chirp::avx2, Layout::wavefront)->Apply (lengths);
BENCHMARK_CAPTURE (chirpAllpasses, avx2Skewed, &vesk::chirp::avx2, Layout::skewed)->Apply (lengths);
BENCHMARK_CAPTURE (chirpAllpasses, avx2ByFours, &vesk::chirp::avx2, Layout::byFours)->Apply (lengths);
BENCHMARK_CAPTURE (chirpAllpasses, avx512, &vesk::chirp::avx512, Layout::chosen)->Apply (lengths);
BENCHMARK_CAPTURE (chirpAllpasses, avx512Wavefront, &vesk::chirp::avx512, Layout::wavefront)->Apply (lengths);
BENCHMARK_CAPTURE (chirpAllpasses, avx512Skewed, &vesk::chirp::avx512, Layout::skewed)->Apply (lengths);
BENCHMARK_CAPTURE (chirpAllpasses, avx512ByFours, &vesk::chirp::avx512, Layout::byFours)->Apply (lengths);
