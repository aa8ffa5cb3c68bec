#pragma once

// Recordings made in a test: decaying partials, copied onto channels, written as WAV.
#include "tests/support/AudioFileWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vesk::test
{

struct Partial
{
    double freq;  // Hz
    double amp;   // at the start
    double decay; // seconds to fall 60 dB
};

// One channel of decaying partials in sine phase from sample `from` on, silence before.
inline juce::AudioBuffer<float> ringing (double rate, int numSamples, const std::vector<Partial>& partials, int from = 0)
{
    juce::AudioBuffer<float> audio (1, numSamples);
    audio.clear();
    auto* x = audio.getWritePointer (0);
    for (int i = from; i < numSamples; ++i)
    {
        const double t = (i - from) / rate;
        double sum = 0.0;
        for (const auto& p : partials)
            sum += p.amp * std::exp (-6.9078 * t / p.decay) * std::sin (juce::MathConstants<double>::twoPi * p.freq * t);
        x[i] = (float) sum;
    }
    return audio;
}

// Copies of one channel, each times its gain.
inline juce::AudioBuffer<float> spread (const juce::AudioBuffer<float>& mono, std::vector<float> gains)
{
    juce::AudioBuffer<float> audio ((int) gains.size(), mono.getNumSamples());
    for (int c = 0; c < (int) gains.size(); ++c)
    {
        audio.copyFrom (c, 0, mono, 0, 0, mono.getNumSamples());
        audio.applyGain (c, 0, mono.getNumSamples(), gains[(size_t) c]);
    }
    return audio;
}

// 32-bit float unless told otherwise, so a reader sees the samples as made.
inline juce::File writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate, int bits = 32)
{
    juce::WavAudioFormat wav;
    EXPECT_TRUE (writeAudioFile (wav, file, audio, rate, bits)) << file.getFullPathName();
    return file;
}

} // namespace vesk::test
