#include "core/params/ParamBounds.h"

#include <bit>
#include <cstdint>

namespace vesk::tolvane
{

void ParamBounds::apply (const float* in, float* out) const noexcept
{
    // The exponent's bits all set: an infinity or a NaN. Tested on the bits, so that the
    // loop vectorises.
    for (int i = 0; i < numParams; ++i)
    {
        const float x = in[i];
        const bool finite = (std::bit_cast<std::uint32_t> (x) & 0x7f800000u) != 0x7f800000u;
        const float v = finite ? x : fallback[i];
        const float above = v < lo[i] ? lo[i] : v;
        out[i] = above > hi[i] ? hi[i] : above;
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
