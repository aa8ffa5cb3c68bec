#include "core/analysis/AnalysisSteps.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace vesk::tolvane
{

RingFrames measureRingFrames (const std::vector<float>& mono, juce::int64 ringStart, juce::int64 ringLength)
{
    constexpr int size = RingFrames::size;
    constexpr int mostFrames = 240;
    const auto n = (juce::int64) mono.size();

    RingFrames frames;
    frames.count = ringLength >= size + RingFrames::hop
                     ? (int) std::min<juce::int64> ((ringLength - size) / RingFrames::hop, mostFrames)
                     : 1;
    frames.spectra.resize ((size_t) frames.count * RingFrames::bins);
    frames.levels.resize ((size_t) frames.count);

    std::vector<float> window (size);
    for (int i = 0; i < size; ++i)
        window[(size_t) i] = (float) hannWindow (i, size);

    juce::dsp::FFT fft (12);
    static_assert ((1 << 12) == size);
    std::vector<float> buffer ((size_t) size * 2);

    for (int f = 0; f < frames.count; ++f)
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        const auto start = ringStart + (juce::int64) RingFrames::hop * f;
        float energy = 0.0f;
        for (int i = 0; i < size; ++i)
        {
            const auto at = start + i;
            const float x = at < n ? mono[(size_t) at] : 0.0f;
            energy += x * x;
            buffer[(size_t) i] = x * window[(size_t) i];
        }

        fft.performFrequencyOnlyForwardTransform (buffer.data(), true);

        float* spectrum = frames.spectra.data() + (size_t) f * RingFrames::bins;
        for (int k = 0; k < RingFrames::bins; ++k)
            spectrum[k] = 20.0f * std::log10 (buffer[(size_t) k] + 1.0e-12f);

        // The divisor stays the frame's size near the end, where the frame holds zeros.
        frames.levels[(size_t) f] = 10.0f * std::log10 (energy / (float) size + 1.0e-20f);
    }
    return frames;
}

DecayLimits measureDecayLimits (const RingFrames& frames, double sampleRate, juce::int64 ringLength)
{
    const auto& levels = frames.levels;
    const float loudest = *std::max_element (levels.begin(), levels.end());

    // Half as long again as the ring takes to fall 40 dB is about its 60 dB time.
    float ring = 0.0f;
    const auto fallen = std::find_if (levels.begin(), levels.end(), [&] (float e) { return e < loudest - 40.0f; });
    const double fallenAt = 1.5 * RingFrames::hop * (double) (fallen - levels.begin()) / sampleRate;
    if (fallen != levels.end() && fallenAt < 8.0)
    {
        ring = std::max ((float) fallenAt, 0.05f);
    }
    else
    {
        // It never fell that far: extrapolate the fall it made over the frames.
        const float drop = loudest - levels.back();
        const auto duration = (float) (RingFrames::hop * (double) frames.count / sampleRate);
        ring = drop > 3.0f ? 60.0f * duration / drop : 2.0f * duration;
        ring = juce::jlimit (0.2f, 8.0f, ring);
    }

    return { std::min (1.3f * ring, 30.0f), (float) (2.0 * (double) ringLength / sampleRate) };
}

std::vector<double> sparseAnalysisWindow (int windowLength)
{
    std::vector<double> weights;
    weights.reserve ((size_t) windowLength / 4 + 1);
    for (int i = 0; i < windowLength; i += 4)
        weights.push_back (4.0 * hannWindow (i, windowLength));
    return weights;
}

analyse::Mode measureMode (const Peak& peak, const RingFrames& frames, double sampleRate,
                           const std::vector<double>& sparseWindow, DecayLimits limits)
{
    // The partial's level in every frame: the loudest of the three bins around it,
    // so a partial between two bins is not taken for a quieter one.
    const int bin = juce::jlimit (1, RingFrames::bins - 2,
                                  (int) std::lround (peak.freq * RingFrames::size / sampleRate));
    std::vector<float> track ((size_t) frames.count);
    for (int f = 0; f < frames.count; ++f)
    {
        const float* s = frames.spectrum (f);
        track[(size_t) f] = std::max ({ s[bin - 1], s[bin], s[bin + 1] });
    }

    // A straight line through the fall in dB, until the partial has sunk 40 dB into
    // whatever lies under it.
    float decay = limits.fallback;
    if (frames.count >= 3)
    {
        int used = frames.count;
        for (int f = 1; f < frames.count; ++f)
        {
            if (track[(size_t) f] < track[0] - 40.0f)
            {
                used = f + 1;
                break;
            }
        }
        used = std::max (used, 3);

        double st = 0.0, sv = 0.0, stt = 0.0, stv = 0.0;
        for (int f = 0; f < used; ++f)
        {
            const double t = RingFrames::hop * (double) f / sampleRate;
            const double v = track[(size_t) f];
            st += t;
            sv += v;
            stt += t * t;
            stv += t * v;
        }
        const double slope = (used * stv - st * sv) / std::max (used * stt - st * st, 1.0e-12);
        if (slope < -0.5)
            decay = (float) (-60.0 / slope);
    }
    decay = decay < 0.02f ? 0.02f : std::min (decay, limits.cap);

    // A decaying partial fills the window less than a steady one of the same start
    // level; divide by what the window makes of that decay to get the start level back.
    const double tau = decay * sampleRate / 6.9078;
    const double fourStepFall = std::exp (-4.0 / tau);
    double gain = 0.0;
    double fall = 1.0;
    for (double w : sparseWindow)
    {
        gain += w * fall;
        fall *= fourStepFall;
    }

    analyse::Mode mode;
    mode.freq = peak.freq;
    mode.amp = (float) (peak.mag / std::max (gain, 1.0));
    mode.decay = decay;
    mode.weight = mode.amp * std::sqrt (decay);
    return mode;
}

std::vector<analyse::Mode> chooseModes (std::vector<analyse::Mode> modes)
{
    std::sort (modes.begin(), modes.end(), [] (const auto& a, const auto& b) { return a.weight > b.weight; });
    if (modes.size() > (size_t) Part::maxModes)
        modes.resize ((size_t) Part::maxModes);
    std::sort (modes.begin(), modes.end(), [] (const auto& a, const auto& b) { return a.freq < b.freq; });
    return modes;
}

} // namespace vesk::tolvane
