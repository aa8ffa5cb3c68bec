// The block's snapshot of the parameter tree: the block rereads only the values that
// changed since the last one, so every way a value can change must reach the next
// block, from any thread, and none may be lost.
#include "tests/processor/ProcessorRig.h"
#include "tests/support/MessagePump.h"
#include "core/factory/FactoryPresets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace vesk::tolvane;
using vesk::test::Host;

namespace
{
    // Every one of the 290 values the block rendered is the tree's.
    void expectSnapshotIsTheTree (VeskTolvaneProcessor& processor)
    {
        ASSERT_LT (processor.values[global::vaivenOn], 0.5f) << "the crossing would blend the values";
        for (int i = 0; i < numParams; ++i)
            ASSERT_EQ (processor.values[(size_t) i], vesk::test::realValue (processor, i)) << getParamSpec (i).id;
    }

    int firstOfKind (int kind)
    {
        for (int i = 0; i < numParams; ++i)
            if (getParamSpec (i).kind == kind)
                return i;
        return -1;
    }

    // Moves the parameter to the other end of its range.
    void flip (VeskTolvaneProcessor& processor, int index)
    {
        auto* parameter = processor.params[(size_t) index];
        parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 1.0f : 0.0f);
    }
} // namespace

TEST (Snapshot, EveryWayAValueChangesReachesTheNextBlock)
{
    using Step = std::function<void (VeskTolvaneProcessor&)>;
    struct Case
    {
        const char* label;
        Step change;
        Step before = [] (VeskTolvaneProcessor&) {}; // before the blocks that come first
    };
    const Case cases[] = {
        { "a knob", [] (auto& p) { flip (p, padParam (2, slot::level)); } },
        { "an integer", [] (auto& p) { flip (p, firstOfKind (ParamSpec::integerKind)); } },
        { "a switch", [] (auto& p) { flip (p, padParam (0, slot::wireOn)); } },
        { "a choice", [] (auto& p) { flip (p, firstOfKind (ParamSpec::choiceKind)); } },
        { "the first and the last value", [] (auto& p) { flip (p, 0); flip (p, numParams - 1); } },
        { "the tree's own property", [] (auto& p)
          {
              p.parameters.getParameterAsValue (getParamSpec (global::spaceSize).id) = 0.123;
          } },
        { "a factory preset", [] (auto& p) { p.loadFactoryPreset ((int) getFactoryPresets().size() - 1); } },
        { "undo", [] (auto& p) { p.undoManager.undo(); },
          [] (auto& p)
          {
              p.undoManager.clearUndoHistory();
              p.undoManager.beginNewTransaction();
              vesk::test::setReal (p, global::echoFeedback, 0.9f);
              // The tree writes the value into the step on its own timer.
              ASSERT_TRUE (vesk::test::pumpUntil ([&] { return p.undoManager.canUndo(); }));
          } },
        { "a saved state", [] (auto& p)
          {
              auto other = vesk::test::makeProcessor();
              other->loadFactoryPreset (1);
              juce::MemoryBlock state;
              other->getStateInformation (state);
              p.setStateInformation (state.getData(), (int) state.getSize());
          } },
        { "a MIDI move told", [] (auto& p)
          {
              vesk::test::setLinks (p, { vesk::test::ccLink (1, 7, global::spaceLevel) });
              juce::MidiBuffer midi;
              midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 3), 0);
              juce::AudioBuffer<float> buffer (2, 64);
              p.processBlock (buffer, midi);
              p.midiMoves.tell();
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto processor = vesk::test::makeProcessor();
        Host host (*processor, 48000.0, 64);
        c.before (*processor);
        host.run (2);
        expectSnapshotIsTheTree (*processor);

        const auto before = vesk::test::realValues (*processor);
        c.change (*processor);
        ASSERT_NE (vesk::test::realValues (*processor), before) << "the case changes nothing";
        host.run (1);
        expectSnapshotIsTheTree (*processor);
    }
}

// A host automating parameters on a thread of its own while the blocks run: however
// the changes and the blocks interleave, the block after the last change has them all.
TEST (Snapshot, ChangesFromAnotherThreadAreNeverLost)
{
    auto processor = vesk::test::makeProcessor();
    Host host (*processor, 48000.0, 64);
    const int automated[] = { 0, 63, 64, 65, padParam (3, slot::pan), global::spaceLevel, numParams - 1 };

    std::atomic<bool> done { false };
    std::thread automation ([&]
    {
        for (int round = 0; round < 20000; ++round)
            for (const int index : automated)
                processor->params[(size_t) index]->setValueNotifyingHost ((float) ((round * 7 + index) % 101) / 100.0f);
        done = true;
    });
    int blocks = 0;
    while (! done)
    {
        host.run (1);
        ++blocks;
    }
    automation.join();
    host.run (1);

    EXPECT_GT (blocks, 1) << "the blocks never ran alongside the changes";
    expectSnapshotIsTheTree (*processor);
}
