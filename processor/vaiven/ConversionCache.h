#pragma once

#include "core/params/ParamSpec.h"

#include <array>
#include <limits>

namespace vesk::vaiven
{

// Remembers, per parameter, the last value converted and its result, so that an entry
// unchanged since the last block costs one comparison instead of a conversion. Most
// entries are: the knobs rest between gestures, stepped values change only at a shore,
// and continuous ones move only where the two shores differ. Audio thread only.
class ConversionCache
{
public:
    template <typename Convert>
    float operator() (size_t index, float value, Convert&& convert) noexcept
    {
        // A NaN never equals itself, so the first call always converts.
        if (! (value == from[index]))
        {
            from[index] = value;
            to[index] = convert (value);
        }
        return to[index];
    }

private:
    std::array<float, tolvane::numParams> from = filled (std::numeric_limits<float>::quiet_NaN());
    std::array<float, tolvane::numParams> to = filled (0.0f);

    static std::array<float, tolvane::numParams> filled (float value) noexcept
    {
        std::array<float, tolvane::numParams> a;
        a.fill (value);
        return a;
    }
};

} // namespace vesk::vaiven
