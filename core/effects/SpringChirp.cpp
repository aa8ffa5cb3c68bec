#include "core/effects/SpringChirp.h"

#include "core/dsp/Clones.h"
#include "core/dsp/DspUtil.h"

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
    // do, so every layout keeps the same states.
    __attribute__ ((always_inline)) inline float flushed (float v) noexcept
    {
        return std::abs (v) >= dsp::tiny ? v : 0.0f;
    }

    __attribute__ ((always_inline)) inline __m128 flushed (__m128 v) noexcept
    {
        const __m128 magnitude = _mm_and_ps (v, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
        return _mm_and_ps (v, _mm_cmpge_ps (magnitude, _mm_set1_ps (dsp::tiny)));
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

    // Four vectors of four lanes: lane l of vector q runs stage 4q + l. Each lane takes
    // what the lane below gave one step earlier (a stage's last output is its state y),
    // lane 0 of the first vector the chunk's next sample.
    __attribute__ ((always_inline)) inline void runFours (float* xs, float* ys, float* signal, int n) noexcept
    {
        constexpr int vectors = stages / 4;
        static_assert (stages % 4 == 0);
        const __m128 a = _mm_set1_ps (coefficient);

        __m128 x[vectors], y[vectors];
        for (int q = 0; q < vectors; ++q)
        {
            x[q] = _mm_loadu_ps (xs + 4 * q);
            y[q] = _mm_loadu_ps (ys + 4 * q);
        }

        const auto step = [&] (int t, bool everyStage)
        {
            __m128 in[vectors];
            in[0] = _mm_or_ps (_mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (y[0]), 4)), _mm_set_ss (t < n ? signal[t] : 0.0f));
            for (int q = 1; q < vectors; ++q)
                in[q] = _mm_or_ps (_mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (y[q]), 4)),
                                   _mm_castsi128_ps (_mm_srli_si128 (_mm_castps_si128 (y[q - 1]), 12)));

            const __m128i first = _mm_set1_epi32 (std::max (0, t - n + 1) - 1);
            const __m128i last = _mm_set1_epi32 (std::min (lag, t) + 1);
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
                    const __m128i stage = _mm_set_epi32 (4 * q + 3, 4 * q + 2, 4 * q + 1, 4 * q);
                    const __m128 active = _mm_castsi128_ps (_mm_and_si128 (_mm_cmpgt_epi32 (stage, first), _mm_cmplt_epi32 (stage, last)));
                    x[q] = _mm_or_ps (_mm_and_ps (active, in[q]), _mm_andnot_ps (active, x[q]));
                    y[q] = _mm_or_ps (_mm_and_ps (active, out), _mm_andnot_ps (active, y[q]));
                }
            }
            if (t >= lag)
                signal[t - lag] = _mm_cvtss_f32 (_mm_shuffle_ps (y[vectors - 1], y[vectors - 1], 0xff));
        };

        int t = 0;
        for (; t < std::min (lag, n + lag); ++t)
            step (t, false);
        for (; t < n; ++t)
            step (t, true);
        for (; t < n + lag; ++t)
            step (t, false);

        for (int q = 0; q < vectors; ++q)
        {
            _mm_storeu_ps (xs + 4 * q, flushed (x[q]));
            _mm_storeu_ps (ys + 4 * q, flushed (y[q]));
        }
    }

    void byFoursBaseline (float* x, float* y, float* signal, int n) noexcept { runByFours (x, y, signal, n); }
    void wavefrontBaseline (float* x, float* y, float* signal, int n) noexcept { runFours (x, y, signal, n); }

    // Four vectors of four lanes wait on 28 shuffles, multiplies and sums a step, more
    // than the chain's own latency, so at 32 samples and up the wavefront still wins.
    void allpassesBaseline (float* x, float* y, float* signal, int n) noexcept
    {
        if (n < 32)
            runByFours (x, y, signal, n);
        else
            runFours (x, y, signal, n);
    }

    __attribute__ ((target ("avx2"))) void byFoursAvx2 (float* x, float* y, float* signal, int n) noexcept
    {
        runByFours (x, y, signal, n);
    }

    __attribute__ ((target ("avx2"))) void wavefrontAvx2 (float* x, float* y, float* signal, int n) noexcept
    {
        runFours (x, y, signal, n);
    }

    __attribute__ ((target ("avx2"))) void allpassesAvx2 (float* x, float* y, float* signal, int n) noexcept
    {
        if (n < 32)
            runByFours (x, y, signal, n);
        else
            runFours (x, y, signal, n);
    }

    // All 16 stages in one vector, lane s stage s. A step's input is the last step's
    // outputs moved up a lane with the chunk's next sample in lane 0 (one align), so the
    // chain from step to step is that align, a multiply, a sum and a difference; the
    // other multiply, the output's extraction and the sample's broadcast stand aside.
    // The steps where some stages have no sample merge only the stages that do, on the
    // last operation, so they cost no more than the rest.
    template <bool everyStage>
    __attribute__ ((target ("avx512f"), always_inline)) inline void stepSixteen (__m512& x, __m512& y, float* signal, int n, int t) noexcept
    {
        const __m512 a = _mm512_set1_ps (coefficient);
        const __m512 sample = _mm512_set1_ps (everyStage || t < n ? signal[t] : 0.0f);
        // The zero-masked form only because GCC 12 warns of the plain one's undefined source.
        const __m512 in = _mm512_castsi512_ps (_mm512_maskz_alignr_epi32 ((__mmask16) 0xffff, _mm512_castps_si512 (y),
                                                                          _mm512_castps_si512 (sample), 15));
        const __m512 sum = _mm512_add_ps (_mm512_mul_ps (a, in), x);
        const __m512 back = _mm512_mul_ps (a, y);
        if constexpr (everyStage)
        {
            x = in;
            y = _mm512_sub_ps (sum, back);
        }
        else
        {
            // Stages t - n + 1 to t hold a sample of the chunk.
            const unsigned below = t >= lag ? 0xffffu : (2u << t) - 1u;
            const unsigned from = (unsigned) std::max (0, t - n + 1);
            const __mmask16 active = (__mmask16) (below & ~((1u << from) - 1u));
            x = _mm512_mask_mov_ps (x, active, in);
            y = _mm512_mask_sub_ps (y, active, sum, back);
        }
        if (t >= lag)
            signal[t - lag] = y[stages - 1];
    }

    __attribute__ ((target ("avx512f"), always_inline)) inline __m512 flushedSixteen (__m512 v) noexcept
    {
        const __m512 magnitude = _mm512_castsi512_ps (_mm512_and_si512 (_mm512_castps_si512 (v), _mm512_set1_epi32 (0x7fffffff)));
        return _mm512_maskz_mov_ps (_mm512_cmp_ps_mask (magnitude, _mm512_set1_ps (dsp::tiny), _CMP_GE_OQ), v);
    }

    __attribute__ ((target ("avx512f"), always_inline)) inline void runSixteen (float* xs, float* ys, float* signal, int n) noexcept
    {
        __m512 x = _mm512_loadu_ps (xs), y = _mm512_loadu_ps (ys);
        int t = 0;
        for (; t < std::min (lag, n + lag); ++t)
            stepSixteen<false> (x, y, signal, n, t);
        for (; t < n; ++t)
            stepSixteen<true> (x, y, signal, n, t);
        for (; t < n + lag; ++t)
            stepSixteen<false> (x, y, signal, n, t);
        _mm512_storeu_ps (xs, flushedSixteen (x));
        _mm512_storeu_ps (ys, flushedSixteen (y));
    }

    __attribute__ ((target ("avx512f"))) void byFoursAvx512 (float* x, float* y, float* signal, int n) noexcept
    {
        runByFours (x, y, signal, n);
    }

    __attribute__ ((target ("avx512f"))) void wavefrontAvx512 (float* x, float* y, float* signal, int n) noexcept
    {
        runSixteen (x, y, signal, n);
    }

    __attribute__ ((target ("avx512f"))) void allpassesAvx512 (float* x, float* y, float* signal, int n) noexcept
    {
        runSixteen (x, y, signal, n);
    }
} // namespace

const Kernels baseline { allpassesBaseline, wavefrontBaseline, byFoursBaseline };
const Kernels avx2 { allpassesAvx2, wavefrontAvx2, byFoursAvx2 };
const Kernels avx512 { allpassesAvx512, wavefrontAvx512, byFoursAvx512 };

const Kernels& chosen() noexcept
{
    return dsp::byClone (baseline, avx2, avx512);
}

} // namespace vesk::chirp
