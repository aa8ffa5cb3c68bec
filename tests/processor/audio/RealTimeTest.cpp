// processBlock must never allocate: it runs here under an allocation counter while a
// kit plays its pattern and MIDI arrives, with the channel filter on and off.
#include "tests/processor/ProcessorRig.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

using vesk::test::AllocationCounter;

TEST (RealTime, ProcessBlockNeverAllocates)
{
    for (const int listen : { 0, 1 })
    {
        SCOPED_TRACE (listen);
        auto processor = vesk::test::makeProcessor (true);
        processor->loadFactoryPreset (1);
        processor->listenChannel = listen;
        processor->programChange = listen == 0;
        processor->engineA.running = true;
        vesk::test::Host host (*processor, 48000.0, 512);

        long allocations = 0;
        for (int block = 0; block < 400; ++block)
        {
            for (int i = 0; i < 8; ++i)
            {
                host.midi.addEvent (juce::MidiMessage::controllerEvent (1 + i % 2, 7, (block * 8 + i) % 128), i * 60);
                if (block % 10 == 0)
                    host.midi.addEvent (juce::MidiMessage::noteOn (1, 36 + i, (juce::uint8) 90), i * 60 + 1);
            }
            host.midi.addEvent (juce::MidiMessage::midiClock(), 500);
            const AllocationCounter counter;
            processor->processBlock (host.buffer, host.midi);
            allocations += counter.count();
        }
        EXPECT_EQ (allocations, 0);
    }
}
