#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// Tiny helpers shared by the engine and the CASE effects.
namespace vesk::dsp
{

// The coefficient of a one-pole low-pass at hz: state += (input - state) * coefficient.
inline float onePoleCoefficient (double hz, double rate) noexcept
{
    return (float) (1.0 - std::exp (-2.0 * 3.14159265358979323846 * hz / rate));
}

// Below this a state is some 400 dB under full scale. Flushing it to zero keeps
// recursive states from decaying into subnormals, which cost far more per operation,
// even when the caller has not turned denormals off.
inline constexpr float tiny = 1.0e-20f;

inline float flush (float x) noexcept { return std::abs (x) < tiny ? 0.0f : x; }

// A filter state falls by a factor of at most about 17 a sample (a one-pole at 0.45 of
// the rate; a state-variable filter's poles lie further in), so from `tiny` it takes
// more than this many samples to reach a subnormal: a state flushed once a run of this
// many samples never turns subnormal, and the flush stays off the per-sample path.
inline constexpr int flushInterval = 8;

// Clamps like std::clamp, but a NaN becomes lo: a NaN parameter would otherwise pass
// every clamp and end as a read index far outside its buffer.
template <typename T>
constexpr T clampSafe (T x, T lo, T hi) noexcept
{
    return x > lo ? (x < hi ? x : hi) : lo;
}

// A sine that turns by a fixed angle each sample: a rotation gives it without a library
// call per sample. Made afresh from the phase on every call, so it never drifts.
class TurningSine
{
public:
    TurningSine (double startRadians, double stepRadians) noexcept
        : s (std::sin (startRadians)), c (std::cos (startRadians)),
          turnCos (std::cos (stepRadians)), turnSin (std::sin (stepRadians))
    {
    }

    // A sine that stands at 0, for a caller that will not read it: no library call.
    static TurningSine still() noexcept { return TurningSine(); }

    double value() const noexcept { return s; }

    void advance() noexcept
    {
        const double next = s * turnCos + c * turnSin;
        c = c * turnCos - s * turnSin;
        s = next;
    }

private:
    TurningSine() noexcept : s (0.0), c (1.0), turnCos (1.0), turnSin (0.0) {}

    double s, c, turnCos, turnSin;
};

// The rational soft clip on ±3: nearly linear for small signals, reaching ±1 at ±3.
inline float saturate (float x) noexcept
{
    const float y = clampSafe (x, -3.0f, 3.0f);
    const float y2 = y * y;
    return y * (27.0f + y2) / (27.0f + 9.0f * y2);
}

// 2^x within float precision (relative error about 1e-7) for x in -126..126, written
// without a library call so that loops over it vectorise.
inline float fastExp2 (float x) noexcept
{
    x = clampSafe (x, -126.0f, 126.0f);
    constexpr float roundingShift = 12582912.0f; // 1.5 × 2^23: adding it rounds to an integer
    const float whole = (x + roundingShift) - roundingShift;
    const float f = x - whole; // -0.5..0.5
    const float p = 1.0f + f * (0.693147181f + f * (0.240226507f + f * (0.0555041087f
                  + f * (0.00961812911f + f * (0.00133335581f + f * 0.000154035304f)))));
    const auto scale = std::bit_cast<float> ((std::int32_t) ((int) whole + 127) << 23);
    return p * scale;
}

// tanh within 1e-6: a [7/6] Padé approximant where it is that accurate, the exponential
// form beyond, where the result is within 0.005 of ±1 and has no cancellation.
inline float fastTanh (float x) noexcept
{
    const float x2 = x * x;
    if (x2 < 9.0f)
        return x * (135135.0f + x2 * (17325.0f + x2 * (378.0f + x2)))
             / (135135.0f + x2 * (62370.0f + x2 * (3150.0f + x2 * 28.0f)));
    const float e = fastExp2 (-2.88539008f * std::abs (x)); // exp (-2 |x|)
    return std::copysign ((1.0f - e) / (1.0f + e), x);
}

} // namespace vesk::dsp
