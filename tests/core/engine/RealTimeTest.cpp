// The audio thread must never allocate: process runs here under an allocation
// counter, in the heaviest scene, with a kit playing its pattern and with MIDI of
// every kind the engine reads or skips, including a system-exclusive message.
#include "tests/support/AllocationCounter.h"
#include "tests/core/engine/EngineRig.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vesk::tolvane;
using vesk::test::AllocationCounter;
namespace scenes = vesk::test::scenes;

TEST (AllocationCounter, CountsOperatorNewAndTheCAllocatorOnlyWhileCounting)
{
    const std::unique_ptr<int> before = std::make_unique<int> (1);
    {
        AllocationCounter counter;
        const auto counted = std::make_unique<int> (2);
        EXPECT_EQ (counter.count(), 1);

        // A long MIDI message copies its bytes into a block from malloc.
        const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xf7 };
        const juce::MidiMessage message (sysex, (int) sizeof (sysex));
        EXPECT_EQ (counter.count(), 2);
    }
    AllocationCounter later;
    EXPECT_EQ (later.count(), 0);
}

TEST (RealTime, ProcessNeverAllocates)
{
    constexpr int blockSizes[] = { 64, 512, 37 };

    // Every voice, both bodies, SPRING and REVERSE, struck again and again.
    for (const int blockSize : blockSizes)
    {
        SCOPED_TRACE (blockSize);
        auto engine = std::make_unique<Engine>();
        engine->prepare (48000.0, blockSize);
        scenes::WorstCase scene (*engine);
        juce::AudioBuffer<float> buffer (2, blockSize);
        const Transport transport;

        long allocations = 0;
        for (int done = 0; done < 2 * scenes::WorstCase::restrikeInterval + 4800; done += blockSize)
        {
            const auto& midi = scene.nextBlock (blockSize);
            const AllocationCounter counter;
            engine->process (scene.values.data(), buffer, midi, transport);
            allocations += counter.count();
        }
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (engine->view.activeVoices, Engine::numVoices);
    }

    // A kit playing its pattern, with notes, all notes off, a controller, pitch bend
    // and a system-exclusive message among them, and a staged part arriving midway.
    for (const int blockSize : blockSizes)
    {
        SCOPED_TRACE (blockSize);
        auto engine = std::make_unique<Engine>();
        engine->prepare (48000.0, blockSize);
        auto values = scenes::defaultValues();
        scenes::loadPreset (*engine, values, scenes::factoryPreset ("MACHINE ROOM"));

        juce::MidiBuffer midi;
        const juce::uint8 sysex[] = { 0xf0, 0x43, 0x10, 0x4c, 0x00, 0x00, 0x7e, 0x00, 0x01, 0x02, 0x03, 0x04, 0xf7 };
        midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 80), std::min (20, blockSize - 1));
        midi.addEvent (sysex, (int) sizeof (sysex), std::min (30, blockSize - 1));
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), std::min (31, blockSize - 1));
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), std::min (32, blockSize - 1));
        midi.addEvent (juce::MidiMessage::noteOff (2, 60), blockSize - 1);
        juce::MidiBuffer allOff;
        allOff.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        const juce::MidiBuffer none;

        juce::AudioBuffer<float> buffer (2, blockSize);
        const Transport transport;
        long allocations = 0;
        int blocks = 0;
        for (int done = 0; done < 96000; done += blockSize, ++blocks)
        {
            if (blocks == 40)
                engine->stagePart (3, 0, getFactoryParts()[5].part);
            const auto& events = blocks % 50 == 0 ? midi : blocks % 50 == 25 ? allOff : none;
            const AllocationCounter counter;
            engine->process (values.data(), buffer, events, transport);
            allocations += counter.count();
        }
        EXPECT_EQ (allocations, 0);
        EXPECT_GT (engine->view.activeVoices, 0);
    }
}
