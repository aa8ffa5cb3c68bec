#include "core/params/ParamBounds.h"

#include <cmath>

namespace vesk::tolvane
{

void ParamBounds::apply (const float* in, float* out) const noexcept
{
    for (int i = 0; i < numParams; ++i)
    {
        const float v = std::isfinite (in[i]) ? in[i] : fallback[i];
        out[i] = v < lo[i] ? lo[i] : (v > hi[i] ? hi[i] : v);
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
