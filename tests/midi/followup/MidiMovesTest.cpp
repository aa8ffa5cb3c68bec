// Parameter moves from MIDI never merge into the user's last undo step: they reach the
// history inside a step of their own named "MIDI", whether the parameter tree's own
// flush or the 100 ms tick writes them first; while a press is held they join it. The
// audio thread only sets the value: the listeners hear of it on the message thread.
#include "tests/midi/support/FollowUpRig.h"
#include "tests/support/MessagePump.h"
#include "ui/history/HistoryPanel.h"

#include <gtest/gtest.h>

using namespace vesk::test;
using namespace vesk::tolvane;

namespace
{
    // Two real parameters; the tree flushes its values in the order of their ids, so
    // the pair is tried both ways round.
    constexpr int spaceSize = global::spaceSize, echoFeedback = global::echoFeedback;

    struct Moves : FollowUpRig
    {
        // A click as the editor makes one: a new transaction, named, and a value set in it.
        void click (int index, float value)
        {
            processor->undoManager.beginNewTransaction (ui::HistoryPanel::name ("CLICK"));
            setReal (*processor, index, value);
        }

        // CC 7 on channel 1 drives the parameter over its whole range.
        void link (int index) { setLinks (*processor, { ccLink (1, 7, index) }); }

        float value (int index) { return realValue (*processor, index); }
        juce::StringArray labels() { return undoLabels (processor->undoManager); }
    };
} // namespace

TEST (MidiMoves, ACcAfterAClickIsUndoneAloneWhicheverWritesItFirst)
{
    struct Case
    {
        int midiTarget, clicked;
        bool pumpBetween; // the click's value written before the CC comes
        bool tickFirst;   // the tick writes the move before the tree's own flush can
    };
    std::vector<Case> cases;
    for (const auto& [midiTarget, clicked] : { std::pair { echoFeedback, spaceSize }, std::pair { spaceSize, echoFeedback } })
        for (const bool pumpBetween : { false, true })
            for (const bool tickFirst : { false, true })
                cases.push_back ({ midiTarget, clicked, pumpBetween, tickFirst });

    for (const auto& c : cases)
    {
        const auto where = juce::String ("midi ") + juce::String (c.midiTarget) + (c.pumpBetween ? ", pumped" : "")
                           + (c.tickFirst ? ", tick first" : ", tree first");
        Moves rig;
        if (! c.tickFirst)
            rig.processor->stopTimer(); // only the tree's flush is left to write the move
        rig.link (c.midiTarget);
        rig.processor->undoManager.clearUndoHistory();
        const float midiBefore = rig.value (c.midiTarget), clickBefore = rig.value (c.clicked);

        rig.click (c.clicked, 0.9f);
        if (c.pumpBetween)
            pump (600);
        rig.cc (1, 7, 127);
        if (c.tickFirst)
            rig.processor->runMidi();
        pump (600);

        EXPECT_EQ (rig.labels(), juce::StringArray ("MIDI", "CLICK")) << where;
        rig.processor->undoManager.undo();
        EXPECT_FLOAT_EQ (rig.value (c.midiTarget), midiBefore) << where;
        EXPECT_FLOAT_EQ (rig.value (c.clicked), 0.9f) << where;
        rig.processor->undoManager.undo();
        EXPECT_FLOAT_EQ (rig.value (c.clicked), clickBefore) << where;
    }
}

TEST (MidiMoves, ACcDuringAHeldPressJoinsThePress)
{
    Moves rig;
    rig.link (echoFeedback);
    rig.processor->undoManager.clearUndoHistory();
    const float before = rig.value (echoFeedback);

    rig.processor->midiMoves.setPressHeld (true);
    rig.processor->undoManager.beginNewTransaction (ui::HistoryPanel::name ("DRAG"));
    setReal (*rig.processor, spaceSize, 0.8f);
    pump (200);
    rig.cc (1, 7, 127);
    pump (600);
    setReal (*rig.processor, spaceSize, 0.7f);
    rig.processor->midiMoves.setPressHeld (false);
    pump (300);

    EXPECT_EQ (rig.labels(), juce::StringArray ("DRAG"));
    rig.processor->undoManager.undo();
    EXPECT_FLOAT_EQ (rig.value (echoFeedback), before);
}

