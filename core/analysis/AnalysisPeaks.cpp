#include "core/analysis/AnalysisSteps.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace vesk::tolvane
{

std::vector<float> magnitudeSpectrum (const float* samples, int numSamples, int size)
{
    // The real-only transform works in place on twice its size.
    std::vector<float> buffer ((size_t) size * 2, 0.0f);
    for (int i = 0; i < numSamples; ++i)
        buffer[(size_t) i] = samples[i] * (float) hannWindow (i, numSamples);

    juce::dsp::FFT fft (juce::roundToInt (std::log2 (size)));
    fft.performFrequencyOnlyForwardTransform (buffer.data(), true);

    buffer.resize ((size_t) size / 2);
    return buffer;
}

std::vector<Peak> findPeaks (const std::vector<float>& magnitudes, double binWidth,
                             double lowestHz, double highestHz)
{
    const int half = (int) magnitudes.size();

    // dB below the strongest bin; the small offset keeps empty bins finite.
    float ref = 1.0e-12f;
    for (float m : magnitudes)
        ref = std::max (ref, m);
    std::vector<float> db ((size_t) half);
    for (int k = 0; k < half; ++k)
        db[(size_t) k] = 20.0f * std::log10 (magnitudes[(size_t) k] / ref + 1.0e-9f);

    // A peak must stand out of its neighbourhood of about +-60 Hz, not merely be a
    // ripple on a loud band. Every fourth bin is enough to know the neighbourhood's level.
    const int reach = std::max (8, (int) wholeSamples (60.0 / binWidth));
    auto localFloor = [&] (int k)
    {
        const int lo = std::max (0, k - reach);
        const int hi = std::min (half - 1, k + reach);
        float sum = 0.0f;
        int terms = 0;
        for (int j = lo; j <= hi; j += 4, ++terms)
            sum += db[(size_t) j];
        return sum / (float) terms;
    };

    std::vector<Peak> candidates;
    const int first = std::max (3, (int) wholeSamples (lowestHz / binWidth));
    const int end = std::min ((int) wholeSamples (highestHz / binWidth), half - 4);
    for (int k = first; k < end; ++k)
    {
        const float d = db[(size_t) k];
        if (d < -62.0f)
            continue;

        bool highest = true;
        for (int offset = 1; offset <= 3 && highest; ++offset)
            highest = d >= db[(size_t) (k - offset)] && d >= db[(size_t) (k + offset)];
        if (! highest || d < localFloor (k) + 7.0f)
            continue;

        // The vertex of the parabola through the three dB values around the bin.
        const float a = db[(size_t) k - 1];
        const float c = db[(size_t) k + 1];
        const float curve = a - 2.0f * d + c;
        const float shift = std::abs (curve) > 0.000001f ? juce::jlimit (-0.5f, 0.5f, 0.5f * (a - c) / curve) : 0.0f;
        candidates.push_back ({ (float) (((double) k + shift) * binWidth), magnitudes[(size_t) k] });
    }

    std::sort (candidates.begin(), candidates.end(), [] (const Peak& x, const Peak& y) { return x.mag > y.mag; });

    // One peak per 1.2 % of frequency: the strongest of a cluster stands for it (a
    // partial's own side lobes and close beating pairs ring as one mode).
    constexpr size_t mostPeaks = 64;
    std::vector<Peak> taken;
    for (const auto& candidate : candidates)
    {
        const bool close = std::any_of (taken.begin(), taken.end(), [&] (const Peak& kept)
                                        { return std::abs (std::log (candidate.freq / kept.freq)) < 0.012f; });
        if (close)
            continue;
        taken.push_back (candidate);
        if (taken.size() == mostPeaks)
            break;
    }
    return taken;
}

} // namespace vesk::tolvane
