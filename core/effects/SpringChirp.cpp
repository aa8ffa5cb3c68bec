#include "core/effects/SpringChirp.h"

#include "core/dsp/Clones.h"
#include "core/dsp/DspUtil.h"
#include "core/dsp/Vectors.h"

#include <algorithm>
#include <cmath>

#include <immintrin.h>

namespace vesk::chirp
{
namespace
{
    constexpr float coefficient = 0.55f;
    constexpr int lag = stages - 1; // steps from a sample's first stage to its last

    // Below dsp::tiny in magnitude, or not a number, becomes 0: as the vector flushes
    // (dsp::simd::flushed) do, so every layout keeps the same states.
    __attribute__ ((always_inline)) inline float flushed (float v) noexcept
    {
        return std::abs (v) >= dsp::tiny ? v : 0.0f;
    }

    __attribute__ ((always_inline)) inline __m128 flushed (__m128 v) noexcept
    {
        return (__m128) dsp::simd::flushed ((dsp::simd::Four) v);
    }

    __attribute__ ((always_inline)) inline void runByFours (float* xs, float* ys, float* signal, int n) noexcept
    {
        constexpr int perPass = 4;
        static_assert (stages % perPass == 0);
        const float a = coefficient;

        for (int first = 0; first < stages; first += perPass)
        {
            float x0 = xs[first], x1 = xs[first + 1], x2 = xs[first + 2], x3 = xs[first + 3];
            float y0 = ys[first], y1 = ys[first + 1], y2 = ys[first + 2], y3 = ys[first + 3];
            for (int i = 0; i < n; ++i)
            {
                const float in = signal[i];
                const float out0 = (a * in + x0) - a * y0;
                const float out1 = (a * out0 + x1) - a * y1;
                const float out2 = (a * out1 + x2) - a * y2;
                const float out3 = (a * out2 + x3) - a * y3;
                x0 = in;
                x1 = out0;
                x2 = out1;
                x3 = out2;
                y0 = out0;
                y1 = out1;
                y2 = out2;
                y3 = out3;
                signal[i] = out3;
            }
            xs[first] = flushed (x0);
            xs[first + 1] = flushed (x1);
            xs[first + 2] = flushed (x2);
            xs[first + 3] = flushed (x3);
            ys[first] = flushed (y0);
            ys[first + 1] = flushed (y1);
            ys[first + 2] = flushed (y2);
            ys[first + 3] = flushed (y3);
        }
    }

    // Which stages hold a sample of the chunk at step t of a wavefront where stage s runs
    // sample t - skew * s: bit s set for 0 <= t - skew * s < n.
    template <int skew>
    __attribute__ ((always_inline)) inline unsigned activeStages (int n, int t) noexcept
    {
        const int top = std::min (lag, t / skew);
        const int bottom = t - n + 1 <= 0 ? 0 : (t - n + skew) / skew;
        return ((2u << top) - 1u) & ~((1u << std::min (bottom, stages)) - 1u) & 0xffffu;
    }

