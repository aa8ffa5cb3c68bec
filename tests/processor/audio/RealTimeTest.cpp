// processBlock must never allocate: it runs here under an allocation counter while a
// kit plays its pattern and MIDI controllers move linked parameters (absolute, with
// pickup, relative, 14-bit, a pad axis, an NRPN), with the channel filter on and off.
#include "tests/processor/ProcessorRig.h"
#include "tests/support/AllocationCounter.h"
#include "processor/audio/MidiFilter.h"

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

        using vesk::test::ccLink;
        using namespace vesk::tolvane;
        auto relative = ccLink (1, 21, padParam (1, slot::pan));
        relative.mode = vesk::LinkFlags::relativeTwos;
        auto fine = ccLink (1, 22, global::spaceSize);
        fine.mode = vesk::LinkFlags::fine14Bit;
        auto nrpn = ccLink (1, 300, padParam (2, slot::tune));
        nrpn.source = vesk::MidiMap::Source::nrpn;
        vesk::test::setLinks (*processor, { ccLink (1, 7, padParam (0, slot::level)), ccLink (1, 8, global::echoLevel, 0.1f, 0.9f, true, true),
                                            relative, fine, ccLink (1, 1, target::padX), nrpn, ccLink (1, 9, padParam (0, slot::wireOn)) });
        vesk::test::Host host (*processor, 48000.0, 512);

        long allocations = 0;
        for (int block = 0; block < 400; ++block)
        {
            const int sweep = (block * 7) % 128;
            for (const int cc : { 7, 8, 1, 9, 22, 54 })
                host.midi.addEvent (juce::MidiMessage::controllerEvent (1, cc, sweep), cc);
            host.midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, block % 2 == 0 ? 1 : 127), 100);
            for (const auto& [cc, value] : { std::pair { 99, 2 }, { 98, 44 }, { 6, sweep }, { 38, 5 } }) // NRPN 300
                host.midi.addEvent (juce::MidiMessage::controllerEvent (1, cc, value), 200);
            host.midi.addEvent (juce::MidiMessage::controllerEvent (2, 7, sweep), 300);
            if (block % 10 == 0)
                for (int i = 0; i < 8; ++i)
                    host.midi.addEvent (juce::MidiMessage::noteOn (1, 36 + i, (juce::uint8) 90), i * 60 + 1);
            host.midi.addEvent (juce::MidiMessage::midiClock(), 500);
            const AllocationCounter counter;
            processor->processBlock (host.buffer, host.midi);
            allocations += counter.count();
        }
        EXPECT_EQ (allocations, 0);
        // The links did move what they drive.
        EXPECT_NE (vesk::test::realValue (*processor, padParam (0, slot::level)), 0.75f);
        EXPECT_NE (processor->padEngine->axes[0]->getValue(), 0.5f);
    }
}

// The channel filter keeps its own reserve: a host's buffer that has only ever held a
// few events, followed by a burst larger than any block before it, is filtered without
// a new allocation.
TEST (RealTime, AMidiBurstAfterQuietBlocksIsFilteredWithoutAllocating)
{
    for (const int quietBlocks : { 1, 2, 3, 4 })
    {
        SCOPED_TRACE (quietBlocks);
        auto processor = vesk::test::makeProcessor (true);
        processor->listenChannel = 1;
        processor->programChange = false;
        vesk::test::Host host (*processor, 48000.0, 512);

        for (int block = 0; block < quietBlocks; ++block)
        {
            host.midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, block), 0);
            processor->processBlock (host.buffer, host.midi);
        }

        for (int i = 0; i < 400; ++i)
            host.midi.addEvent (juce::MidiMessage::controllerEvent (i % 2 + 1, 30, i % 128), i);
        const AllocationCounter counter;
        processor->processBlock (host.buffer, host.midi);
        EXPECT_EQ (counter.count(), 0);
    }
}

// The largest block of MIDI the standalone's player hands over is the last second of
// what its inputs sent. A second of MIDI 1.0 at its full rate, in its densest form
// (3125 one-byte clock messages), or as three-byte controllers and notes, is filtered
// without allocating.
TEST (RealTime, ASecondOfMidiAtFullRateIsFilteredWithoutAllocating)
{
    auto processor = vesk::test::makeProcessor (true);
    processor->listenChannel = 1;
    processor->programChange = false;
    vesk::test::Host host (*processor, 48000.0, 512);
    host.run (2);

    for (const bool clocks : { true, false })
    {
        SCOPED_TRACE (clocks ? "clocks" : "controllers");
        host.midi.clear();
        const int count = clocks ? 3125 : 3125 * 2 / 3; // running status: two bytes a message on the wire
        for (int i = 0; i < count; ++i)
            host.midi.addEvent (clocks ? juce::MidiMessage::midiClock() : juce::MidiMessage::controllerEvent (1, 30, i % 128),
                                i % 512);
        vesk::test::AllocationCounter counter;
        processor->processBlock (host.buffer, host.midi);
        EXPECT_EQ (counter.count(), 0);
    }
}

// Past the filter's room (over 7000 three-byte messages in one block) the events that no
// longer fit are dropped, in order, rather than the audio thread allocating.
TEST (RealTime, MidiPastTheFiltersRoomIsDroppedInOrder)
{
    juce::MidiBuffer midi, scratch;
    scratch.ensureSize (vesk::tolvane::midiFilterRoom);
    for (int i = 0; i < 20000; ++i) // 10000 on the listened channel
        midi.addEvent (juce::MidiMessage::controllerEvent (i % 2 + 1, i % 100, i % 128), i);

    vesk::test::AllocationCounter counter;
    vesk::tolvane::filterMidi (midi, scratch, 1, true);
    EXPECT_EQ (counter.count(), 0);

    const int fits = vesk::tolvane::midiFilterRoom / (6 + 3);
    int kept = 0;
    for (const auto event : midi)
    {
        EXPECT_EQ (event.samplePosition, 2 * kept) << "the first that fit, in order";
        ++kept;
    }
    EXPECT_EQ (kept, fits);
}
