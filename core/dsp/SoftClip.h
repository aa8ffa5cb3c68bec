#pragma once

#include <cmath>

namespace vesk::tolvane
{

// Passes everything below 0.8 untouched and bends larger values smoothly toward 1,
// so a hot voice, wire loop or mix never leaves the range of the output.
inline float softClip (float x) noexcept
{
    const float magnitude = std::abs (x);
    if (magnitude < 0.8f)
        return x;
    return std::copysign (0.8f + 0.2f * std::tanh ((magnitude - 0.8f) * 5.0f), x);
}

} // namespace vesk::tolvane
