// One audio block, in its order of work: what the message thread staged, KEYS changes,
// queued hits, the audition, the pattern clock, then 64-sample sub-blocks of MIDI,
// steps, voices, SPACE, ECHO and the output stage, and last the meters.
#include "core/engine/Engine.h"
#include "core/params/ParamSpec.h"

#include <algorithm>

namespace vesk::tolvane
{

void Engine::process (const float* incoming, juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                      const Transport& transport) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    const auto started = std::chrono::steady_clock::now(); // the one system call: the load meter's clock

    // A NaN pan or send would turn the whole mix to NaN for as long as the tails ring,
    // and a value cast to an index must lie in its range: nothing below reads a value
    // before this pass.
    paramBounds.apply (incoming, blockValues);
    const float* const values = blockValues;
    notePadValues();

    const int numSamples = buffer.getNumSamples();
    buffer.clear();

    Taken& taken = takenThisBlock;
    takeStaged (taken);

    // A change of KEYS mode or of the keys pad leaves the pool's notes on the wrong
    // build: they ring out quickly rather than being cut.
    const bool keysMode = (int) values[global::playMode] == 1;
    const int keysPadNow = std::clamp (keysPad.load (std::memory_order_relaxed), 0, numPads - 1);
    if (keysMode != lastKeysMode || keysPadNow != lastKeysPad)
    {
        chokeKeysPool();
        lastKeysMode = keysMode;
        lastKeysPad = keysPadNow;
    }

    for (int i = 0; i < taken.hitCount; ++i)
    {
        const Hit& hit = taken.hits[i];
        if (hit.on)
            trigger (values, hit.pad, hit.velocity, -1, false, -1.0f, false, 0.0f);
        else
            releasePad (hit.pad);
    }

    if (taken.auditionPad >= 0)
        trigger (values, taken.auditionPad, taken.auditionVelocity, -1, false, -1.0f, true, 0.0f);

    eventCount = 0;
    runPatternClock (values, transport, numSamples);

    // A one-channel buffer keeps the left signal; channels past the second stay silent.
    float* outLeft = buffer.getNumChannels() > 0 ? buffer.getWritePointer (0) : nullptr;
    float* outRight = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;

    auto nextMidi = midi.cbegin();
    const auto midiEnd = midi.cend();

    for (int start = 0; start < numSamples; start += subBlock)
    {
        const int length = std::min (subBlock, numSamples - start);
        const int end = start + length;

        // Notes and steps sound from the start of the sub-block that holds them.
        for (; nextMidi != midiEnd; ++nextMidi)
        {
            const auto event = *nextMidi;
            if (event.samplePosition >= end)
                break;
            handleMidi (event, values, keysMode, keysPadNow);
        }

        for (int i = 0; i < eventCount; ++i)
        {
            const StepEvent& step = events[i];
            if (step.offset >= start && step.offset < end)
                trigger (values, step.pad, step.level, -1, false, step.position, false, step.pitch);
        }

        // A send that SPACE or ECHO, switched off and faded out, does not read stays as it is.
        SendBuffer* const spaceIn = hearsSend (values[global::spaceOn] > 0.5f, spaceGain) ? &spaceSend : nullptr;
        SendBuffer* const echoIn = hearsSend (values[global::echoOn] > 0.5f, echoGain) ? &echoSend : nullptr;
        for (auto* send : { spaceIn, echoIn })
            if (send != nullptr)
                for (auto& channel : *send)
                    std::fill (channel, channel + length, 0.0f);

        alignas (64) float mixLeft[subBlock], mixRight[subBlock]; // as the sends, for the voices' mix
        std::fill_n (mixLeft, length, 0.0f);
        std::fill_n (mixRight, length, 0.0f);
        renderVoicesInto (values, mixLeft, mixRight, spaceIn, echoIn, padPeak, length);

        runSpace (values, mixLeft, mixRight, length);
        runEcho (values, transport, mixLeft, mixRight, length);
        runOutputStage (values, mixLeft, mixRight,
                        outLeft != nullptr ? outLeft + start : nullptr,
                        outRight != nullptr ? outRight + start : nullptr, length);
    }

    publishView (keysMode, numSamples, started);
}

} // namespace vesk::tolvane
