#pragma once

// The steps of the analysis of a recording, shared by its source files and its tests.
// Nothing outside the analysis needs these.

#include "core/analysis/Analysis.h"

#include <cmath>
#include <vector>

namespace vesk::tolvane
{

namespace analysisText
{
    // Leave the part unchanged.
    inline constexpr const char* notASoundFile = "NOT A SOUND FILE I CAN READ (WAV, AIFF, FLAC, MP3, M4A)";
    inline constexpr const char* tooShort = "TOO SHORT TO RING (UNDER 80 MS)";
    inline constexpr const char* silent = "SILENT";
    // Leave the part reset with its attack written.
    inline constexpr const char* stopsAtOnce = "IT STOPS AS SOON AS IT IS HIT (NOTHING RINGS)";
    inline constexpr const char* onlyNoise = "ONLY NOISE: NO PITCH RINGS IN IT";
} // namespace analysisText

// Rates outside this range are refused before anything is sized by them: a damaged
// header can claim any rate, and the read buffer and every window scale with it.
inline constexpr double lowestAnalysedRate = 8000.0;
inline constexpr double highestReadableRate = 768000.0;
inline constexpr double longestAnalysedSeconds = 6.0;
inline constexpr unsigned int maxReadableChannels = 64;

// One spectral peak of the main spectrum.
struct Peak
{
    float freq = 0.0f; // Hz, interpolated between bins
    float mag = 0.0f;  // linear magnitude at the peak's bin
};

// Holds the record of one measured mode, so that it reads analyse::Mode beside the
// function analyse (a function and a class may share a name; "analyse::" finds the class).
struct analyse
{
    struct Mode
    {
        float freq = 0.0f;   // Hz
        float amp = 0.0f;    // linear, corrected for the decay under the analysis window
        float decay = 0.0f;  // seconds to fall 60 dB
        float weight = 0.0f; // amp * sqrt (decay): the ranking key
    };
};

// The symmetric Hann window of the given length at sample i (0 at both ends).
inline double hannWindow (int i, int length)
{
    const double span = length > 1 ? (double) (length - 1) : 1.0;
    return 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / span);
}

// The magnitudes |X_k|, k < size / 2, of a Hann-windowed stretch of samples zero-padded
// to size points (a power of two), unscaled.
std::vector<float> magnitudeSpectrum (const float* samples, int numSamples, int size);

// The spectral peaks between lowestHz and highestHz of a half spectrum, merged so that
// no two lie within about 21 cents, strongest first, at most 64.
std::vector<Peak> findPeaks (const std::vector<float>& magnitudes, double binWidth,
                             double lowestHz, double highestHz);

// Short-time spectra of the ring: frames of 4096 samples every 1024.
struct RingFrames
{
    static constexpr int size = 4096;
    static constexpr int hop = 1024;
    static constexpr int bins = size / 2;

    int count = 0;
    std::vector<float> spectra; // count * bins dB values, frame after frame
    std::vector<float> levels;  // dB, one per frame

    const float* spectrum (int frame) const { return spectra.data() + (size_t) frame * bins; }
};

RingFrames measureRingFrames (const std::vector<float>& mono, juce::int64 ringStart, juce::int64 ringLength);

// Bounds on the decay of every mode, taken from how the whole ring fades.
struct DecayLimits
{
    float cap = 0.0f;      // no mode rings longer than this
    float fallback = 0.0f; // the decay of a mode whose own fade cannot be measured
};

DecayLimits measureDecayLimits (const RingFrames& frames, double sampleRate, juce::int64 ringLength);

// 4 * w(i) for i = 0, 4, 8, ... of the main spectrum's Hann window: every fourth
// sample is enough to know how much of a decaying partial the window lets through.
std::vector<double> sparseAnalysisWindow (int windowLength);

// Follows a peak through the frames and measures its decay, and its initial amplitude
// corrected for the window (as sparseAnalysisWindow gives it) of the main spectrum.
analyse::Mode measureMode (const Peak& peak, const RingFrames& frames, double sampleRate,
                           const std::vector<double>& sparseWindow, DecayLimits limits);

// The 32 modes of largest weight, lowest frequency first.
std::vector<analyse::Mode> chooseModes (std::vector<analyse::Mode> modes);

// The whole part of a non-negative duration in samples, saturated far beyond any buffer.
inline juce::int64 wholeSamples (double value)
{
    return value < 9.0e18 ? (juce::int64) value : (juce::int64) 9.0e18;
}

} // namespace vesk::tolvane
