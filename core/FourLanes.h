#pragma once

#include "DspUtil.h"

#include <cstdint>
#include <cstring>

namespace vesk::dsp
{

// Four floats worked on at once, for kernels that run four parallel copies of one
// filter (the springs). The compiler's vector extension maps to SSE on x86 and NEON on
// ARM; spelt this way the loops vectorise, where plain float arrays often stay scalar.
struct FourLanes
{
    using Values = float __attribute__ ((vector_size (16)));
    using Bits = std::int32_t __attribute__ ((vector_size (16)));

    Values v;

    static FourLanes load (const float* from) noexcept
    {
        FourLanes lanes;
        std::memcpy (&lanes.v, from, sizeof (Values));
        return lanes;
    }

    void store (float* to) const noexcept { std::memcpy (to, &v, sizeof (Values)); }

    static FourLanes all (float value) noexcept { return { Values { value, value, value, value } }; }

    friend FourLanes operator+ (FourLanes a, FourLanes b) noexcept { return { a.v + b.v }; }
    friend FourLanes operator- (FourLanes a, FourLanes b) noexcept { return { a.v - b.v }; }
    friend FourLanes operator* (FourLanes a, FourLanes b) noexcept { return { a.v * b.v }; }

    // Each lane below `tiny` in magnitude becomes 0.
    FourLanes flushed() const noexcept
    {
        const Bits bits = (Bits) v;
        const Values magnitude = (Values) (bits & Bits { 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff });
        const Bits keep = magnitude >= Values { tiny, tiny, tiny, tiny };
        return { (Values) (bits & keep) };
    }
};

} // namespace vesk::dsp
