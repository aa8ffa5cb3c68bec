// Prints digests of what the processor's audio block produces through processBlock, one
// line per scene and host block size: the output's bits, the values each block handed
// engine A, and REC IN's input level and take. Two builds render alike exactly when
// their lines are the same. Run by hand:
//   build/bench/processor/vesk_processor_render_digests > digests.txt
//
// Every factory preset plays (the KEYS builds a held note) while eight controllers
// linked to parameters sweep at 100 messages a second each, a test signal plays into
// the input (REC IN armed after a second), the message thread tells the listeners of
// MIDI's moves every few blocks, and the user turns a knob now and then. One scene
// crosses two engines under VAIVEN, turned off and on again every half second, one
// takes a side input as well.
#include "bench/processor/Scenes.h"
#include "tests/support/BitsDigest.h"
#include "tests/support/ScratchHome.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

using namespace vesk::tolvane;

namespace
{
    constexpr double rate = 48000.0;
    using vesk::bench::linkControllers;
    using vesk::bench::linkedTargets;
    constexpr int renderedSamples = 2 * 48000;


    using Digest = vesk::test::BitsDigest;

    struct Digests
    {
        Digest output, values, take;
        int takeFrames = 0;
    };

    // A quarter second of silence (minus zero on the right), then two tones, with a
    // sample that is not a number and an infinite one now and then, a minus zero and
    // a denormal.
    float inputSample (int channel, long long frame)
    {
        if (frame < 12000)
            return channel == 0 ? 0.0f : -0.0f;
        if (frame % 9973 == 0)
            return channel == 0 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
        if (frame % 1013 == 0 && channel == 1)
            return -0.0f;
        if (frame % 1021 == 0)
            return channel == 0 ? 1.0e-40f : -1.0e-40f;
        const double hz = channel == 0 ? 220.0 : 331.0;
        return (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) frame / rate));
    }

    // toggleVaiven: VAIVEN is turned off and on again now and then.
    void render (VeskTolvaneProcessor& processor, int blockSize, int inputChannels, bool keysMode, Digests& digests,
                 bool toggleVaiven = false)
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        processor.engineA.running = true;

        juce::AudioBuffer<float> buffer (juce::jmax (2, inputChannels), blockSize);
        juce::MidiBuffer midi;
        vesk::bench::ControllerSweep controllers (rate);
        long long done = 0;
        for (int block = 0; done < renderedSamples; ++block, done += blockSize)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, inputSample (c % 2, done + i) * (c < 2 ? 1.0f : 0.5f));

            midi.clear();
            controllers.addTo (midi, done, blockSize);
            if (keysMode && block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            if (keysMode && done >= 48000 && done < 48000 + blockSize)
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);

            // REC IN armed after the first second: until then the input only feeds the meter.
            if (done >= 48000 && done < 48000 + blockSize)
                processor.toggleRecIn (0);

            processor.processBlock (buffer, midi);

            digests.output.add (buffer.getReadPointer (0), blockSize);
            digests.output.add (buffer.getReadPointer (1), blockSize);
            digests.values.add (processor.values.data(), (int) processor.values.size());
            const float level = processor.inputLevel.load();
            digests.take.add (&level, 1);

            // The message thread: MIDI's moves told now and then, a knob turned by hand.
            if (block % 7 == 6)
                processor.midiMoves.tell();
            if (toggleVaiven && done % 24000 < blockSize)
            {
                auto* vaiven = processor.params[(size_t) global::vaivenOn];
                vaiven->setValueNotifyingHost (vaiven->getValue() < 0.5f ? 1.0f : 0.0f);
            }
            // One knob no controller moves, one that a controller moves too.
            if (block % 50 == 25)
                for (const int knob : { padParam (6, slot::level), linkedTargets[0] })
                    processor.params[(size_t) knob]->setValueNotifyingHost ((float) ((block / 50) % 5) / 4.0f);
        }
        const int written = processor.takeWritten.load();
        digests.takeFrames = written;
        digests.take.add (processor.takeBuffer.getReadPointer (0), written);
        digests.take.add (processor.takeBuffer.getReadPointer (1), written);
    }

    void report (const juce::String& name, int blockSize, const Digests& digests)
    {
        std::printf ("%-28s block %3d  output %016llx  values %016llx  take %016llx (%d frames)\n", name.toRawUTF8(),
                     blockSize, (unsigned long long) digests.output.value, (unsigned long long) digests.values.value,
                     (unsigned long long) digests.take.value, digests.takeFrames);
    }

    void renderPreset (const Preset& preset, int blockSize)
    {
        auto processor = vesk::bench::standaloneWith (preset.name);
        linkControllers (*processor);
        Digests digests;
        render (*processor, blockSize, 2, (int) preset.values[global::playMode] == 1, digests);
        report (preset.name, blockSize, digests);
    }

    // MACHINE ROOM carried along three shores by a one-bar tide.
    void renderCrossing (int blockSize)
    {
        const auto& presets = getFactoryPresets();
        const Preset* kit = nullptr;
        for (const auto& preset : presets)
            if (preset.name == "MACHINE ROOM")
                kit = &preset;
        if (kit == nullptr)
            return;
        auto processor = vesk::bench::standaloneWith (kit->name);

        vesk::bench::crossThreeShores (*processor, kit->name);
        linkControllers (*processor);

        Digests digests;
        render (*processor, blockSize, 2, false, digests, true);
        report ("VAIVEN crossing", blockSize, digests);
    }

    // The first factory preset with a stereo side input beside the main one.
    void renderSideInput (int blockSize)
    {
        auto processor = vesk::bench::standaloneWith (getFactoryPresets().front().name);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        if (! processor->setBusesLayout (layout))
            return;
        linkControllers (*processor);

        Digests digests;
        render (*processor, blockSize, 4, false, digests);
        report ("side input", blockSize, digests);
    }
} // namespace

int main()
{
    // Nothing the processor reads or writes under the home is the user's.
    const vesk::test::ScratchHome home ("vesk-digests-home-");
    const juce::ScopedJuceInitialiser_GUI messageManager;

    for (const int blockSize : { 16, 37, 64, 512 })
    {
        renderCrossing (blockSize);
        renderSideInput (blockSize);
        for (const auto& preset : getFactoryPresets())
            renderPreset (preset, blockSize);
    }
    return 0;
}
