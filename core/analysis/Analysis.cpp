#include "core/analysis/AnalysisSteps.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane
{
namespace
{
    bool fail (juce::String& error, const char* text)
    {
        error = text;
        return false;
    }

    // The channels averaged (each divided before adding, in channel order), without DC.
    std::vector<float> monoWithoutDc (const juce::AudioBuffer<float>& audio, juce::int64 n)
    {
        std::vector<float> mono ((size_t) n, 0.0f);
        const int channels = audio.getNumChannels();
        for (int c = 0; c < channels; ++c)
        {
            const float* x = audio.getReadPointer (c);
            for (juce::int64 i = 0; i < n; ++i)
                mono[(size_t) i] += x[i] / (float) channels;
        }

        float sum = 0.0f;
        for (float s : mono)
            sum += s;
        const float mean = n > 0 ? sum / (float) n : 0.0f;
        for (float& s : mono)
            s -= mean;
        return mono;
    }

    // Up to 2048 samples at 48 kHz from the onset, peak +-1, the last quarter fading
    // linearly toward 0 so the attack ends without a click.
    void writeAttack (const std::vector<float>& mono, juce::int64 onset, double sampleRate, Part& part)
    {
        const auto n = (juce::int64) mono.size();
        const double step = sampleRate / Part::sampleRate;

        int m = 0;
        for (; m < Part::maxSamples; ++m)
        {
            const double pos = (double) onset + m * step;
            const auto j = (juce::int64) pos;
            if (j + 1 >= n)
                break;
            const float a = mono[(size_t) j];
            const float b = mono[(size_t) j + 1];
            part.samples[m] = (float) (a + (b - a) * (pos - (double) j));
        }
        part.nSamples = m;

        float top = 1.0e-9f;
        for (int i = 0; i < m; ++i)
            top = std::max (top, std::abs (part.samples[i]));

        const int fadeFrom = 3 * m / 4;
        const float fadeLength = (float) (m / 4 + 1);
        for (int i = 0; i < m; ++i)
        {
            const float gain = i <= fadeFrom ? 1.0f : (float) (m - i) / fadeLength;
            part.samples[i] *= gain / top;
        }
    }

    // The fundamental: the lowest strong mode at or above 55 Hz, where a low rumble
    // (a table's thump, mains hum) would otherwise make every ratio huge.
    float chooseFundamental (const std::vector<analyse::Mode>& modes, float maxWeight)
    {
        const float strong = 0.2f * maxWeight;
        for (const auto& mode : modes)
            if (mode.freq >= 55.0f && mode.weight >= strong)
                return mode.freq;
        for (const auto& mode : modes)
            if (mode.weight >= strong)
                return mode.freq;
        return modes.front().freq;
    }
} // namespace

bool analyse (const juce::AudioBuffer<float>& audio, double sampleRate, Part& part, juce::String& error)
{
    const double rate = sampleRate;
    // No real recording has such a rate; every length below is sized by it.
    if (! std::isfinite (rate) || rate > highestReadableRate)
        return fail (error, analysisText::notASoundFile);

    // Under 80 ms there is too little to tell a ring from a knock.
    const auto n = (juce::int64) std::max (0, audio.getNumSamples());
    if (! (rate >= lowestAnalysedRate) || n < wholeSamples (0.08 * rate))
        return fail (error, analysisText::tooShort);

    auto mono = monoWithoutDc (audio, n);

    // Loudest sample of the first 2 s; the earliest wins a tie.
    const auto searched = std::min (wholeSamples (2.0 * rate), n);
    juce::int64 p = 0;
    float peak = -1.0f;
    for (juce::int64 i = 0; i < searched; ++i)
    {
        const float level = std::abs (mono[(size_t) i]);
        if (level > peak)
        {
            peak = level;
            p = i;
        }
    }
    if (searched <= 0 || peak < 0.0001f)
        return fail (error, analysisText::silent);

    // Onset: back from the loudest sample while the sound is above 5 % of it, at most 20 ms.
    juce::int64 onset = p;
    const auto mostSteps = wholeSamples (0.02 * rate);
    for (juce::int64 steps = 0; onset > 0 && std::abs (mono[(size_t) onset - 1]) > 0.05f * peak && steps < mostSteps; ++steps)
        --onset;

    // From here the part is rebuilt; it is handed out only at the end, so a failure that
    // leaves the caller's part unchanged (such as running out of memory) does so.
    Part result;
    writeAttack (mono, onset, rate, result);

    // The ring starts 8 ms after the loudest sample, past the strike's own noise.
    const auto ringStart = std::min (p + wholeSamples (0.008 * rate), n - 1);
    const auto ringLength = std::min (n - ringStart, wholeSamples (3.0 * rate));
    if (ringLength < wholeSamples (0.04 * rate))
    {
        part = result;
        return fail (error, analysisText::stopsAtOnce);
    }

    // One long spectrum, with bins fine enough to part close partials, finds them;
    // short frames then follow each one's fall.
    const int size = rate <= 60000.0 ? 32768 : 65536;
    const int window = (int) std::min ({ wholeSamples (1.5 * rate), ringLength, (juce::int64) size });
    const auto magnitudes = magnitudeSpectrum (mono.data() + ringStart, window, size);
    const double binWidth = rate / size;

    const auto peaks = findPeaks (magnitudes, binWidth, 35.0, std::min (0.45 * rate, 16000.0));
    if (peaks.empty())
    {
        part = result;
        return fail (error, analysisText::onlyNoise);
    }

    const auto frames = measureRingFrames (mono, ringStart, ringLength);
    const auto limits = measureDecayLimits (frames, rate, ringLength);

    const auto sparseWindow = sparseAnalysisWindow (window);

    std::vector<analyse::Mode> modes;
    modes.reserve (peaks.size());
    for (const auto& each : peaks)
        modes.push_back (measureMode (each, frames, rate, sparseWindow, limits));

    modes = chooseModes (std::move (modes));

    float maxWeight = 0.0f;
    float maxAmp = 0.0f;
    for (const auto& mode : modes)
    {
        maxWeight = std::max (maxWeight, mode.weight);
        maxAmp = std::max (maxAmp, mode.amp);
    }
    const float f0 = chooseFundamental (modes, maxWeight);

    result.f0 = f0;
    result.count = (int) modes.size();
    for (int i = 0; i < result.count; ++i)
    {
        const auto& mode = modes[(size_t) i];
        // The text form keeps ratios in this range; clamping here makes the part on a
        // body the same as the one read back from its file.
        result.ratio[i] = juce::jlimit (0.01f, 400.0f, mode.freq / f0);
        result.decay[i] = mode.decay;
        result.amp[i] = maxAmp > 0.0f ? mode.amp / maxAmp : 0.0f;
    }

    part = result;
    error = juce::String();
    return true;
}

} // namespace vesk::tolvane
