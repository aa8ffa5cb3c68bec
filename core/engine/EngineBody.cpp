#include "core/engine/EngineBody.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vesk::tolvane
{
namespace
{
    constexpr float twoPi = 6.28318530717958647692f;
    constexpr float pi = 3.14159265358979323846f;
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

namespace
{
    // Eight modes side by side. Spelt as a vector type, the mode loops compile to whole
    // registers at whatever width the processor offers: two SSE registers per group in
    // the default build, one AVX register in the avx2 clone. Both do the same lane-wise
    // multiplies and adds (no fused multiply-add), so a render is the same bit for bit
    // on every x86-64.
    using Group = float __attribute__ ((vector_size (EngineBody::lanes * sizeof (float))));
    using Half = float __attribute__ ((vector_size (EngineBody::lanes / 2 * sizeof (float))));
    static_assert (EngineBody::lanes == 8);

    // Steps every group of a body through a run of samples with the modes' state held
    // in registers. A mode's recursion is a chain of dependent operations from one
    // sample to the next; running all groups in one pass keeps the processor busy while
    // each chain waits. The same operations, and the lanes summed in the same order, as
    // `length` calls of step: addLanes first adds lane j to lane j + 4, which is the
    // halves of a group added together, done here while the sum is still in a register.
    // What reaches the modes besides their own ring. A drive alone skips the strike
    // gains' products, which would only add zeros.
    enum Excitation { none, driveOnly, strikeAndDrive };

    template <int groups, Excitation excitation>
    __attribute__ ((always_inline)) inline void ringGroups (EngineBody& body, const float* impulse, const float* drive,
                                                            float* out, int length) noexcept
    {
        constexpr int lanes = EngineBody::lanes;
        constexpr auto bytes = sizeof (Group);
        Group pr[groups], pim[groups], sg[groups], dg[groups], re[groups], im[groups];
        for (int g = 0; g < groups; ++g)
        {
            std::memcpy (&pr[g], body.poleRe + g * lanes, bytes);
            std::memcpy (&pim[g], body.poleIm + g * lanes, bytes);
            std::memcpy (&sg[g], body.strikeGain + g * lanes, bytes);
            std::memcpy (&dg[g], body.driveGain + g * lanes, bytes);
            std::memcpy (&re[g], body.stateRe + g * lanes, bytes);
            std::memcpy (&im[g], body.stateIm + g * lanes, bytes);
        }

        alignas (64) float halves[64][lanes / 2];
        for (int s = 0; s < length; ++s)
        {
            Group total;
            for (int g = 0; g < groups; ++g)
            {
                Group nextRe = pr[g] * re[g] - pim[g] * im[g];
                if constexpr (excitation == strikeAndDrive)
                    nextRe = nextRe + (sg[g] * impulse[s] + dg[g] * drive[s]);
                else if constexpr (excitation == driveOnly)
                    nextRe = nextRe + dg[g] * drive[s];
                const Group nextIm = pr[g] * im[g] + pim[g] * re[g];
                re[g] = nextRe;
                im[g] = nextIm;
                total = g == 0 ? nextIm : total + nextIm;
            }
            const Half half = __builtin_shufflevector (total, total, 0, 1, 2, 3)
                            + __builtin_shufflevector (total, total, 4, 5, 6, 7);
            std::memcpy (halves[s], &half, sizeof (Half));
        }

        for (int s = 0; s < length; ++s)
            out[s] = (halves[s][0] + halves[s][2]) + (halves[s][1] + halves[s][3]);

        for (int g = 0; g < groups; ++g)
        {
            std::memcpy (body.stateRe + g * lanes, &re[g], bytes);
            std::memcpy (body.stateIm + g * lanes, &im[g], bytes);
        }
    }

    template <Excitation excitation>
    __attribute__ ((always_inline)) inline void ringRun (EngineBody& body, const float* impulse, const float* drive,
                                                         float* out, int length) noexcept
    {
        static_assert (EngineBody::maxModes == 4 * EngineBody::lanes);
        switch (body.steppedModes() / EngineBody::lanes)
        {
            case 1: ringGroups<1, excitation> (body, impulse, drive, out, length); break;
            case 2: ringGroups<2, excitation> (body, impulse, drive, out, length); break;
            case 3: ringGroups<3, excitation> (body, impulse, drive, out, length); break;
            case 4: ringGroups<4, excitation> (body, impulse, drive, out, length); break;
            default: std::fill (out, out + length, 0.0f); break;
        }
    }

    // The hottest loops of the engine, cloned for processors with AVX2 and chosen once
    // at load time, so the binary still runs on any x86-64.
    __attribute__ ((target_clones ("avx2", "default")))
    void stepModes (EngineBody& body, const float* impulse, const float* drive, float* out, int length) noexcept
    {
        ringRun<strikeAndDrive> (body, impulse, drive, out, length);
    }

    __attribute__ ((target_clones ("avx2", "default")))
    void driveModes (EngineBody& body, const float* drive, float* out, int length) noexcept
    {
        ringRun<driveOnly> (body, nullptr, drive, out, length);
    }

    __attribute__ ((target_clones ("avx2", "default")))
    void ringModes (EngineBody& body, float* out, int length) noexcept
    {
        ringRun<none> (body, nullptr, nullptr, out, length);
    }
} // namespace

void EngineBody::stepBlock (const float* impulse, const float* drive, float* out, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += 64)
        stepModes (*this, impulse + start, drive + start, out + start, std::min (64, numSamples - start));
    if (numSamples > 0)
        output = out[numSamples - 1];
}

void EngineBody::driveBlock (const float* drive, float* out, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += 64)
        driveModes (*this, drive + start, out + start, std::min (64, numSamples - start));
    if (numSamples > 0)
        output = out[numSamples - 1];
}

void EngineBody::ringBlock (float* out, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += 64)
        ringModes (*this, out + start, std::min (64, numSamples - start));
    if (numSamples > 0)
        output = out[numSamples - 1];
}

} // namespace vesk::tolvane
