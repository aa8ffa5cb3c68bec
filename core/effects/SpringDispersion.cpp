#include "core/effects/SpringDispersion.h"

#include "core/dsp/CpuFeatures.h"
#include "core/dsp/DspUtil.h"
#include "core/dsp/Vectors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace vesk::spring
{
namespace
{
    constexpr float coefficient = 0.6f;
    constexpr int springs = Dispersion::springs;
    constexpr int fused = Dispersion::fusedStages;
    constexpr int chunkStart = Dispersion::chunkStart;

    using dsp::simd::broadcast;
    using dsp::simd::Eight;
    using dsp::simd::Four;
    using dsp::simd::FourBits;
    using dsp::simd::load;
    using dsp::simd::store;

    // Each lane below dsp::tiny in magnitude becomes 0.
    __attribute__ ((always_inline)) inline Four flushed (Four v) noexcept
    {
        const auto bits = (FourBits) v;
        const auto magnitude = (Four) (bits & FourBits { 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff });
        const FourBits keep = magnitude >= Four { dsp::tiny, dsp::tiny, dsp::tiny, dsp::tiny };
        return (Four) (bits & keep);
    }

    // One vector of samples (one or two, four springs each) through a pass's stages,
    // written as 0.6 (y[n - D] - x[n]) + x[n - D] with one multiply. `at` is the first
    // sample's place in the signals, `back` D samples.
    template <typename V>
    __attribute__ ((always_inline)) inline void passStep (float* const* signal, int at, int back) noexcept
    {
        V a, x, xBack;
        broadcast (a, coefficient);
        load (x, signal[0] + at);
        load (xBack, signal[0] + at - back);
        for (int j = 1; j <= fused; ++j)
        {
            V yBack;
            load (yBack, signal[j] + at - back);
            const V y = a * (yBack - x) + xBack;
            store (signal[j] + at, y);
            x = y;
            xBack = yBack;
        }
    }

    // A load that spans two recent stores waits until both have left the store buffer,
    // so history goes in with the grouping the pass reads it with, and comes out one
    // sample at a time.
    template <bool pairs>
    __attribute__ ((always_inline)) inline void historyIn (const float* history, float* to, int delay) noexcept
    {
        int r = 0;
        if constexpr (pairs)
            for (; r + 2 <= delay; r += 2)
            {
                Eight v;
                load (v, history + r * springs);
                store (to + r * springs, v);
            }
        for (; r < delay; ++r)
        {
            Four v;
            load (v, history + r * springs);
            store (to + r * springs, v);
        }
    }

    __attribute__ ((always_inline)) inline void historyOut (const float* from, float* history, int delay) noexcept
    {
        for (int r = 0; r < delay; ++r)
        {
            Four v;
            load (v, from + r * springs);
            store (history + r * springs, flushed (v));
        }
    }

    // Two samples share a vector only within a block of D samples from the chunk's
    // start: each block reads the one before it at the same places, so every load of
    // a stage's past meets exactly one earlier store. knownDelay, when not 0, is D
    // known as the code is compiled, so a block's vectors unroll.
    template <bool pairs, int knownDelay>
    __attribute__ ((always_inline)) inline const float* disperseWith (Dispersion& d, int n, int runtimeDelay) noexcept
    {
        const int delay = knownDelay > 0 ? knownDelay : runtimeDelay;
        float* signal[fused + 1];
        for (int j = 0; j <= fused; ++j)
            signal[j] = d.signal[j];
        const int back = delay * springs;

        historyIn<pairs> (d.inputHistory, signal[0] + chunkStart - back, delay);
        for (int first = 0; first < Dispersion::stages; first += fused)
        {
            for (int j = 1; j <= fused; ++j)
                historyIn<pairs> (d.stageHistory[first + j - 1], signal[j] + chunkStart - back, delay);

            if constexpr (pairs)
            {
                int blockStart = 0;
                for (; blockStart + delay <= n; blockStart += delay)
                {
                    int t = 0;
                    for (; t + 2 <= delay; t += 2)
                        passStep<Eight> (signal, chunkStart + (blockStart + t) * springs, back);
                    if (t < delay)
                        passStep<Four> (signal, chunkStart + (blockStart + t) * springs, back);
                }
                int i = blockStart;
                for (; i + 2 <= n; i += 2)
                    passStep<Eight> (signal, chunkStart + i * springs, back);
                if (i < n)
                    passStep<Four> (signal, chunkStart + i * springs, back);
            }
            else
            {
                for (int i = 0; i < n; ++i)
                    passStep<Four> (signal, chunkStart + i * springs, back);
            }

            const int kept = chunkStart + (n - delay) * springs;
            if (first == 0)
                historyOut (signal[0] + kept, d.inputHistory, delay);
            for (int j = 1; j <= fused; ++j)
                historyOut (signal[j] + kept, d.stageHistory[first + j - 1], delay);

            std::swap (signal[0], signal[fused]);
        }
        return signal[0] + chunkStart;
    }

    const float* disperseBaseline (Dispersion& d, int n, int delay) noexcept
    {
        return disperseWith<false, 0> (d, n, delay);
    }

    // At 44.1 and 48 kHz D is 5.
    __attribute__ ((target ("avx2"))) const float* disperseAvx2 (Dispersion& d, int n, int delay) noexcept
    {
        if (delay == 5)
            return disperseWith<true, 5> (d, n, delay);
        return disperseWith<true, 0> (d, n, delay);
    }
} // namespace

void Dispersion::clear() noexcept
{
    std::fill (std::begin (inputHistory), std::end (inputHistory), 0.0f);
    for (auto& stage : stageHistory)
        std::fill (std::begin (stage), std::end (stage), 0.0f);
}

const Kernels baseline { disperseBaseline };
const Kernels avx2 { disperseAvx2 };

const Kernels& chosen() noexcept
{
    static const Kernels& best = dsp::processorHasAvx2() ? avx2 : baseline;
    return best;
}

} // namespace vesk::spring
