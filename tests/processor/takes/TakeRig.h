#pragma once

// Plays test signals into a processor's inputs through processBlock, and reads the
// takes it leaves in the Takes folder.
#include "tests/processor/recordings/RecordingRig.h"
#include "processor/takes/TakeFile.h"

namespace vesk::test
{

// The signal's channels go into the host buffer's first channels, one block at a
// time; the last block is padded with silence.
inline void play (Host& host, const juce::AudioBuffer<float>& signal)
{
    const int block = host.buffer.getNumSamples();
    for (int start = 0; start < signal.getNumSamples(); start += block)
    {
        host.buffer.clear();
        const int frames = juce::jmin (block, signal.getNumSamples() - start);
        for (int c = 0; c < juce::jmin (signal.getNumChannels(), host.buffer.getNumChannels()); ++c)
            host.buffer.copyFrom (c, 0, signal, c, start, frames);
        host.processor.processBlock (host.buffer, host.midi);
    }
}

inline void silence (Host& host, int blocks)
{
    for (int b = 0; b < blocks; ++b)
    {
        host.buffer.clear();
        host.processor.processBlock (host.buffer, host.midi);
    }
}

inline juce::Array<juce::File> takeFiles()
{
    auto files = tolvane::getTakeFolder().findChildFiles (juce::File::findFiles, false, "*");
    files.sort();
    return files;
}

// A take opened as WAV; null when it is not one.
inline std::unique_ptr<juce::AudioFormatReader> readTake (const juce::File& take)
{
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (take.createInputStream().release(), true));
}

// Lands a finished take as the timer would and waits for the part it becomes.
inline void landAndWait (VeskTolvaneProcessor& processor)
{
    processor.timerCallback();
    EXPECT_TRUE (pumpUntil ([&] { return ! processor.listening.load(); }, 20000));
    pump (20);
}

// Every body holds another part than the default one.
inline void fillEveryBody (VeskTolvaneProcessor& processor)
{
    for (auto& pad : processor.held.parts)
        for (auto& body : pad)
            body.name = "FULL";
}

} // namespace vesk::test
