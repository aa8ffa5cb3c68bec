#include "core/engine/EngineBody.h"
#include "core/engine/ModeKernels.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace vesk::tolvane
{
namespace
{
    constexpr float twoPi = 6.28318530717958647692f;
    constexpr float ln1000 = 6.9078f; // a mode falls 60 dB in its decay time
    constexpr float rootSumSquare = 0.16f;

    // 1 - e^x for the small negative x of a pole radius, where 1 - exp (x) would lose
    // most of its digits; accurate to float precision for |x| up to 0.5.
    inline float oneMinusExp (float x) noexcept
    {
        if (x < -0.5f)
            return 1.0f - std::exp (x);
        return -x * (1.0f + x * (0.5f + x * (1.0f / 6.0f + x * (1.0f / 24.0f + x * (1.0f / 120.0f + x * (1.0f / 720.0f))))));
    }
} // namespace

void EngineBody::set (const Part& part, double sampleRate, float bodyFrequency, float decayScale,
                      float material, float position, float bright, float stretch, int modeCount,
                      float felt, float ringCap) noexcept
{
    const int n = std::clamp (std::min (modeCount, part.count), 0, maxModes);

    // The same inputs give the same modes, and most sub-blocks change nothing: then
    // there is nothing to do (the state of the modes goes on either way).
    Inputs inputs;
    inputs.sampleRate = sampleRate;
    inputs.frequency = bodyFrequency;
    inputs.decayScale = decayScale;
    inputs.material = material;
    inputs.position = position;
    inputs.bright = bright;
    inputs.stretch = stretch;
    inputs.felt = felt;
    inputs.ringCap = ringCap;
    inputs.modes = n;
    const auto modeBytes = sizeof (float) * (size_t) n;
    if (memoValid && std::memcmp (&inputs, &memo, sizeof (Inputs)) == 0
        && std::memcmp (part.ratio, memoRatio, modeBytes) == 0
        && std::memcmp (part.decay, memoDecay, modeBytes) == 0
        && std::memcmp (part.amp, memoAmp, modeBytes) == 0)
        return;

    memo = inputs;
    std::memcpy (memoRatio, part.ratio, modeBytes);
    std::memcpy (memoDecay, part.decay, modeBytes);
    std::memcpy (memoAmp, part.amp, modeBytes);
    memoValid = true;

    const float rate = (float) sampleRate;
    const float highest = 0.45f * rate;

    // Powers of the ratio rho are taken through its logarithm, and only when they
    // differ from 1: at the default stretch, material and brightness none is needed.
    const float stretchPower = 1.0f + 0.25f * stretch;
    const float materialPower = (material - 0.5f) * 1.6f;
    const float brightPower = 0.6f * bright;
    const bool stretched = stretchPower != 1.0f;
    const bool needLog = stretched || materialPower != 0.0f || brightPower != 0.0f;
    const float feltScale = 1.0f - 0.92f * felt;

    // sin ((i + 1) a) for the position weights, by the Chebyshev recurrence.
    const double positionAngle = juce::MathConstants<double>::pi * (0.13 + 0.37 * (double) position);
    const double twoCos = 2.0 * std::cos (positionAngle);
    double sinPrevious = 0.0, sinNow = std::sin (positionAngle);

    float rawGain[maxModes];
    float driveFactor[maxModes];
    float sumOfSquares = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        const float weight = ((float) std::abs (sinNow) * 0.85f + 0.15f) * part.amp[i];
        const double sinNext = twoCos * sinNow - sinPrevious;
        sinPrevious = sinNow;
        sinNow = sinNext;

        const float ratio = std::max (part.ratio[i], 0.01f);
        const float logRho = needLog ? std::log (ratio) * stretchPower : 0.0f;
        const float rho = stretched ? std::exp (logRho) : ratio;
        const float f = rho * bodyFrequency;

        // Below hearing or near Nyquist a mode would only rumble or alias.
        if (f < 15.0f || f > highest)
        {
            poleRe[i] = poleIm[i] = 0.0f;
            frequency[i] = 0.0f;
            rawGain[i] = driveFactor[i] = 0.0f;
            continue;
        }

        float decayTime = part.decay[i] * decayScale * feltScale;
        if (materialPower != 0.0f)
            decayTime *= std::exp (logRho * materialPower);
        if (ringCap > 0.0f && decayTime > ringCap)
            decayTime = ringCap;
        decayTime = std::clamp (decayTime, 0.005f, 60.0f);

        const float logRadius = -ln1000 / (decayTime * rate);
        const float radius = std::exp (logRadius);
        const float angle = twoPi * f / rate;
        poleRe[i] = radius * std::cos (angle);
        poleIm[i] = radius * std::sin (angle);

        // No mode falls below 15 % at a node, so every position keeps some of each.
        rawGain[i] = brightPower != 0.0f ? std::exp (logRho * brightPower) * weight : weight;
        frequency[i] = f;
        driveFactor[i] = 3.0f * std::sqrt (oneMinusExp (2.0f * logRadius));
        sumOfSquares += rawGain[i] * rawGain[i];
    }

    // The strike gains always share the same energy, whatever the part's amplitudes,
    // so bodies can be swapped without the level jumping.
    const float normal = rootSumSquare / std::sqrt (1.0e-9f + sumOfSquares);
    for (int i = 0; i < n; ++i)
    {
        strikeGain[i] = rawGain[i] * normal;
        driveGain[i] = driveFactor[i] * strikeGain[i];
    }

    // Modes that leave fall silent; when they return they start from silence.
    for (int i = n; i < maxModes; ++i)
    {
        poleRe[i] = poleIm[i] = 0.0f;
        strikeGain[i] = driveGain[i] = 0.0f;
        stateRe[i] = stateIm[i] = 0.0f;
        frequency[i] = 0.0f;
    }

    count = n;
}

