#include "core/params/ParamBounds.h"

#include "core/dsp/Clones.h"

namespace vesk::tolvane
{
namespace
{
    // x - x is 0 for every finite x and NaN for an infinity or a NaN: a test that
    // vectorises, as std::isfinite does not. Compiled for plain x86-64, for AVX2 and for
    // AVX-512, which do the same comparisons eight and sixteen values at a time.
    __attribute__ ((always_inline)) inline void bound (const ParamBounds& b, const float* __restrict from,
                                                       float* __restrict to) noexcept
    {
        for (int i = 0; i < numParams; ++i)
        {
            const float x = from[i], low = b.lo[i], high = b.hi[i], otherwise = b.fallback[i];
            const float v = x - x == 0.0f ? x : otherwise;
            const float above = v < low ? low : v;
            to[i] = above > high ? high : above;
        }
    }

    void boundBaseline (const ParamBounds& b, const float* from, float* to) noexcept { bound (b, from, to); }

    __attribute__ ((target ("avx2"))) void boundAvx2 (const ParamBounds& b, const float* from, float* to) noexcept
    {
        bound (b, from, to);
    }

    __attribute__ ((target ("avx512f"))) void boundAvx512 (const ParamBounds& b, const float* from, float* to) noexcept
    {
        bound (b, from, to);
    }
} // namespace

void ParamBounds::apply (const float* in, float* out) const noexcept
{
    dsp::byClone (boundBaseline, boundAvx2, boundAvx512) (*this, in, out);
}

const ParamBounds& getParamBounds()
{
    static const ParamBounds bounds = []
    {
        ParamBounds b {};
        for (int i = 0; i < numParams; ++i)
        {
            const auto& spec = getParamSpec (i);
            b.lo[i] = spec.min;
            b.hi[i] = spec.max;
            b.fallback[i] = spec.def;
        }
        return b;
    }();
    return bounds;
}

} // namespace vesk::tolvane
