#include "core/effects/SpringDispersion.h"

#include "core/dsp/Clones.h"
#include "core/dsp/DspUtil.h"
#include "core/dsp/Vectors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include <immintrin.h>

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
    using dsp::simd::flushed;
    using dsp::simd::load;
    using dsp::simd::store;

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

    // At 44.1 and 48 kHz D is 5, and with registers of sixteen lanes a block of five
    // samples of a pass's stages stays in registers: four samples in one vector, the
    // fifth in another. A pass then reads its input and writes its output once, where
    // the version in memory stores and reloads every stage's every sample. Four stages
    // a pass measured faster than two, five, eight or sixteen: few enough that nothing
    // spills, many enough that a pass's own work hides its chain.
    constexpr int heldDelay = 5;
    constexpr int heldStages = 4; // per pass
    static_assert (Dispersion::stages % heldStages == 0);

    using dsp::simd::Sixteen;

    // A stage's (or the input's) last block of five samples, kept by their places in a
    // block: places 0 to 3 in one vector, place 4 in another. Sample i of a chunk falls
    // at place (phase + i) mod 5, so a chunk starts where the last one stopped and the
    // registers go to the history whole, with no rotation.
    struct Held
    {
        Sixteen first;
        Four last;
    };

    __attribute__ ((target ("avx512f"), always_inline)) inline void keepHeld (const Held& h, float* history) noexcept
    {
        Sixteen first = h.first;
        dsp::simd::flushLanes (first);
        store (history, first);
        store (history + 16, flushed (h.last));
    }

    // One block's places from..to-1 (of 0 to 5) through the pass's stages; `at` and `to`
    // are where the block's place 0 lies in the signals, the places outside left as
    // they are, unread and unwritten.
    template <bool whole>
    __attribute__ ((target ("avx512f"), always_inline)) inline void heldBlock (Held& x, Held* y, const float* at,
                                                                              float* to, int from, int upTo) noexcept
    {
        Sixteen a16;
        Four a4;
        broadcast (a16, coefficient);
        broadcast (a4, coefficient);

        const int firstEnd = std::min (upTo, 4);
        const __mmask16 valid = whole ? (__mmask16) 0xffff
                                      : (__mmask16) (((1u << (springs * firstEnd)) - 1u) & ~((1u << (springs * from)) - 1u));
        if (whole || valid != 0)
        {
            Sixteen v, back = x.first;
            if constexpr (whole)
            {
                load (v, at);
                x.first = v;
            }
            else
            {
                v = (Sixteen) _mm512_maskz_loadu_ps (valid, at);
                x.first = (Sixteen) _mm512_mask_mov_ps ((__m512) x.first, valid, (__m512) v);
            }
            for (int j = 0; j < heldStages; ++j)
            {
                const Sixteen next = a16 * (y[j].first - v) + back;
                back = y[j].first;
                if constexpr (whole)
                    y[j].first = next;
                else
                    y[j].first = (Sixteen) _mm512_mask_mov_ps ((__m512) y[j].first, valid, (__m512) next);
                v = next;
            }
            if constexpr (whole)
                store (to, v);
            else
                _mm512_mask_storeu_ps (to, valid, (__m512) v);
        }

        if (upTo == heldDelay)
        {
            Four w, wBack = x.last;
            load (w, at + 16);
            x.last = w;
            for (int j = 0; j < heldStages; ++j)
            {
                const Four next = a4 * (y[j].last - w) + wBack;
                wBack = y[j].last;
                y[j].last = next;
                w = next;
            }
            store (to + 16, w);
        }
    }

    __attribute__ ((target ("avx512f"), always_inline)) inline void heldPass (Dispersion& d, const float* in, float* out,
                                                                             int n, int firstStage, const float* inputHistory,
                                                                             float* nextInputHistory, bool firstPass) noexcept
    {
        Held x, y[heldStages];
        load (x.first, inputHistory);
        load (x.last, inputHistory + 16);
        for (int j = 0; j < heldStages; ++j)
        {
            load (y[j].first, d.stageHistory[firstStage + j]);
            load (y[j].last, d.stageHistory[firstStage + j] + 16);
        }
        // The next pass's input is this pass's last stage: its history as it stood
        // before this chunk.
        store (nextInputHistory, y[heldStages - 1].first);
        store (nextInputHistory + 16, y[heldStages - 1].last);

        // Blocks by place: the first may start past place 0, the last end before 4.
        int start = -d.phase; // the chunk's sample at the block's place 0
        if (start < 0)
        {
            heldBlock<false> (x, y, in + start * springs, out + start * springs, -start, std::min (heldDelay, n - start));
            start += heldDelay;
        }
        for (; start + heldDelay <= n; start += heldDelay)
            heldBlock<true> (x, y, in + start * springs, out + start * springs, 0, heldDelay);
        if (start < n)
            heldBlock<false> (x, y, in + start * springs, out + start * springs, 0, n - start);

        if (firstPass)
            keepHeld (x, d.inputHistory);
        for (int j = 0; j < heldStages; ++j)
            keepHeld (y[j], d.stageHistory[firstStage + j]);
    }

    __attribute__ ((target ("avx512f"), always_inline)) inline const float* disperseHeld (Dispersion& d, int n) noexcept
    {
        alignas (64) float feed[2][heldDelay * springs];
        const float* in = d.chunkInput();
        float* out = d.signal[1] + chunkStart;
        for (int first = 0, pass = 0; first < Dispersion::stages; first += heldStages, ++pass)
        {
            heldPass (d, in, out, n, first, pass == 0 ? d.inputHistory : feed[pass & 1], feed[(pass + 1) & 1], pass == 0);
            float* const written = out;
            out = const_cast<float*> (in);
            in = written;
        }
        d.phase = (d.phase + n) % heldDelay;
        return in;
    }

    // The histories oldest first again, as the passes in memory keep them.
    void oldestFirst (Dispersion& d) noexcept
    {
        if (d.phase == 0)
            return;
        const auto rotate = [&d] (float* history)
        {
            float kept[heldDelay * springs];
            for (int r = 0; r < heldDelay; ++r)
                std::memcpy (kept + r * springs, history + ((d.phase + r) % heldDelay) * springs, sizeof (float) * springs);
            std::memcpy (history, kept, sizeof (kept));
        };
        rotate (d.inputHistory);
        for (auto& stage : d.stageHistory)
            rotate (stage);
        d.phase = 0;
    }

    const float* disperseBaseline (Dispersion& d, int n, int delay) noexcept
    {
        oldestFirst (d);
        return disperseWith<false, 0> (d, n, delay);
    }

    // At 44.1 and 48 kHz D is 5.
    __attribute__ ((target ("avx2"))) const float* disperseAvx2 (Dispersion& d, int n, int delay) noexcept
    {
        oldestFirst (d);
        if (delay == 5)
            return disperseWith<true, 5> (d, n, delay);
        return disperseWith<true, 0> (d, n, delay);
    }

    __attribute__ ((target ("avx512f"))) const float* disperseAvx512 (Dispersion& d, int n, int delay) noexcept
    {
        if (delay == heldDelay)
            return disperseHeld (d, n);
        oldestFirst (d);
        return disperseWith<true, 0> (d, n, delay);
    }
} // namespace

void Dispersion::clear() noexcept
{
    std::fill (std::begin (inputHistory), std::end (inputHistory), 0.0f);
    for (auto& stage : stageHistory)
        std::fill (std::begin (stage), std::end (stage), 0.0f);
    phase = 0;
}

const Kernels baseline { disperseBaseline };
const Kernels avx2 { disperseAvx2 };
const Kernels avx512 { disperseAvx512 };

const Kernels& chosen() noexcept
{
    return dsp::byClone (baseline, avx2, avx512);
}

} // namespace vesk::spring
