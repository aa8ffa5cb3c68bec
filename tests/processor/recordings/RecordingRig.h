#pragma once

// Recordings made in the test, the texts a processor says, and waiting for the part a
// recording was asked to become.
#include "tests/processor/ProcessorRig.h"
#include "tests/support/MessagePump.h"
#include "tests/support/Recordings.h"
#include "core/params/Part.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace vesk::test
{

// Decaying partials on two channels, the right at half the left.
inline juce::AudioBuffer<float> stereoRinging (double rate, int numFrames, const std::vector<Partial>& partials, int from = 0)
{
    return spread (ringing (rate, numFrames, partials, from), { 1.0f, 0.5f });
}

inline const std::vector<Partial> twoPartials { { 330.0, 0.6, 1.2 }, { 870.0, 0.3, 0.8 } };

// A second of two partials, the recording every part test starts from.
inline juce::File writeRecording (const juce::File& file)
{
    return writeWav (file, stereoRinging (48000.0, 48000, twoPartials), 48000.0, 24);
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
