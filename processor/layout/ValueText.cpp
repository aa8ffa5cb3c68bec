/*
 * Turns a real-unit value into display text: the first matching unit decides the format, and
 * unitless rows are then told apart by their range.
 */
#include "processor/layout/ValueText.h"

#include <cmath>

namespace vesk::tolvane
{
namespace
{
    juce::String fixed (float x, int decimals) { return juce::String (x, decimals); }
    juce::String plusWhenPositive (float x) { return x > 0.0f ? "+" : ""; }
} // namespace

int nearestWhole (float x) noexcept
{
    const float r = std::nearbyint (x); // the default rounding mode: halves to even
    // NaN fails this comparison too, so the cast only sees values an int can hold.
    return std::abs (r) < 2.0e9f ? (int) r : 0;
}

juce::String valueText (const ParamSpec& spec, float v)
{
    const auto& unit = spec.unit;

    if (unit == "BPM") return fixed (v, 1) + " BPM";
    if (unit == "ms")  return v >= 1000.0f ? fixed (v / 1000.0f, 2) + " s" : juce::String (nearestWhole (v)) + " ms";
    if (unit == "s")   return fixed (v, 2) + " s";
    if (unit == "dB")  return fixed (v, 1) + " dB";
    if (unit == "st")  return plusWhenPositive (v) + fixed (v, 2) + " st";
    if (unit == "x")   return fixed (v, 2) + "x";

    // Must come before the percent test: a -1..1 range also has a max of 1, and 0.5 would read
    // "50%" instead of "+50".
    if (spec.min < 0.0f) return plusWhenPositive (v) + juce::String (nearestWhole (v * 100.0f));
    if (spec.max <= 1.0f) return juce::String (nearestWhole (v * 100.0f)) + "%";
    return fixed (v, 2);
}

} // namespace vesk::tolvane
