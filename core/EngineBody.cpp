#include "EngineBody.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane
{
namespace
{
    constexpr float twoPi = 6.28318530717958647692f;
    constexpr float pi = 3.14159265358979323846f;
    constexpr float ln1000 = 6.9078f; // a mode falls 60 dB in its decay time
    constexpr float rootSumSquare = 0.16f;
}

void EngineBody::set (const Part& part, double sampleRate, float bodyFrequency, float decayScale,
                      float material, float position, float bright, float stretch, int modeCount,
                      float felt, float ringCap) noexcept
{
    const int n = std::clamp (std::min (modeCount, part.count), 0, maxModes);
    const float rate = (float) sampleRate;
    const float highest = 0.45f * rate;

    // Powers of the stretched ratio rho are taken through its logarithm: rho itself,
    // the material tilt of the decay and the brightness tilt of the gain all share it.
    const float stretchPower = 1.0f + 0.25f * stretch;
    const float materialPower = (material - 0.5f) * 1.6f;
    const float brightPower = 0.6f * bright;
    const float feltScale = 1.0f - 0.92f * felt;
    const float positionAngle = pi * (0.13f + 0.37f * position);

    float rawGain[maxModes];
    float driveFactor[maxModes];
    float sumOfSquares = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        const float logRho = std::log (std::max (part.ratio[i], 0.01f)) * stretchPower;
        const float rho = std::exp (logRho);
        const float f = rho * bodyFrequency;

        // Below hearing or near Nyquist a mode would only rumble or alias.
        if (f < 15.0f || f > highest)
        {
            poleRe[i] = poleIm[i] = 0.0f;
            frequency[i] = 0.0f;
            rawGain[i] = driveFactor[i] = 0.0f;
            continue;
        }

        float decayTime = std::exp (logRho * materialPower) * part.decay[i] * decayScale * feltScale;
        if (ringCap > 0.0f && decayTime > ringCap)
            decayTime = ringCap;
        decayTime = std::clamp (decayTime, 0.005f, 60.0f);

        const float logRadius = -ln1000 / (decayTime * rate);
        const float radius = std::exp (logRadius);
        const float angle = twoPi * f / rate;
        poleRe[i] = radius * std::cos (angle);
        poleIm[i] = radius * std::sin (angle);

        // No mode falls below 15 % at a node, so every position keeps some of each.
        const float weight = (std::abs (std::sin ((float) (i + 1) * positionAngle)) * 0.85f + 0.15f) * part.amp[i];
        rawGain[i] = std::exp (logRho * brightPower) * weight;
        frequency[i] = f;

        // 1 - r^2 straight from the exponent: near r = 1 the subtraction would lose it.
        driveFactor[i] = 3.0f * std::sqrt (-std::expm1 (2.0f * logRadius));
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
    constexpr int chunk = 64;
    const int stepped = steppedModes();

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int length = std::min (chunk, numSamples - start);
        alignas (64) float sum[chunk][lanes] {};

        for (int base = 0; base < stepped; base += lanes)
        {
            float pr[lanes], pi_[lanes], sg[lanes], dg[lanes], re[lanes], im[lanes];
            for (int j = 0; j < lanes; ++j)
            {
                pr[j] = poleRe[base + j];
                pi_[j] = poleIm[base + j];
                sg[j] = strikeGain[base + j];
                dg[j] = driveGain[base + j];
                re[j] = stateRe[base + j];
                im[j] = stateIm[base + j];
            }

            for (int s = 0; s < length; ++s)
            {
                const float k = impulse[start + s];
                const float d = drive[start + s];
                for (int j = 0; j < lanes; ++j)
                {
                    const float nextRe = pr[j] * re[j] - pi_[j] * im[j] + sg[j] * k + dg[j] * d;
                    const float nextIm = pr[j] * im[j] + pi_[j] * re[j];
                    re[j] = nextRe;
                    im[j] = nextIm;
                    sum[s][j] += nextIm;
                }
            }

            for (int j = 0; j < lanes; ++j)
            {
                stateRe[base + j] = re[j];
                stateIm[base + j] = im[j];
            }
        }

        for (int s = 0; s < length; ++s)
            out[start + s] = addLanes (sum[s]);
    }

    if (numSamples > 0)
        output = out[numSamples - 1];
}

} // namespace vesk::tolvane
