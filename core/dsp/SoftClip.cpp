#include "core/dsp/SoftClip.h"
#include "core/dsp/Clones.h"

namespace vesk::tolvane
{
namespace
{
    // out = softClip (gain * in), sample by sample, in vectors of V; a vector with
    // nothing to bend skips the clip. The products are made here, in the clip's own
    // widths: a wide load of samples just stored in narrower pieces would wait for
    // the stores.
    template <typename V, bool scaled>
    __attribute__ ((always_inline)) inline void clipRun (const float* in, float gain, float* out, int count) noexcept
    {
        using namespace dsp::simd;
        constexpr int width = widthOf<V>;
        V g;
        broadcast (g, gain);
        int n = 0;
        for (; n + width <= count; n += width)
        {
            V v;
            load (v, in + n);
            if constexpr (scaled)
                v = g * v;
            // A magnitude's bits order as it does, and a NaN's lie above every number's.
            if (anyAbove ((BitsOf<V>) v & 0x7fffffff, clipFreeBits))
                softClipLanes (v);
            store (out + n, v);
        }
        for (; n < count; ++n)
            out[n] = softClip (scaled ? gain * in[n] : in[n]);
    }

    void clipBaseline (const float* in, float gain, float* out, int count) noexcept
    {
        clipRun<dsp::simd::Four, true> (in, gain, out, count);
    }
    __attribute__ ((target ("avx2"))) void clipAvx2 (const float* in, float gain, float* out, int count) noexcept
    {
        clipRun<dsp::simd::Eight, true> (in, gain, out, count);
    }
    __attribute__ ((target ("avx512f"))) void clipAvx512 (const float* in, float gain, float* out, int count) noexcept
    {
        clipRun<dsp::simd::Sixteen, true> (in, gain, out, count);
    }

    void clipInPlaceBaseline (float* samples, int count) noexcept
    {
        clipRun<dsp::simd::Four, false> (samples, 1.0f, samples, count);
    }
    __attribute__ ((target ("avx2"))) void clipInPlaceAvx2 (float* samples, int count) noexcept
    {
        clipRun<dsp::simd::Eight, false> (samples, 1.0f, samples, count);
    }
    __attribute__ ((target ("avx512f"))) void clipInPlaceAvx512 (float* samples, int count) noexcept
    {
        clipRun<dsp::simd::Sixteen, false> (samples, 1.0f, samples, count);
    }
} // namespace

void softClipRun (float* samples, int count) noexcept
{
    dsp::byClone (clipInPlaceBaseline, clipInPlaceAvx2, clipInPlaceAvx512) (samples, count);
}

void scaleAndClip (const float* in, float gain, float* out, int count) noexcept
{
    dsp::byClone (clipBaseline, clipAvx2, clipAvx512) (in, gain, out, count);
}

} // namespace vesk::tolvane
