// The status line's five-second life, counted on the settable clock, and the texts that
// reach it: the editor's own, the processor's hook, and the standing hint.
#include "editor/status/Clock.h"
#include "tests/editor/support/EditorRig.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using vesk::test::EditorRig;

TEST (StatusLine, LivesFiveSecondsOnTheClock)
{
    EditorRig rig;
    ScopedMillisecondCounter clock (1000);
    rig->say ("PRESET  |  INIT");
    EXPECT_EQ (rig->statusText, "PRESET  |  INIT");
    EXPECT_EQ (rig->statusTime, 1000u);

    clock.set (6000); // 5000 ms: kept
    rig->timerCallback();
    EXPECT_EQ (rig->statusText, "PRESET  |  INIT");

    clock.set (6001);
    rig->timerCallback();
    EXPECT_TRUE (rig->statusText.isEmpty());
}

TEST (StatusLine, TheSameTextAgainRestartsItsLife)
{
    EditorRig rig;
    ScopedMillisecondCounter clock (1000);
    rig->say ("MIDI  |  X");
    clock.set (4000);
    rig->say ("MIDI  |  X");

    clock.set (6001); // 6001 - 4000: kept
    rig->timerCallback();
    EXPECT_EQ (rig->statusText, "MIDI  |  X");
    clock.set (9001);
    rig->timerCallback();
    EXPECT_TRUE (rig->statusText.isEmpty());
}

TEST (StatusLine, AWaitingLearnKeepsItUntilItEnds)
{
    EditorRig rig;
    ScopedMillisecondCounter clock (1000);
    rig->say ("MIDI LEARN  |  LEVEL  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");
    rig.processor->midiMap->learnTarget = 5;
    clock.set (60000);
    rig->timerCallback();
    EXPECT_TRUE (rig->statusText.isNotEmpty());

    rig.processor->midiMap->learnTarget = -1; // learned: the old message goes at the next tick
    rig->timerCallback();
    EXPECT_TRUE (rig->statusText.isEmpty());
}

TEST (StatusLine, AgesAcrossTheCounterWrappingRound)
{
    EditorRig rig;
    ScopedMillisecondCounter clock (0xFFFFF000u);
    rig->say ("X");
    clock.set (0x00000100u); // 4352 ms later
    rig->timerCallback();
    EXPECT_EQ (rig->statusText, "X");
    clock.set (0x00000400u); // 5120 ms later
    rig->timerCallback();
    EXPECT_TRUE (rig->statusText.isEmpty());
}

TEST (StatusLine, TheProcessorSpeaksThroughItAndAgesTheSame)
{
    EditorRig rig;
    ScopedMillisecondCounter clock (500);
    ASSERT_TRUE (rig.processor->onSay != nullptr);
    rig.processor->onSay ("REC IN  |  NO AUDIO RUNNING YET");
    EXPECT_EQ (rig->statusText, "REC IN  |  NO AUDIO RUNNING YET");
    EXPECT_EQ (rig->statusTime, 500u);
    clock.set (5501);
    rig->timerCallback();
    EXPECT_TRUE (rig->statusText.isEmpty());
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
