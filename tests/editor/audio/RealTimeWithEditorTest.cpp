// The audio block as a device drives it: on a thread of its own, at the block rate,
// while the editor is open on the desktop and the message loop runs, and eight
// controllers linked to controls the editor shows move in every block. The audio thread
// must never allocate; the sound follows each move from the next block, the editor's
// controls and the host hear of it (on the message thread), and the moves reach the
// history as a step of their own.
#include "core/factory/FactoryPresets.h"
#include "tests/editor/support/Desktop.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/Presses.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{

using namespace vesk::tolvane;

// A host's ears: every parameter change it is told of, and whether any came off the
// message thread.
struct HostEars : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (index >= 0 && index < (int) heard.size())
        {
            heard[(size_t) index].fetch_add (1);
            lastHeard[(size_t) index].store (value);
        }
        if (! juce::MessageManager::existsAndIsCurrentThread())
            offMessageThread.fetch_add (1);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::array<std::atomic<int>, numParams> heard {};
    std::array<std::atomic<float>, numParams> lastHeard {};
    std::atomic<int> offMessageThread { 0 };
};

TEST (RealTimeWithEditor, EightMovingControllersNeverMakeTheAudioThreadAllocate)
{
    vesk::test::EditorRig rig;
    auto& processor = *rig.processor;
    const vesk::test::OnDesktop shown (*rig.editor);

    // Controls the editor shows: the selected pad's and the case's.
    const std::array<int, 8> linked { padParam (0, slot::level), padParam (0, slot::pan), padParam (0, slot::tune),
                                      padParam (0, slot::aBright), global::spaceSize, global::spaceLevel,
                                      global::echoFeedback, global::echoLevel };
    std::vector<vesk::MidiMap::Link> links;
    for (size_t i = 0; i < linked.size(); ++i)
        links.push_back (vesk::test::ccLink (1, 20 + (int) i, linked[i]));
    vesk::test::setLinks (processor, links);
    processor.loadFactoryPreset (1);
    processor.engineA.running = true;

    HostEars ears;
    processor.addListener (&ears);
    vesk::test::pump (300);
    processor.undoManager.clearUndoHistory();

    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int blocks = 300;
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    // The value each controller sends in block b, and the value in real units that the
    // parameter then holds (stored in real units, read back normalised).
    const auto sent = [] (int b, size_t i) { return (int) ((b * 3 + (int) i * 17) % 128); };
    const auto held = [&] (int b, size_t i)
    {
        const auto* parameter = processor.params[(size_t) linked[i]];
        return parameter->convertFrom0to1 (parameter->convertTo0to1 (parameter->convertFrom0to1 ((float) sent (b, i) / 127.0f)));
    };

    std::atomic<bool> done { false };
    long allocations = 0;
    int behind = 0; // blocks whose sound did not follow the previous block's moves
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        const auto period = std::chrono::duration<double> (blockSize / rate);
        auto next = std::chrono::steady_clock::now();
        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            for (size_t i = 0; i < linked.size(); ++i)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 20 + (int) i, sent (b, i)), (int) i * 16);
            {
                const vesk::test::AllocationCounter counter;
                processor.processBlock (buffer, midi);
                allocations += counter.count();
            }
            if (b > 0)
                for (size_t i = 0; i < linked.size(); ++i)
                    if (processor.values[(size_t) linked[i]] != held (b - 1, i))
                        ++behind;
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
        done = true;
    });
    const bool finished = vesk::test::pumpUntil ([&] { return done.load(); }, 60000);
    audio.join();
    ASSERT_TRUE (finished);
    vesk::test::pump (300);

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (behind, 0);

    // Everyone was told, on the message thread: the parameter tree, the editor's knob,
    // the host.
    for (size_t i = 0; i < linked.size(); ++i)
    {
        SCOPED_TRACE (getParamSpec (linked[i]).id.toStdString());
        EXPECT_EQ (vesk::test::realValue (processor, linked[i]), held (blocks - 1, i));
        EXPECT_GT (ears.heard[(size_t) linked[i]].load(), 0);
        EXPECT_EQ (ears.lastHeard[(size_t) linked[i]].load(), processor.params[(size_t) linked[i]]->getValue());
    }
    EXPECT_EQ (ears.offMessageThread.load(), 0);
    EXPECT_FLOAT_EQ ((float) vesk::test::knobFor (*rig.editor, slot::level).getValue(), held (blocks - 1, 0));

    processor.runMidi();
    EXPECT_EQ (vesk::test::undoLabels (processor.undoManager), juce::StringArray ("MIDI"));
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (vesk::test::realValue (processor, global::spaceLevel),
                     getFactoryPresets()[1].values[(size_t) global::spaceLevel]);
    processor.removeListener (&ears);
}

} // namespace
