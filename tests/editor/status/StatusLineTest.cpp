// The status line's five-second life, counted on the settable clock, and the texts that
// reach it: the editor's own, the processor's hook, and the standing hint.
#include "editor/status/Clock.h"
#include "tests/editor/support/EditorRig.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using vesk::test::EditorRig;

// The status text as a tick at that moment leaves it.
juce::String afterTickAt (EditorRig& rig, ScopedMillisecondCounter& clock, juce::uint32 now)
{
    clock.set (now);
    rig->timerCallback();
    return rig->statusText;
}

TEST (StatusLine, LivesFiveSecondsOnTheClock)
{
    EditorRig rig;
    ScopedMillisecondCounter clock (1000);
    rig->say ("PRESET  |  INIT");
    EXPECT_EQ (rig->statusText, "PRESET  |  INIT");
    EXPECT_EQ (rig->statusTime, 1000u);

    EXPECT_EQ (afterTickAt (rig, clock, 6000), "PRESET  |  INIT"); // 5000 ms: kept
    EXPECT_EQ (afterTickAt (rig, clock, 6001), "");
}

TEST (StatusLine, TheSameTextAgainRestartsItsLife)
{
    EditorRig rig;
    ScopedMillisecondCounter clock (1000);
    rig->say ("MIDI  |  X");
    clock.set (4000);
    rig->say ("MIDI  |  X");

    EXPECT_EQ (afterTickAt (rig, clock, 6001), "MIDI  |  X"); // 2001 ms after the second
    EXPECT_EQ (afterTickAt (rig, clock, 9001), "");
}

TEST (StatusLine, AWaitingLearnKeepsItUntilItEnds)
{
    EditorRig rig;
    ScopedMillisecondCounter clock (1000);
    rig->say ("MIDI LEARN  |  LEVEL  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");
    rig.processor->midiMap->learnTarget = padParam (0, slot::level);
    EXPECT_TRUE (afterTickAt (rig, clock, 60000).isNotEmpty());

    rig.processor->midiMap->learnTarget = -1; // learned: the old message goes at the next tick
    EXPECT_EQ (afterTickAt (rig, clock, 60000), "");
}

TEST (StatusLine, AgesAcrossTheCounterWrappingRound)
{
    EditorRig rig;
    ScopedMillisecondCounter clock (0xFFFFF000u);
    rig->say ("X");
    EXPECT_EQ (afterTickAt (rig, clock, 0x00000100u), "X"); // 4352 ms later
    EXPECT_EQ (afterTickAt (rig, clock, 0x00000400u), "");  // 5120 ms later
}

TEST (StatusLine, TheProcessorSpeaksThroughItAndAgesTheSame)
{
    EditorRig rig;
    ScopedMillisecondCounter clock (500);
    ASSERT_TRUE (rig.processor->onSay != nullptr);
    rig.processor->onSay ("REC IN  |  NO AUDIO RUNNING YET");
    EXPECT_EQ (rig->statusText, "REC IN  |  NO AUDIO RUNNING YET");
    EXPECT_EQ (rig->statusTime, 500u);
    EXPECT_EQ (afterTickAt (rig, clock, 5501), "");
}

TEST (StatusLine, TheTimerWorksOutTheHint)
{
    EditorRig rig;
    rig->timerCallback();
    EXPECT_TRUE (rig->hintText.isEmpty());

    rig->selectPad (4);
    vesk::test::setReal (*rig.processor, padParam (4, slot::on), 0.0f);
    rig->timerCallback();
    EXPECT_EQ (rig->hintText, "PAD 5 IS OFF (07 PAD)  |  IT PLAYS NOTHING");

    // A message stands over the hint but leaves it worked out.
    rig->say ("X");
    rig->timerCallback();
    EXPECT_EQ (rig->hintText, "PAD 5 IS OFF (07 PAD)  |  IT PLAYS NOTHING");
}

} // namespace