TEST (MidiMoves, AStreamOfMovesIsOneStepUntilSomethingElseBegins)
{
    Moves rig;
    rig.link (echoFeedback);
    rig.processor->undoManager.clearUndoHistory();
    const float before = rig.value (echoFeedback);

    for (const int v : { 20, 60, 100 })
    {
        rig.cc (1, 7, v);
        pump (150);
    }
    EXPECT_EQ (rig.labels(), juce::StringArray ("MIDI"));

    rig.click (spaceSize, 0.2f);
    pump (200);
    rig.cc (1, 7, 10);
    pump (600);
    EXPECT_EQ (rig.labels(), juce::StringArray ("MIDI", "CLICK", "MIDI"));

    rig.processor->undoManager.undo();
    EXPECT_FLOAT_EQ (rig.value (echoFeedback), 100.0f / 127.0f);
    rig.processor->undoManager.undo();
    rig.processor->undoManager.undo();
    EXPECT_FLOAT_EQ (rig.value (echoFeedback), before);
}

TEST (MidiMoves, TideJoinsTheMidiStepAndStaysOutOfTheClick)
{
    Moves rig;
    setLinks (*rig.processor, { ccLink (1, 7, echoFeedback), noteLink (1, 60, target::tide) });
    rig.processor->undoManager.clearUndoHistory();

    rig.click (spaceSize, 0.9f);
    pump (300);
    rig.cc (1, 7, 127);
    rig.key (1, 60);
    rig.processor->runMidi();
    EXPECT_FLOAT_EQ (rig.value (global::vaivenTide), 1.0f);
    pump (600);

    EXPECT_EQ (rig.labels(), juce::StringArray ("MIDI", "CLICK"));
    rig.processor->undoManager.undo();
    EXPECT_FLOAT_EQ (rig.value (global::vaivenTide), 0.0f);
    EXPECT_FLOAT_EQ (rig.value (spaceSize), 0.9f);

    // TIDE alone, posted by MIDI: its own step too.
    rig.processor->undoManager.redo();
    rig.click (spaceSize, 0.3f);
    pump (300);
    rig.key (1, 60);
    rig.processor->runMidi();
    pump (300);
    EXPECT_EQ (rig.labels()[0], "MIDI");
    rig.processor->undoManager.undo();
    EXPECT_FLOAT_EQ (rig.value (global::vaivenTide), 1.0f);
    EXPECT_FLOAT_EQ (rig.value (spaceSize), 0.3f);
}

TEST (MidiMoves, MidiUndoTakesBackTheMoveThenTheClick)
{
    Moves rig;
    setLinks (*rig.processor, { ccLink (1, 7, echoFeedback), noteLink (1, 61, target::undo) });
    rig.processor->undoManager.clearUndoHistory();
    const float before = rig.value (echoFeedback);

    rig.click (spaceSize, 0.9f);
    rig.cc (1, 7, 127);
    rig.key (1, 61); // UNDO, in the same tick as the move
    rig.processor->runMidi();
    EXPECT_EQ (rig.last(), "MIDI  |  UNDO  |  MIDI");
    EXPECT_FLOAT_EQ (rig.value (echoFeedback), before);
    EXPECT_FLOAT_EQ (rig.value (spaceSize), 0.9f);

    rig.key (1, 61);
    rig.processor->runMidi();
    EXPECT_EQ (rig.last(), "MIDI  |  UNDO  |  CLICK");
    EXPECT_NE (rig.value (spaceSize), 0.9f);
}

TEST (MidiMoves, AMoveToTheSameValueLeavesNoStepAndNoMark)
{
    Moves rig;
    rig.link (echoFeedback);
    rig.cc (1, 7, 0);
    pump (300);
    rig.processor->undoManager.clearUndoHistory();

    rig.cc (1, 7, 0);
    rig.processor->runMidi();
    pump (300);
    EXPECT_FALSE (rig.processor->undoManager.canUndo());

    // The user's next change is the user's.
    rig.click (spaceSize, 0.6f);
    pump (600);
    EXPECT_EQ (rig.labels(), juce::StringArray ("CLICK"));
}

TEST (MidiMoves, AMoveTheTickTookStaysOutOfAPressThatFollows)
{
    Moves rig;
    rig.link (echoFeedback);
    rig.processor->undoManager.clearUndoHistory();
    const float before = rig.value (echoFeedback);

    // The tree's flush may come only after the next press has begun.
    rig.cc (1, 7, 127);
    rig.processor->runMidi();
    rig.processor->midiMoves.setPressHeld (true);
    rig.click (spaceSize, 0.8f);
    pump (600);
    rig.processor->midiMoves.setPressHeld (false);

    EXPECT_EQ (rig.labels(), juce::StringArray ("CLICK", "MIDI"));
    rig.processor->undoManager.undo();
    EXPECT_FLOAT_EQ (rig.value (echoFeedback), 1.0f);
    rig.processor->undoManager.undo();
    EXPECT_FLOAT_EQ (rig.value (echoFeedback), before);
}

