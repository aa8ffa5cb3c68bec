#include "ui/views/drawer/Gauges.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane::ui::gauges
{

namespace
{

// log10 (10 / 0.03): LONG runs from 30 ms to 10 s.
constexpr double ringDecades = 2.5228787452803374;

// The amplitude-weighted mean of what `of` gives for each mode that sounds at a real
// frequency. The sums are plain doubles with an explicit test for no weight: a small
// constant added to the divisor instead would hold a part ringing exactly 10 s a hair
// below the end of its track.
template <typename Value>
double weightedMean (const Part& part, Value of) noexcept
{
    double weighted = 0.0, weight = 0.0;
    const int count = std::min (part.count, Part::maxModes);
    for (int i = 0; i < count; ++i)
    {
        const double f = (double) part.f0 * (double) part.ratio[i];
        if (! (f > 0.0) || ! std::isfinite (f))
            continue;
        weighted += (double) part.amp[i] * of (i, f);
        weight += (double) part.amp[i];
    }
    if (! (weight > 0.0))
        return 0.0;
    const double mean = weighted / weight;
    return std::isfinite (mean) ? mean : 0.0;
}

// A position 0..1 as a whole number of pixels along a track.
int offsetOf (double position) noexcept
{
    if (position > 1.0)
        return span;
    if (! (position >= 0.0))
        return 0;
    return (int) std::floor (position * span);
}

} // namespace

double meanOctave (const Part& part) noexcept
{
    return weightedMean (part, [] (int, double f) { return std::log2 (f); });
}

double meanDecay (const Part& part) noexcept
{
    return weightedMean (part, [&part] (int i, double) { return (double) part.decay[i]; });
}

int brightOffset (const Part& part) noexcept
{
    // 32 Hz (5 octaves) at the start, 16384 Hz (14 octaves) at the end.
    return offsetOf ((meanOctave (part) - 5.0) / 9.0);
}

int longOffset (const Part& part) noexcept
{
    return offsetOf (std::log10 (meanDecay (part) / 0.03) / ringDecades);
}

} // namespace vesk::tolvane::ui::gauges
