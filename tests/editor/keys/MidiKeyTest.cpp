// The MIDI key: while a learn waits its click cancels the learn and opens no menu.
#include "tests/editor/support/EditorRig.h"
#include "tests/support/MessagePump.h"
#include "midi/map/Learn.h"

#include <gtest/gtest.h>

using vesk::test::EditorRig;

TEST (MidiKey, AClickWhileALearnWaitsCancelsItAndSaysSo)
{
    EditorRig rig;
    auto& map = *rig.processor->midiMap;
    vesk::armLearn (map, vesk::tolvane::padParam (0, vesk::tolvane::slot::aSize));
    vesk::MidiMap::controllersFolder().getChildFile ("Knobs.veskmap")
        .replaceWithText (R"({ "veskmap": 1, "templates": [ { "product": "*" } ] })");

    rig->midiKey.triggerClick();
    vesk::test::pumpUntil ([&] { return map.learnTarget.load() < 0; }, 1000);

    EXPECT_EQ (map.learnTarget.load(), -1);
    EXPECT_EQ (rig->statusText, "MIDI LEARN  |  CANCELLED");
    EXPECT_TRUE (map.controllerMapFiles.empty()) << "no menu was built";
}