    // The wavefronts run stage s on sample t - skew * s at step t. A stage's input is
    // the output the stage below gave `skew` steps back, moved up a lane, the first
    // stage's the chunk's sample t; its states stay in its lane. One sample between
    // stages (skew 1) takes n + 15 steps, each waiting on the one before through the
    // move, a multiply, a sum and a difference. Two (skew 2) take n + 30 steps, but the
    // input then comes from two steps back, so a step waits only on the stage's own
    // recurrence, a multiply and a difference, and the rest stands aside.
    //
    // Four vectors of four lanes: lane l of vector q runs stage 4q + l.
    template <int skew>
    __attribute__ ((always_inline)) inline void runFours (float* xs, float* ys, float* signal, int n) noexcept
    {
        constexpr int vectors = stages / 4;
        static_assert (stages % 4 == 0);
        constexpr int outputLag = skew * lag;
        const __m128 a = _mm_set1_ps (coefficient);

        __m128 x[vectors], y[vectors], older[vectors];
        for (int q = 0; q < vectors; ++q)
        {
            x[q] = _mm_loadu_ps (xs + 4 * q);
            y[q] = _mm_loadu_ps (ys + 4 * q);
            older[q] = y[q];
        }

        const auto step = [&] (int t, bool everyStage)
        {
            const __m128* const source = skew == 1 ? y : older;
            __m128 in[vectors];
            in[0] = _mm_or_ps (_mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (source[0]), 4)), _mm_set_ss (t < n ? signal[t] : 0.0f));
            for (int q = 1; q < vectors; ++q)
                in[q] = _mm_or_ps (_mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (source[q]), 4)),
                                   _mm_castsi128_ps (_mm_srli_si128 (_mm_castps_si128 (source[q - 1]), 12)));
            if constexpr (skew == 2)
                for (int q = 0; q < vectors; ++q)
                    older[q] = y[q];

            const __m128i afterLast = _mm_set1_epi32 (t - n);
            const __m128i upTo = _mm_set1_epi32 (t + 1);
            for (int q = 0; q < vectors; ++q)
            {
                const __m128 out = _mm_sub_ps (_mm_add_ps (_mm_mul_ps (a, in[q]), x[q]), _mm_mul_ps (a, y[q]));
                if (everyStage)
                {
                    x[q] = in[q];
                    y[q] = out;
                }
                else
                {
                    const __m128i sample = _mm_set_epi32 (skew * (4 * q + 3), skew * (4 * q + 2), skew * (4 * q + 1), skew * 4 * q);
                    const __m128 active = _mm_castsi128_ps (_mm_and_si128 (_mm_cmpgt_epi32 (sample, afterLast), _mm_cmplt_epi32 (sample, upTo)));
                    x[q] = _mm_or_ps (_mm_and_ps (active, in[q]), _mm_andnot_ps (active, x[q]));
                    y[q] = _mm_or_ps (_mm_and_ps (active, out), _mm_andnot_ps (active, y[q]));
                }
            }
            if (t >= outputLag)
                signal[t - outputLag] = _mm_cvtss_f32 (_mm_shuffle_ps (y[vectors - 1], y[vectors - 1], 0xff));
        };

        int t = 0;
        for (; t < std::min (outputLag, n + outputLag); ++t)
            step (t, false);
        for (; t < n; ++t)
            step (t, true);
        for (; t < n + outputLag; ++t)
            step (t, false);

        for (int q = 0; q < vectors; ++q)
        {
            _mm_storeu_ps (xs + 4 * q, flushed (x[q]));
            _mm_storeu_ps (ys + 4 * q, flushed (y[q]));
        }
    }

    void byFoursBaseline (float* x, float* y, float* signal, int n) noexcept { runByFours (x, y, signal, n); }
    void wavefrontBaseline (float* x, float* y, float* signal, int n) noexcept { runFours<1> (x, y, signal, n); }
    void skewedBaseline (float* x, float* y, float* signal, int n) noexcept { runFours<2> (x, y, signal, n); }

    // Four vectors a step are more work than the chain waits for, and more again with two
    // samples between stages; the wavefront wins only where its fill and drain are a small
    // part of the chunk.
    void allpassesBaseline (float* x, float* y, float* signal, int n) noexcept
    {
        if (n < 32)
            runByFours (x, y, signal, n);
        else
            runFours<1> (x, y, signal, n);
    }

    // Two vectors of eight lanes: lane l of vector q runs stage 8q + l.
    __attribute__ ((target ("avx2"), always_inline)) inline __m256 flushedEight (__m256 v) noexcept
    {
        auto lanes = (dsp::simd::Eight) v;
        dsp::simd::flushLanes (lanes);
        return (__m256) lanes;
    }

    struct Eights
    {
        __m256 x[2], y[2], older[2];
    };

    template <int skew, bool everyStage>
    __attribute__ ((target ("avx2"), always_inline)) inline void stepEights (Eights& v, float* signal, int n, int t) noexcept
    {
        constexpr int outputLag = skew * lag;
        const __m256 a = _mm256_set1_ps (coefficient);
        const __m256i upALane = _mm256_setr_epi32 (7, 0, 1, 2, 3, 4, 5, 6);
        const __m256 moved0 = _mm256_permutevar8x32_ps (skew == 1 ? v.y[0] : v.older[0], upALane);
        const __m256 moved1 = _mm256_permutevar8x32_ps (skew == 1 ? v.y[1] : v.older[1], upALane);
        const __m256 in[2] = { _mm256_blend_ps (moved0, _mm256_set1_ps (everyStage || t < n ? signal[t] : 0.0f), 1),
                               _mm256_blend_ps (moved1, moved0, 1) };
        if constexpr (skew == 2)
        {
            v.older[0] = v.y[0];
            v.older[1] = v.y[1];
        }
        for (int q = 0; q < 2; ++q)
        {
            const __m256 out = _mm256_sub_ps (_mm256_add_ps (_mm256_mul_ps (a, in[q]), v.x[q]), _mm256_mul_ps (a, v.y[q]));
            if constexpr (everyStage)
            {
                v.x[q] = in[q];
                v.y[q] = out;
            }
            else
            {
                const __m256i sample = _mm256_setr_epi32 (skew * 8 * q, skew * (8 * q + 1), skew * (8 * q + 2), skew * (8 * q + 3),
                                                          skew * (8 * q + 4), skew * (8 * q + 5), skew * (8 * q + 6), skew * (8 * q + 7));
                const __m256i afterLast = _mm256_set1_epi32 (t - n);
                const __m256i upTo = _mm256_set1_epi32 (t + 1);
                const __m256 active = _mm256_castsi256_ps (_mm256_and_si256 (_mm256_cmpgt_epi32 (sample, afterLast), _mm256_cmpgt_epi32 (upTo, sample)));
                v.x[q] = _mm256_blendv_ps (v.x[q], in[q], active);
                v.y[q] = _mm256_blendv_ps (v.y[q], out, active);
            }
        }
        if (t >= outputLag)
            signal[t - outputLag] = v.y[1][7];
    }

    template <int skew>
    __attribute__ ((target ("avx2"), always_inline)) inline void runEights (float* xs, float* ys, float* signal, int n) noexcept
    {
        constexpr int outputLag = skew * lag;
        Eights v;
        for (int q = 0; q < 2; ++q)
        {
            v.x[q] = _mm256_loadu_ps (xs + 8 * q);
            v.y[q] = _mm256_loadu_ps (ys + 8 * q);
            v.older[q] = v.y[q];
        }
        int t = 0;
        for (; t < std::min (outputLag, n + outputLag); ++t)
            stepEights<skew, false> (v, signal, n, t);
        for (; t < n; ++t)
            stepEights<skew, true> (v, signal, n, t);
        for (; t < n + outputLag; ++t)
            stepEights<skew, false> (v, signal, n, t);
        for (int q = 0; q < 2; ++q)
        {
            _mm256_storeu_ps (xs + 8 * q, flushedEight (v.x[q]));
            _mm256_storeu_ps (ys + 8 * q, flushedEight (v.y[q]));
        }
    }

    __attribute__ ((target ("avx2"))) void byFoursAvx2 (float* x, float* y, float* signal, int n) noexcept
    {
        runByFours (x, y, signal, n);
    }

    __attribute__ ((target ("avx2"))) void wavefrontAvx2 (float* x, float* y, float* signal, int n) noexcept
    {
        runEights<1> (x, y, signal, n);
    }

    __attribute__ ((target ("avx2"))) void skewedAvx2 (float* x, float* y, float* signal, int n) noexcept
    {
        runEights<2> (x, y, signal, n);
    }

    // Measured: four at a time below 20 samples, one sample between stages below 40, two
    // from there, where the 15 more steps cost less than the shorter chain saves.
    __attribute__ ((target ("avx2"))) void allpassesAvx2 (float* x, float* y, float* signal, int n) noexcept
    {
        if (n < 20)
            runByFours (x, y, signal, n);
        else if (n < 40)
            runEights<1> (x, y, signal, n);
        else
            runEights<2> (x, y, signal, n);
    }

    // One vector of 16 lanes, lane s stage s; the move up a lane is one align. The steps
    // where some stages have no sample merge only the stages that do, on the last
    // operation, so they cost no more than the rest.
    __attribute__ ((target ("avx512f"), always_inline)) inline __m512 flushedSixteen (__m512 v) noexcept
    {
        auto lanes = (dsp::simd::Sixteen) v;
        dsp::simd::flushLanes (lanes);
        return (__m512) lanes;
    }

    template <int skew, bool everyStage>
    __attribute__ ((target ("avx512f"), always_inline)) inline void stepSixteen (__m512& x, __m512& y, __m512& older, float* signal,
                                                                                int n, int t) noexcept
    {
        constexpr int outputLag = skew * lag;
        const __m512 a = _mm512_set1_ps (coefficient);
        const __m512 sample = _mm512_set1_ps (everyStage || t < n ? signal[t] : 0.0f);
        // The zero-masked form only because GCC 12 warns of the plain one's undefined source.
        const __m512 in = _mm512_castsi512_ps (_mm512_maskz_alignr_epi32 ((__mmask16) 0xffff, _mm512_castps_si512 (skew == 1 ? y : older),
                                                                          _mm512_castps_si512 (sample), 15));
        if constexpr (skew == 2)
            older = y;
        const __m512 sum = _mm512_add_ps (_mm512_mul_ps (a, in), x);
        const __m512 back = _mm512_mul_ps (a, y);
        if constexpr (everyStage)
        {
            x = in;
            y = _mm512_sub_ps (sum, back);
        }
        else
        {
            const __mmask16 active = (__mmask16) activeStages<skew> (n, t);
            x = _mm512_mask_mov_ps (x, active, in);
            y = _mm512_mask_sub_ps (y, active, sum, back);
        }
        if (t >= outputLag)
            signal[t - outputLag] = y[stages - 1];
    }

    template <int skew>
    __attribute__ ((target ("avx512f"), always_inline)) inline void runSixteen (float* xs, float* ys, float* signal, int n) noexcept
    {
        constexpr int outputLag = skew * lag;
        __m512 x = _mm512_loadu_ps (xs), y = _mm512_loadu_ps (ys);
        __m512 older = y;
        int t = 0;
        for (; t < std::min (outputLag, n + outputLag); ++t)
            stepSixteen<skew, false> (x, y, older, signal, n, t);
        for (; t < n; ++t)
            stepSixteen<skew, true> (x, y, older, signal, n, t);
        for (; t < n + outputLag; ++t)
            stepSixteen<skew, false> (x, y, older, signal, n, t);
        _mm512_storeu_ps (xs, flushedSixteen (x));
        _mm512_storeu_ps (ys, flushedSixteen (y));
    }

    __attribute__ ((target ("avx512f"))) void byFoursAvx512 (float* x, float* y, float* signal, int n) noexcept
    {
        runByFours (x, y, signal, n);
    }

    __attribute__ ((target ("avx512f"))) void wavefrontAvx512 (float* x, float* y, float* signal, int n) noexcept
    {
        runSixteen<1> (x, y, signal, n);
    }

    __attribute__ ((target ("avx512f"))) void skewedAvx512 (float* x, float* y, float* signal, int n) noexcept
    {
        runSixteen<2> (x, y, signal, n);
    }

    // Measured: two samples between stages from 10 samples up (16 included), four at a
    // time below, where a wavefront would be mostly fill and drain.
    __attribute__ ((target ("avx512f"))) void allpassesAvx512 (float* x, float* y, float* signal, int n) noexcept
    {
        if (n < 10)
            runByFours (x, y, signal, n);
        else
            runSixteen<2> (x, y, signal, n);
    }
} // namespace

const Kernels baseline { allpassesBaseline, byFoursBaseline, wavefrontBaseline, skewedBaseline };
const Kernels avx2 { allpassesAvx2, byFoursAvx2, wavefrontAvx2, skewedAvx2 };
const Kernels avx512 { allpassesAvx512, byFoursAvx512, wavefrontAvx512, skewedAvx512 };

const Kernels& chosen() noexcept
{
    return dsp::byClone (baseline, avx2, avx512);
}

} // namespace vesk::chirp
