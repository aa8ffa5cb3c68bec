#pragma once

#include "core/dsp/DspUtil.h"

#include <cmath>

namespace vesk::dsp
{

// Coefficients of a second-order state-variable filter with Butterworth damping
// (√2), in the trapezoidal form: it stays stable and smooth under any cutoff.
struct SvfCoefficients
{
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;

    static SvfCoefficients butterworth (double cutoff, double rate) noexcept
    {
        const double g = std::tan (3.14159265358979323846 * cutoff / rate);
        const double a1 = 1.0 / (1.0 + g * (g + damping));
        return { (float) a1, (float) (g * a1), (float) (g * g * a1) };
    }

    static constexpr double damping = 1.41421356237309504880;
};

// The two integrator states of one filter; the caller keeps the coefficients, and
// flushes the states at least every dsp::flushInterval samples.
struct Svf
{
    float ic1 = 0.0f;
    float ic2 = 0.0f;

    void flushStates() noexcept
    {
        ic1 = flush (ic1);
        ic2 = flush (ic2);
    }

    float lowPass (float input, const SvfCoefficients& c) noexcept
    {
        float band, low;
        step (input, c, band, low);
        return low;
    }

    float highPass (float input, const SvfCoefficients& c) noexcept
    {
        float band, low;
        step (input, c, band, low);
        return input - (float) SvfCoefficients::damping * band - low;
    }

private:
    void step (float input, const SvfCoefficients& c, float& band, float& low) noexcept
    {
        const float v3 = input - ic2;
        band = c.a1 * ic1 + c.a2 * v3;
        low = ic2 + c.a2 * ic1 + c.a3 * v3;
        ic1 = 2.0f * band - ic1;
        ic2 = 2.0f * low - ic2;
    }
};

} // namespace vesk::dsp