void EngineBody::clearState() noexcept
{
    std::fill (std::begin (stateRe), std::end (stateRe), 0.0f);
    std::fill (std::begin (stateIm), std::end (stateIm), 0.0f);
    output = 0.0f;
}

void EngineBody::clear() noexcept
{
    *this = EngineBody();
}

void EngineBody::stepBlock (const float* impulse, const float* drive, float* out, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += 64)
        modes::chosen().step (*this, impulse + start, drive + start, out + start, std::min (64, numSamples - start));
    if (numSamples > 0)
        output = out[numSamples - 1];
}

void EngineBody::driveBlock (const float* drive, float* out, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += 64)
        modes::chosen().drive (*this, drive + start, out + start, std::min (64, numSamples - start));
    if (numSamples > 0)
        output = out[numSamples - 1];
}

void EngineBody::ringBlock (float* out, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += 64)
        modes::chosen().ring (*this, out + start, std::min (64, numSamples - start));
    if (numSamples > 0)
        output = out[numSamples - 1];
}

void EngineBody::stepWired (EngineBody& a, EngineBody& b, const float* impulse, const float* drive, const float* impulseB,
                            float gainB, float* signal, float* y, int numSamples) noexcept
{
    const auto& kernels = modes::chosen();
    for (int start = 0; start < numSamples; start += 64)
        kernels.wired (a, b, impulse != nullptr ? impulse + start : nullptr, impulse != nullptr ? drive + start : nullptr,
                       impulseB != nullptr ? impulseB + start : nullptr, gainB, signal + start, y + start,
                       std::min (64, numSamples - start));
    if (numSamples > 0)
    {
        a.output = signal[numSamples - 1];
        b.output = y[numSamples - 1];
    }
}

namespace
{
    // Pairs of bodies through a kernel that takes them all at once, in runs of 64 samples.
    template <int count, typename Kernel>
    void stepPairsOf (const EngineBody::Run (&pairs)[count][2], int numSamples, Kernel&& kernel) noexcept
    {
        // A sub-block's runs go to the kernel as they are.
        if (numSamples > 0 && numSamples <= 64)
            kernel (pairs, numSamples);
        else
            for (int start = 0; start < numSamples; start += 64)
            {
                EngineBody::Run part[count][2];
                for (int p = 0; p < count; ++p)
                    for (int i = 0; i < 2; ++i)
                    {
                        const auto& from = pairs[p][i];
                        part[p][i] = { from.body, from.impulse != nullptr ? from.impulse + start : nullptr,
                                       from.drive != nullptr ? from.drive + start : nullptr, from.out + start };
                    }
                kernel (part, std::min (64, numSamples - start));
            }
        if (numSamples > 0)
            for (const auto& pair : pairs)
                for (const auto& run : pair)
                    run.body->output = run.out[numSamples - 1];
    }
} // namespace

void EngineBody::stepPaired (EngineBody& x, EngineBody& y, const float* impulseX, const float* driveX,
                             const float* impulseY, const float* driveY, float* outX, float* outY, int numSamples) noexcept
{
    const Run pair[1][2] = { { { &x, impulseX, driveX, outX }, { &y, impulseY, driveY, outY } } };
    stepPairsOf (pair, numSamples, [] (const Run (&runs)[1][2], int length)
    {
        const auto& [p, q] = runs[0];
        modes::chosen().paired (*p.body, *q.body, p.impulse, p.drive, q.impulse, q.drive, p.out, q.out, length);
    });
}

void EngineBody::stepTwoPairs (const Run (&first)[2], const Run (&second)[2], int numSamples) noexcept
{
    const Run pairs[2][2] = { { first[0], first[1] }, { second[0], second[1] } };
    stepPairsOf (pairs, numSamples,
                 [] (const Run (&runs)[2][2], int length) { modes::chosen().twoPairs (runs[0], runs[1], length); });
}

void EngineBody::stepFourPairs (const Run (&pairs)[4][2], int numSamples) noexcept
{
    stepPairsOf (pairs, numSamples,
                 [] (const Run (&runs)[4][2], int length) { modes::chosen().fourPairs (runs, length); });
}

void EngineBody::stepRun (const float* impulse, const float* drive, float* out, int numSamples) noexcept
{
    if (impulse != nullptr)
        stepBlock (impulse, drive, out, numSamples);
    else if (drive != nullptr)
        driveBlock (drive, out, numSamples);
    else
        ringBlock (out, numSamples);
}

} // namespace vesk::tolvane
