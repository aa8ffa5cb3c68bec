// AXES: each axis moves its own target, in touches that a host sees as balanced gestures.
#include "tests/pad/PadRig.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using vesk::test::PadRig;
using vesk::test::pumpUntil;

// Moves pad axes and checks what the engine writes to their targets. A changed axis raises a flag,
// and the next tick turns it into a target value inside a touch, which holds one host gesture open
// on each target. An idle touch is closed by a later tick, and the tests age it rather than wait.
// All but the last test call the tick by hand, so every step happens at a known point.
TEST (PadAxes, MovedAxesSetTheirTargetsAtTheNextTickInsideOneTouch)
{
    PadRig rig;
    const auto before = rig.engine->changes;
    // Taken before the first move, because the touch must remember the value from before its own
    // writes.
    const auto sizeAtStart = rig.value ("p1ASize");

    rig.moveAxis (0, 0.8f);
    rig.moveAxis (2, 0.3f);
    rig.tick();

    EXPECT_NEAR (rig.value ("p1ASize"), 0.8f, 1e-6f);
    EXPECT_NEAR (rig.value ("p1AMaterial"), 0.3f, 1e-6f);
    EXPECT_GT (rig.engine->changes, before);
    // Fatal, like the size check below, because the entries of the touch are indexed afterwards.
    ASSERT_TRUE (rig.engine->touchOpen);

    // The touch records each target once, with its value when the touch began, and
    // holds a gesture open on each.
    ASSERT_EQ (rig.engine->touched.size(), 4u);
    EXPECT_EQ (rig.engine->touched[0].first, rig.targetOf ("p1ASize"));
    EXPECT_NEAR (rig.engine->touched[0].second, sizeAtStart, 1e-6f);
    for (const char* id : { "p1ASize", "p1ADecay", "p1AMaterial", "p1ABright" })
        EXPECT_EQ (rig.host.open (id), 1) << id;

    // Axes that did not change write nothing.
    EXPECT_NEAR (rig.value ("p1ADecay"), rig.engine->touched[1].second, 1e-6f);

    // More movement stays in the same touch; idleness closes it with the targets kept.
    rig.moveAxis (0, 0.9f);
    // Still one begin for the size after a second write: a touch that is open is extended, not
    // reopened.
    rig.tick();
    EXPECT_EQ (rig.host.begun ("p1ASize"), 1);
    rig.ageTouch();
    rig.tick();
    EXPECT_FALSE (rig.engine->touchOpen);
    EXPECT_TRUE (rig.host.balanced());
    EXPECT_NEAR (rig.value ("p1ASize"), 0.9f, 1e-6f);
}

// Axis 3 is moved first and axis 0 second, yet 0.2 stands. The tick goes by axis order, not by the
// order of the moves, so "later" means the higher axis.
TEST (PadAxes, OfTwoAxesOnOneTargetMovedTogetherTheLaterStands)
{
    PadRig rig;
    rig.pad().setProperty ("t1", "p1ASize", nullptr);
    rig.pad().setProperty ("t3", "p1ASize", nullptr);

    rig.moveAxis (3, 0.2f);
    rig.moveAxis (0, 0.7f);
    rig.tick();
    EXPECT_NEAR (rig.value ("p1ASize"), 0.2f, 1e-6f);

    rig.moveAxis (0, 0.6f); // alone it stands
    rig.tick();
    EXPECT_NEAR (rig.value ("p1ASize"), 0.6f, 1e-6f);
    EXPECT_EQ (rig.host.begun ("p1ASize"), 1); // one target, one gesture
}

// Each case must leave the target, the touch and the host alone. They differ in one respect: with
// the pad off the tick still takes in the new axis value and counts a change, which the last
// column records.
TEST (PadAxes, ChangesThatMapNothing)
{
    struct Case { const char* what; std::function<void (PadRig&)> act; bool countsAChange; };
    const Case cases[] {
        { "a raised flag with the value moved by 0.000001 or less",
          [] (PadRig& r) { r.engine->dirty[0] = true; }, false },
        { "axis changes while they are ignored",
          [] (PadRig& r) { r.engine->ignoreAxisChanges = true; r.moveAxis (0, 0.9f); r.engine->ignoreAxisChanges = false; }, false },
        { "the pad off",
          [] (PadRig& r) { r.engine->set ("on", false); r.moveAxis (0, 0.9f); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PadRig rig;
        const auto size = rig.value ("p1ASize");
        const auto x = rig.engine->lastValue[0];
        c.act (rig);
        // Read after the act, since switching the pad off through set counts a change of its own
        // that must not be mistaken for the tick's.
        const auto before = rig.engine->changes;
        rig.tick();

        EXPECT_EQ (rig.engine->changes > before, c.countsAChange);
        EXPECT_FALSE (rig.engine->touchOpen);
        EXPECT_TRUE (rig.host.begins.empty());
        EXPECT_EQ (rig.value ("p1ASize"), size);
        // With the pad off the engine remembers the moved value; in the other two cases it keeps
        // the old one.
        EXPECT_EQ (rig.engine->lastValue[0], c.countsAChange ? rig.axis (0).getValue() : x);
    }
}

TEST (PadAxes, TurningThePadOnMapsNothingUntilTheNextChange)
{
    PadRig rig;
    rig.engine->set ("on", false);
    rig.moveAxis (0, 0.9f);
    rig.tick();
    const auto size = rig.value ("p1ASize");

    rig.engine->set ("on", true);
    // The move to 0.9 was consumed by the tick while the pad was off, so switching on finds no
    // difference to map and the target does not jump.
    rig.tick();
    EXPECT_EQ (rig.value ("p1ASize"), size);

    rig.moveAxis (0, 0.4f);
    rig.tick();
    EXPECT_NEAR (rig.value ("p1ASize"), 0.4f, 1e-6f);
}

TEST (PadAxes, AxisChangesFromAnotherThreadAllocateNothingAndArriveAtTheNextTick)
{
    PadRig rig;
    // Starts at -1 so that the test fails if the thread never stores its count.
    long allocations = -1;
    std::thread audio ([&]
    {
        vesk::test::AllocationCounter counter;
        // The last of the hundred values is 100 / 200 = 0.5, the only one the tick below has to
        // deliver.
        for (int i = 1; i <= 100; ++i)
            rig.axis (1).setValueNotifyingHost ((float) i / 200.0f);
        allocations = counter.count();
    });
    // Joined before anything is read, so the count and the flag are final and the tick runs with
    // no other writer.
    audio.join();

    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (rig.engine->dirty[1]);
    rig.tick();
    EXPECT_NEAR (rig.value ("p1ADecay"), 0.5f, 1e-6f);
}

TEST (PadAxes, TheTimerRunsByItselfAndClosesTheTouchWhenIdle)
{
    PadRig rig;
    rig.moveAxis (0, 0.85f);
    // No tick is called here: pumping messages lets the engine's own timer do the work, first to
    // write the target and then to close the touch.
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (rig.value ("p1ASize") - 0.85f) < 1e-6f; }, 3000, 10));
    EXPECT_TRUE (rig.engine->touchOpen);
    EXPECT_TRUE (pumpUntil ([&] { return ! rig.engine->touchOpen; }, 3000, 10));
    EXPECT_TRUE (rig.host.balanced());
    EXPECT_EQ (rig.host.begun ("p1ASize"), 1);
}

} // namespace
