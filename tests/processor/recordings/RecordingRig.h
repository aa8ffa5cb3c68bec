#pragma once

// Recordings made in the test, the texts a processor says, and waiting for the part a
// recording was asked to become.
#include "tests/processor/ProcessorRig.h"
#include "tests/support/AudioFileWriter.h"
#include "tests/support/MessagePump.h"
#include "core/params/Part.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace vesk::test
{

struct Partial
{
    double freq;  // Hz
    double amp;   // at the start
    double decay; // seconds to fall 60 dB
};

// Decaying partials in sine phase from frame `from` on, silence before; the right
// channel at rightGain times the left.
inline juce::AudioBuffer<float> ringing (double rate, int numFrames, const std::vector<Partial>& partials,
                                         int from = 0, float rightGain = 0.5f)
{
    juce::AudioBuffer<float> audio (2, numFrames);
    audio.clear();
    for (int i = from; i < numFrames; ++i)
    {
        const double t = (i - from) / rate;
        double sum = 0.0;
        for (const auto& p : partials)
            sum += p.amp * std::exp (-6.9078 * t / p.decay) * std::sin (juce::MathConstants<double>::twoPi * p.freq * t);
        audio.setSample (0, i, (float) sum);
        audio.setSample (1, i, (float) sum * rightGain);
    }
    return audio;
}

inline const std::vector<Partial> twoPartials { { 330.0, 0.6, 1.2 }, { 870.0, 0.3, 0.8 } };

inline juce::File writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate)
{
    juce::WavAudioFormat wav;
    EXPECT_TRUE (writeAudioFile (wav, file, audio, rate, 24)) << file.getFullPathName();
    return file;
}

// A second of two partials, the recording every part test starts from.
inline juce::File writeRecording (const juce::File& file)
{
    return writeWav (file, ringing (48000.0, 48000, twoPartials), 48000.0);
}

// Everything the processor says, in order.
struct Said
{
    explicit Said (VeskTolvaneProcessor& processor)
    {
        processor.onSay = [this] (const juce::String& text) { texts.add (text); };
    }
    juce::StringArray texts;
};

// What a part-making callback received.
struct Made
{
    int calls = 0;
    bool ok = false;
    juce::String text;

    VeskTolvaneProcessor::PartMade callback()
    {
        return [this] (bool success, const juce::String& message)
        {
            ++calls;
            ok = success;
            text = message;
        };
    }
};

// Asks for a part and pumps the message loop until the callback came.
inline Made makePart (VeskTolvaneProcessor& processor, int pad, int body, const juce::File& recording)
{
    Made made;
    processor.makePartFromFile (pad, body, recording, made.callback());
    EXPECT_TRUE (pumpUntil ([&] { return made.calls > 0; }, 20000)) << recording.getFullPathName();
    return made;
}

// Whether a mode of the part lies within tolerance Hz of freq.
inline bool hasModeNear (const tolvane::Part& part, float freq, float tolerance)
{
    for (int i = 0; i < part.count; ++i)
        if (std::abs (part.f0 * part.ratio[i] - freq) <= tolerance)
            return true;
    return false;
}

} // namespace vesk::test
