#pragma once

// A headless host for the whole engine: it hands process a parameter vector, MIDI and
// a transport block by block and keeps what came out, and the pattern steps due.
#include "tests/support/EngineScenes.h"
#include "tests/core/engine/VoiceRig.h"

#include "core/engine/Engine.h"
#include "core/params/ParamSpec.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vesk::tolvane::testing
{

struct EngineRig
{
    using StepEvent = Engine::StepEvent;

    explicit EngineRig (double rate = 48000.0) : sampleRate (rate)
    {
        engine->prepare (rate, 512);
    }

    float& param (int index) { return values[(size_t) index]; }
    float& param (int pad, int slotIndex) { return values[(size_t) padParam (pad, slotIndex)]; }

    // SPACE and ECHO off, so what comes out is the voices alone.
    void dry()
    {
        param (global::spaceOn) = 0.0f;
        param (global::echoOn) = 0.0f;
    }

    // One block; its output is appended to left and right, its steps to steps. A host
    // transport, when given, moves on by the block's length afterwards.
    void block (int numSamples, const juce::MidiBuffer& midi = {})
    {
        buffer.setSize (2, numSamples, false, false, true);
        engine->process (values.data(), buffer, midi, transport);

        for (int i = 0; i < engine->eventCount; ++i)
        {
            auto step = engine->events[i];
            step.offset += rendered;
            steps.push_back (step);
        }
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples);
        right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + numSamples);
        rendered += numSamples;
        if (transport.hostDriven && transport.playing)
            transport.ppqPosition += numSamples * (transport.bpm / 60.0 / sampleRate); // as the engine counts
    }

    void render (int numSamples, int blockSize = 512)
    {
        for (int done = 0; done < numSamples; done += blockSize)
            block (std::min (blockSize, numSamples - done));
    }

    // A note-on at a sample of the next block.
    static juce::MidiBuffer noteOn (int note, int sample = 0, int velocity = 100, int channel = 1)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity), sample);
        return midi;
    }

    std::vector<StepEvent> stepsOf (int pad) const
    {
        std::vector<StepEvent> found;
        for (const auto& step : steps)
            if (step.pad == pad)
                found.push_back (step);
        return found;
    }

    float loudest (size_t from = 0) const
    {
        float peak = 0.0f;
        for (size_t n = from; n < left.size(); ++n)
            peak = std::max ({ peak, std::abs (left[n]), std::abs (right[n]) });
        return peak;
    }

    double sampleRate;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<float> values = vesk::test::scenes::defaultValues();
    Transport transport; // the standalone's own clock until a test says otherwise
    juce::AudioBuffer<float> buffer { 2, 512 };
    std::vector<float> left, right;
    std::vector<StepEvent> steps; // offsets counted from the first block
    int rendered = 0;
};

} // namespace vesk::tolvane::testing
