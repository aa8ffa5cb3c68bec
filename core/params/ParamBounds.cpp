#include "core/params/ParamBounds.h"


namespace vesk::tolvane
{

void ParamBounds::apply (const float* in, float* out) const noexcept
{
    const float* __restrict const from = in;
    float* __restrict const to = out;
    // x - x is 0 for every finite x and NaN for an infinity or a NaN: a test that
    // vectorises, as std::isfinite does not.
    for (int i = 0; i < numParams; ++i)
    {
        const float x = from[i], low = lo[i], high = hi[i], otherwise = fallback[i];
        const float v = x - x == 0.0f ? x : otherwise;
        const float above = v < low ? low : v;
        to[i] = above > high ? high : above;
    }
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
