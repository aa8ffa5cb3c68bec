#pragma once

#include "core/params/NumberText.h"

#include <juce_core/juce_core.h>

#include <cmath>

// Numbers read from files, saved states and controller maps. A value that is missing
// or not finite ("nan", 1e999) takes its default; a huge one is limited before it is
// ever turned into an int or a float, where it would overflow.
namespace vesk::filevalues
{

// The value through the framework's conversion, or fallback. Text is read as the
// framework reads it but by the core's reader, since the framework's overflows an int
// on a long exponent.
inline double number (const juce::var& value, double fallback) noexcept
{
    if (value.isVoid() || value.isUndefined())
        return fallback;
    const double d = value.isString() ? tolvane::readLeadingNumber (value.toString()) : (double) value;
    return std::isfinite (d) ? d : fallback;
}

// Limited to lo..hi, then truncated toward zero as the framework reads integers.
inline int integer (const juce::var& value, int fallback, int lo, int hi) noexcept
{
    return (int) juce::jlimit ((double) lo, (double) hi, number (value, (double) fallback));
}

// Limited to lo..hi in double precision, so the float never overflows.
inline float real (const juce::var& value, float fallback, double lo, double hi) noexcept
{
    return (float) juce::jlimit (lo, hi, number (value, (double) fallback));
}

// A switch: text and booleans through the framework's conversion ("1", "true"), a
// number by whether it is 0; a missing or not-finite one takes fallback.
inline bool flag (const juce::var& value, bool fallback) noexcept
{
    if (value.isString() || value.isBool())
        return (bool) value;
    return number (value, fallback ? 1.0 : 0.0) != 0.0;
}

} // namespace vesk::filevalues