TEST (MidiMoves, APresetLoadedWhileAMoveWaitsKeepsItsStepWhole)
{
    Moves rig;
    rig.link (global::tempo); // a preset leaves the tempo alone
    rig.processor->undoManager.clearUndoHistory();
    const float tempoBefore = rig.value (global::tempo);

    rig.cc (1, 7, 127);
    rig.processor->loadFactoryPreset (1);
    pump (600);

    const auto labels = rig.labels();
    ASSERT_EQ (labels.size(), 2);
    EXPECT_TRUE (labels[0].startsWith ("PRESET")) << labels[0];
    EXPECT_EQ (labels[1], "MIDI");

    // The preset's step holds its parts and names as well as its values.
    rig.processor->undoManager.undo();
    EXPECT_EQ (rig.processor->held.presetName, "INIT");
    EXPECT_NE (rig.value (global::tempo), tempoBefore);
    rig.processor->undoManager.undo();
    EXPECT_FLOAT_EQ (rig.value (global::tempo), tempoBefore);
}

TEST (MidiMoves, AValueTheUserSetsAfterMidiIsTheUsers)
{
    Moves rig;
    rig.link (echoFeedback);
    rig.processor->undoManager.clearUndoHistory();

    rig.cc (1, 7, 127);
    rig.click (echoFeedback, 0.25f);
    pump (600);
    EXPECT_EQ (rig.labels(), juce::StringArray ("CLICK"));
}

TEST (MidiMoves, ARollWhileAMoveWaitsKeepsItsStepWhole)
{
    Moves rig;
    rig.link (global::tempo); // no group of a roll touches the tempo
    rig.processor->undoManager.clearUndoHistory();
    const float tempoBefore = rig.value (global::tempo);
    const auto patternBefore = rig.processor->held.pattern;

    rig.cc (1, 7, 127);
    rig.processor->roll ({ "CASE", "PATTERN", "EVERY PAD" }, 1.0f);
    pump (600);

    const auto labels = rig.labels();
    ASSERT_EQ (labels.size(), 2);
    EXPECT_EQ (labels[1], "MIDI");

    // The roll's one step holds its pattern as well as its values.
    rig.processor->undoManager.undo();
    EXPECT_TRUE (rig.processor->held.pattern == patternBefore);
    EXPECT_NE (rig.value (global::tempo), tempoBefore);
    rig.processor->undoManager.undo();
    EXPECT_FLOAT_EQ (rig.value (global::tempo), tempoBefore);
}

// On the audio thread a move sets the parameter's value and nothing else: no listener,
// the host's included, hears of it there, and the tree's raw value waits. The next
// block already renders it. On the message thread the listeners are told, with the
// value the parameter holds then, once however many moves came before.
TEST (MidiMoves, TheAudioThreadSetsTheValueAndTheMessageThreadTellsTheListeners)
{
    struct Ears : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            if (index == echoFeedback)
                heard.add (value);
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        juce::Array<float> heard;
    };

    Moves rig;
    rig.processor->stopTimer();
    rig.link (echoFeedback);
    Ears ears;
    rig.processor->addListener (&ears);
    auto* parameter = rig.processor->params[(size_t) echoFeedback];
    const float before = rig.value (echoFeedback);

    for (const int v : { 20, 127 })
        rig.cc (1, 7, v);
    EXPECT_FLOAT_EQ (parameter->getValue(), 1.0f);
    EXPECT_TRUE (ears.heard.isEmpty());
    EXPECT_FLOAT_EQ (rig.value (echoFeedback), before) << "the tree's value waits";

    rig.host.run (1);
    EXPECT_FLOAT_EQ (rig.processor->values[(size_t) echoFeedback], parameter->convertFrom0to1 (1.0f));

    rig.processor->midiMoves.tell();
    EXPECT_EQ (ears.heard, juce::Array<float> (1.0f));
    EXPECT_FLOAT_EQ (rig.value (echoFeedback), parameter->convertFrom0to1 (1.0f));
    rig.processor->midiMoves.tell();
    EXPECT_EQ (ears.heard.size(), 1) << "told once";

    // Once told, the block reads the tree's value again.
    rig.host.run (1);
    EXPECT_FLOAT_EQ (rig.processor->values[(size_t) echoFeedback], rig.value (echoFeedback));
    rig.processor->removeListener (&ears);
}
