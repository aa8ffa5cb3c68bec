#pragma once

#include "core/dsp/DspUtil.h"
#include "core/dsp/FourLanes.h"
#include "core/effects/StateVariableFilter.h"

#include <emmintrin.h>
#include <xmmintrin.h>

namespace vesk::spring
{

using dsp::FourLanes;

// Two low-passes in series, side by side in one vector: the first in the low lanes,
// the second in the next lanes a sample behind, one lane for each of `channels`
// (1 or 2) channels. One step's vector operations do the work of both, and a step
// waits on one filter, not on both in turn. Each lane does dsp::Svf's operations in
// its order; the high-pass before them stays a filter of its own, as its output
// takes twice a low-pass's chain of operations and the pair would wait on it.
// `nanFlushes` picks the flush of the states the filters had filter by filter: a NaN
// kept (dsp::flush) or made 0 (FourLanes::flushed).
template <int channels, bool nanFlushes>
struct LowPassPair
{
    static_assert (channels == 1 || channels == 2);

    FourLanes ic1, ic2;
    FourLanes a1, a2, a3; // the coefficients, held in registers across the chunk
    FourLanes out {};     // the last step's outputs

    __attribute__ ((always_inline)) LowPassPair (FourLanes firstIc1, FourLanes firstIc2, FourLanes secondIc1, FourLanes secondIc2,
                                                 const dsp::SvfCoefficients& c) noexcept
        : ic1 (paired (firstIc1, secondIc1)), ic2 (paired (firstIc2, secondIc2)), a1 (inUse (c.a1)), a2 (inUse (c.a2)),
          a3 (inUse (c.a3))
    {
    }

    // The lanes of the first filter (0) or the second (1).
    static FourLanes::Bits filter (int k) noexcept
    {
        FourLanes::Bits lanes {};
        for (int c = 0; c < channels; ++c)
            lanes[k * channels + c] = -1;
        return lanes;
    }

    __attribute__ ((always_inline)) void flushLanes (FourLanes::Bits lanes) noexcept
    {
        const auto flushedWhere = [lanes] (FourLanes x)
        {
            const auto bits = (FourLanes::Bits) x.v;
            const FourLanes magnitude { (FourLanes::Values) (bits & FourLanes::allBits (0x7fffffff)) };
            const FourLanes::Bits small = nanFlushes ? ~(FourLanes::Bits) (magnitude.v >= FourLanes::all (dsp::tiny).v)
                                                     : (FourLanes::Bits) (magnitude.v < FourLanes::all (dsp::tiny).v);
            return FourLanes { (FourLanes::Values) (bits & ~(small & lanes)) };
        };
        ic1 = flushedWhere (ic1);
        ic2 = flushedWhere (ic2);
    }

    // The first filter takes x (its lanes); the second what the first gave a step before.
    __attribute__ ((always_inline)) void step (FourLanes x) noexcept
    {
        FourLanes nextIc1, nextIc2;
        out = stepped (x, nextIc1, nextIc2);
        ic1 = nextIc1;
        ic2 = nextIc2;
    }

    // The same, moving only the given lanes' states.
    __attribute__ ((always_inline)) void step (FourLanes x, FourLanes::Bits active) noexcept
    {
        FourLanes nextIc1, nextIc2;
        out = stepped (x, nextIc1, nextIc2);
        ic1 = FourLanes::select (active, nextIc1, ic1);
        ic2 = FourLanes::select (active, nextIc2, ic2);
    }

    // The second filter's output, channel c.
    float second (int c) const noexcept { return out.v[channels + c]; }

    // Each filter's states in lanes 0 (and 1), as the filters keep them.
    FourLanes firstIc1() const noexcept { return ic1; }
    FourLanes firstIc2() const noexcept { return ic2; }
    FourLanes secondIc1() const noexcept { return shiftedDown (ic1); }
    FourLanes secondIc2() const noexcept { return shiftedDown (ic2); }

private:
    // A coefficient in the lanes the filters use, 0 in the others: their states then
    // stay 0 and never turn subnormal.
    static FourLanes inUse (float coefficient) noexcept
    {
        FourLanes lanes = FourLanes::all (0.0f);
        for (int k = 0; k < 2 * channels; ++k)
            lanes.v[k] = coefficient;
        return lanes;
    }

    static FourLanes paired (FourLanes first, FourLanes second) noexcept
    {
        const __m128 f = (__m128) first.v, s = (__m128) second.v;
        if constexpr (channels == 1)
            return { (FourLanes::Values) _mm_unpacklo_ps (f, s) };
        else
            return { (FourLanes::Values) _mm_movelh_ps (f, s) };
    }

    static FourLanes shiftedDown (FourLanes x) noexcept
    {
        return { (FourLanes::Values) _mm_castsi128_ps (_mm_srli_si128 (_mm_castps_si128 ((__m128) x.v), 4 * channels)) };
    }

    __attribute__ ((always_inline)) FourLanes stepped (FourLanes x, FourLanes& nextIc1, FourLanes& nextIc2) const noexcept
    {
        const __m128 last = (__m128) out.v, fresh = (__m128) x.v;
        FourLanes input;
        if constexpr (channels == 1)
            input.v = (FourLanes::Values) _mm_move_ss (_mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (last), 4)), fresh);
        else
            input.v = (FourLanes::Values) _mm_movelh_ps (fresh, last);
        const FourLanes v3 = input - ic2;
        const FourLanes band = a1 * ic1 + a2 * v3;
        const FourLanes low = ic2 + a2 * ic1 + a3 * v3;
        nextIc1 = FourLanes::all (2.0f) * band - ic1;
        nextIc2 = FourLanes::all (2.0f) * low - ic2;
        return low;
    }
};

// A chunk of n samples through the pair: `input (i)` gives sample i's input (its
// channels in lanes 0 and 1), called in order of i, and `put (i, lows)` takes the
// pair's output of sample i (lows.second (c)), after input (i + 1): the output may go
// where the input came from. Each filter's states flush before its samples 0, 8, 16,
// ... of the chunk, as they would filter by filter; the caller flushes them all after.
template <typename Lows, typename Input, typename Put>
__attribute__ ((always_inline)) inline void runLowPassPair (int n, Lows& lows, Input&& input, Put&& put) noexcept
{
    if (n <= 0)
        return;
    const FourLanes::Bits first = Lows::filter (0), second = Lows::filter (1);
    lows.flushLanes (first);
    lows.step (input (0), first);
    for (int t = 1; t < n; ++t)
    {
        const int k = t % dsp::flushInterval;
        if (k == 0)
            lows.flushLanes (first);
        else if (k == 1)
            lows.flushLanes (second);
        lows.step (input (t));
        put (t - 1, lows);
    }
    if ((n - 1) % dsp::flushInterval == 0)
        lows.flushLanes (second);
    lows.step (FourLanes::all (0.0f), second);
    put (n - 1, lows);
}

} // namespace vesk::spring
