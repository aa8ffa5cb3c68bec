/*
 * Feeds MIDI messages through `MidiMap::process` and compares the parameters, the mailboxes for
 * actions and programs, and the learn state with values worked out by hand. Apart from one test
 * that builds a MidiMap on its own target list, the tests write links straight into the user or
 * controller layer of a MapRig, send messages and read the result back. The pass keeps state
 * between messages and blocks (last values, pickup, NRPN selection, coarse halves), so the order
 * of sends within one rig matters and independent cases each get a new rig. The last test runs the
 * pass with allocations being counted.
 */
#include "tests/midi/support/MapRig.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk::test
{
namespace
{
    using Source = MidiMap::Source;
    // Smaller than one 14-bit step (1/16383, about 0.00006), so a result that is off by a single
    // fine step still fails.
    constexpr float tolerance = 1.0e-5f;

    juce::MidiMessage cc (int channel, int number, int value) { return juce::MidiMessage::controllerEvent (channel, number, value); }

    // Range bounds live in the flags word as 12-bit fields, so a bound comes back rounded to a
    // multiple of 1/4095. 0.25 returns as 1024/4095, about 0.25006, which is further from 0.25
    // than the tolerance; expected values therefore go through the same rounding.
    float decoded (float value) { return (float) LinkFlags::rangeField (value) / 4095.0f; }

    // The value an absolute link sets, worked as the pass works it.
    float absoluteOut (float min, float max, bool invert, float v)
    {
        // Inverting turns the control's value around, not the bounds. For 0.2..0.8 with v = 1 the
        // result is 0.8, and inverted it is 0.2 + 0.6 * 0 = 0.2. With min above max the difference
        // is negative, so v = 1 still lands on max.
        const float lo = decoded (min), hi = decoded (max);
        return lo + (hi - lo) * (invert ? 1.0f - v : v);
    }
} // namespace

TEST (MidiMapProcess, AbsoluteLinksScaleIntoTheirRangeAndInvert)
{
    struct Case
    {
        float min, max;
        bool invert;
        int value;
    };
    const Case cases[] = {
        { 0, 1, false, 0 }, { 0, 1, false, 127 }, { 0, 1, false, 64 },
        { 0.2f, 0.8f, false, 127 }, { 0.2f, 0.8f, false, 0 }, { 0.2f, 0.8f, true, 127 }, { 0.2f, 0.8f, true, 0 },
        { 0.8f, 0.2f, false, 127 }, // a reversed range turns the knob around
        { 0.5f, 0.5f, false, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.min << ".." << c.max << (c.invert ? " inverted" : "") << " value " << c.value);
        MapRig rig;
        MapRig::linkCc (rig.map->user, 1, 7, targets::p1Level, rangeFlags (c.min, c.max, c.invert));
        rig.cc (1, 7, c.value);
        EXPECT_NEAR (rig.value (targets::p1Level), absoluteOut (c.min, c.max, c.invert, (float) c.value / 127.0f), tolerance);
    }

    // The examples the processor's MIDI stage is held to: 0.2..0.8 on CC 7.
    MapRig rig;
    // 0.2 and 0.8 are exact 12-bit values (819 and 3276 of 4095), so the checks below can use the
    // plain numbers without `decoded`.
    MapRig::linkCc (rig.map->user, 1, 7, targets::output, rangeFlags (0.2f, 0.8f));
    rig.cc (1, 7, 127);
    EXPECT_NEAR (rig.value (targets::output), 0.8f, tolerance);
    rig.cc (1, 7, 0);
    EXPECT_NEAR (rig.value (targets::output), 0.2f, tolerance);
}

TEST (MidiMapProcess, AbsoluteLinksOnSteppedParametersLandOnTheirSteps)
{
    MapRig rig;
    MapRig::linkCc (rig.map->user, 1, 20, targets::p1Striker);
    MapRig::linkCc (rig.map->user, 1, 21, targets::p1AModes);
    MapRig::linkCc (rig.map->user, 1, 22, targets::padX);
    // Just the two end values are sent, since 0 and 1 are steps of a stepped parameter however
    // many steps it has. The continuous pad axis goes through the same block for comparison.
    rig.play ({ cc (1, 20, 127), cc (1, 21, 0), cc (1, 22, 127) });
    EXPECT_NEAR (rig.value (targets::p1Striker), 1.0f, tolerance);
    EXPECT_NEAR (rig.value (targets::p1AModes), 0.0f, tolerance);
    EXPECT_NEAR (rig.value (targets::padX), 1.0f, tolerance);
}

TEST (MidiMapProcess, RelativeModesStepByAHundredAndTwentyEighthOfTheRange)
{
    struct Case
    {
        // `steps` is the signed count that the mode reads out of the 7-bit value.
        int mode, value, steps;
    };
    // Twos is 7-bit two's complement: 127 is 127 - 128 = -1 and 64 is -64. Offset counts from 64:
    // 65 is +1 and 0 is -64. Sign bit uses bit 6 as the sign and the low six bits as the size: 65
    // is -1, 127 is -63, and 64 is a minus zero that must not move anything.
    const Case cases[] = {
        { LinkFlags::relativeTwos, 1, 1 },   { LinkFlags::relativeTwos, 63, 63 },  { LinkFlags::relativeTwos, 127, -1 },
        { LinkFlags::relativeTwos, 64, -64 }, { LinkFlags::relativeTwos, 0, 0 },
        { LinkFlags::relativeOffset, 65, 1 }, { LinkFlags::relativeOffset, 63, -1 }, { LinkFlags::relativeOffset, 64, 0 },
        { LinkFlags::relativeOffset, 0, -64 }, { LinkFlags::relativeOffset, 127, 63 },
        { LinkFlags::relativeSignBit, 1, 1 }, { LinkFlags::relativeSignBit, 65, -1 }, { LinkFlags::relativeSignBit, 0, 0 },
        { LinkFlags::relativeSignBit, 64, 0 }, { LinkFlags::relativeSignBit, 127, -63 }, { LinkFlags::relativeSignBit, 63, 63 },
    };

    for (const auto& c : cases)
    {
        for (const bool ranged : { false, true })
        {
            for (const bool invert : { false, true })
            {
                SCOPED_TRACE (testing::Message() << "mode " << c.mode << " value " << c.value << (ranged ? " ranged" : "")
                                                 << (invert ? " inverted" : ""));
                const float lo = ranged ? decoded (0.25f) : 0.0f, hi = ranged ? decoded (0.75f) : 1.0f;
                MapRig rig;
                // The middle of both ranges, so there is equal room to move up and down.
                rig.set (targets::p1Level, 0.5f);
                MapRig::linkCc (rig.map->user, 1, 16, targets::p1Level,
                                rangeFlags (ranged ? 0.25f : 0.0f, ranged ? 0.75f : 1.0f, invert, false, c.mode));
                rig.cc (1, 16, c.value);
                // A step is 1/128 of the link's own range, not of the whole parameter: about
                // 0.0078 for 0..1 and 0.0039 for 0.25..0.75. Inverting reverses the direction and
                // leaves the size alone.
                const float step = (hi - lo) / 128.0f * (invert ? -1.0f : 1.0f);
                // 64 steps are half the range, so from the middle the longest move just reaches a
                // bound. Real overshoot is left to the next test.
                EXPECT_NEAR (rig.value (targets::p1Level), juce::jlimit (lo, hi, 0.5f + (float) c.steps * step), tolerance);
            }
        }
    }
}

TEST (MidiMapProcess, RelativeLinksStayWithinTheirRangeAndFlipSwitchesOncePerMessage)
{
    MapRig rig;
    MapRig::linkCc (rig.map->user, 1, 16, targets::p1Level, rangeFlags (0.25f, 0.75f, false, false, LinkFlags::relativeTwos));
    rig.set (targets::p1Level, 0.74f);
    // 63 steps of about 0.0039 would carry 0.74 to roughly 0.99; the link stops at its upper
    // bound.
    rig.cc (1, 16, 63);
    EXPECT_NEAR (rig.value (targets::p1Level), decoded (0.75f), tolerance);
    rig.set (targets::p1Level, 0.1f); // outside the range: the first step lands inside it
    // One step down from 0.1 is still below the range, so the result is the lower bound and not
    // 0.1 minus a step.
    rig.cc (1, 16, 127);
    EXPECT_NEAR (rig.value (targets::p1Level), decoded (0.25f), tolerance);

    // Pickup plays no part in relative modes.
    MapRig::linkCc (rig.map->user, 1, 17, targets::p2Level, rangeFlags (0, 1, false, true, LinkFlags::relativeOffset));
    rig.set (targets::p2Level, 0.9f);
    // 65 is one step up. Read as an absolute position it would be 0.51, far from 0.9, and a pickup
    // would hold it back; the parameter moves by 1/128 all the same.
    rig.cc (1, 17, 65);
    EXPECT_NEAR (rig.value (targets::p2Level), 0.9f + 1.0f / 128.0f, tolerance);

    MapRig::linkCc (rig.map->user, 1, 18, targets::p1On, rangeFlags (0, 1, false, false, LinkFlags::relativeSignBit));
    MapRig::linkCc (rig.map->user, 1, 19, targets::random, rangeFlags (0, 1, false, false, LinkFlags::relativeTwos));
    // The flips below are checked as off, then on, which holds only if the switch starts on.
    ASSERT_GT (rig.value (targets::p1On), 0.5f);
    // A switch flips on movement in either direction: 3 is three steps up and turns it off, 67 (64
    // + 3) is three steps down and turns it on again.
    rig.cc (1, 18, 3);
    EXPECT_EQ (rig.value (targets::p1On), 0.0f);
    rig.cc (1, 18, 67);
    EXPECT_EQ (rig.value (targets::p1On), 1.0f);
    rig.cc (1, 18, 64); // no step
    EXPECT_EQ (rig.value (targets::p1On), 1.0f);
    // 127 is one step down, and an action is posted for that too. The mailbox holds the target's
    // number counted from the first action, 0 for this one, and -1 while it is empty.
    rig.cc (1, 19, 127);
    EXPECT_EQ (rig.map->postedAction.load(), 0);
}

TEST (MidiMapProcess, FourteenBitPairsJoinTheirTwoHalves)
{
    struct Case
    {
        const char* what;
        int coarseCc;
        std::vector<juce::MidiMessage> messages;
        float expected;
    };
    // The fine half arrives on the coarse CC's number plus 32. The pair is (coarse * 128 + fine) /
    // 16383: 64 alone gives 8192, and with a fine 127 it gives 8319. A half that has not arrived
    // counts as 0, and 127 with 127 gives 16383, the full 1.0.
    const std::vector<Case> cases = {
        { "coarse half alone", 1, { cc (1, 1, 64) }, 8192.0f / 16383.0f },
        { "coarse then fine", 1, { cc (1, 1, 64), cc (1, 33, 127) }, 8319.0f / 16383.0f },
        { "fine with no coarse before it", 1, { cc (1, 33, 127) }, 127.0f / 16383.0f },
        { "CC 7 and 39, the processor's example", 7, { cc (1, 7, 64), cc (1, 39, 127) }, (8192.0f + 127.0f) / 16383.0f },
        { "top of the range", 1, { cc (1, 1, 127), cc (1, 33, 127) }, 1.0f },
        { "a fine half on another channel is its own CC", 1, { cc (1, 1, 64), cc (2, 33, 127) }, 8192.0f / 16383.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MapRig rig;
        MapRig::linkCc (rig.map->user, 1, c.coarseCc, targets::p1Level, rangeFlags (0, 1, false, false, LinkFlags::fine14Bit));
        // The messages share one block and one sample position. Events at the same position keep
        // the order they were added in, which the coarse-then-fine cases depend on.
        juce::MidiBuffer buffer;
        for (const auto& m : c.messages)
            buffer.addEvent (m, 0);
        rig.map->process (buffer);
        EXPECT_NEAR (rig.value (targets::p1Level), c.expected, tolerance);
    }

    // The fine half drives the pair only, also when it has a link of its own. On a
    // switch the coarse half fires as a button does and the fine half sets the scaled
    // value; on an action the fine half does nothing.
    MapRig rig;
    // CC 34 is the fine half of CC 2 and CC 35 that of CC 3, and both also carry a user link of
    // their own. The second pair is linked in the controller layer, so the test also shows that a
    // pair there keeps its fine half from a user link.
    MapRig::linkCc (rig.map->user, 1, 2, targets::p1On, rangeFlags (0, 1, false, false, LinkFlags::fine14Bit));
    MapRig::linkCc (rig.map->user, 1, 34, targets::p2Level);
    MapRig::linkCc (rig.map->controller, 1, 3, targets::random, rangeFlags (0, 1, false, false, LinkFlags::fine14Bit));
    MapRig::linkCc (rig.map->user, 1, 35, targets::p1Level);
    // 0.3 is a value that neither 0 on CC 34 nor 127 on CC 35 would set, so a write by either link
    // would show.
    rig.set (targets::p2Level, 0.3f);
    rig.set (targets::p1Level, 0.3f);

    rig.cc (1, 2, 100);
    EXPECT_EQ (rig.value (targets::p1On), 0.0f);
    // The fine 0 joins the coarse 100 from the block before: 100 * 128 = 12800, about 0.78.
    rig.cc (1, 34, 0);
    EXPECT_NEAR (rig.value (targets::p1On), 12800.0f / 16383.0f, tolerance); // a bool reads it as on
    EXPECT_NEAR (rig.value (targets::p2Level), 0.3f, tolerance);

    rig.cc (1, 3, 100);
    // Emptying the mailbox here lets the next check tell whether the fine half posted anything
    // itself.
    EXPECT_EQ (rig.map->postedAction.exchange (-1), 0);
    rig.cc (1, 35, 127);
    EXPECT_EQ (rig.map->postedAction.load(), -1);
    EXPECT_NEAR (rig.value (targets::p1Level), 0.3f, tolerance);

    // Inverted and ranged, the pair scales as one value.
    MapRig ranged;
    MapRig::linkCc (ranged.map->user, 1, 1, targets::p1Level, rangeFlags (0.2f, 0.6f, true, false, LinkFlags::fine14Bit));
    // The pair is joined first and then inverted and scaled: 8192/16383 is just over a half, so
    // the result is just under 0.4. Inverting the halves one by one would give another number.
    ranged.play ({ cc (1, 1, 64), cc (1, 33, 0) });
    EXPECT_NEAR (ranged.value (targets::p1Level), absoluteOut (0.2f, 0.6f, true, 8192.0f / 16383.0f), tolerance);
}

TEST (MidiMapProcess, NrpnSelectionAndDataEntryInEitherOrder)
{
    struct Case
    {
        const char* what;
        int channel, number;
        std::vector<juce::MidiMessage> select;
    };
    // The number is CC 99 * 128 + CC 98: 7 * 128 + 104 = 1000, and 1 * 128 + 2 = 130. Either half
    // may come first.
    const std::vector<Case> cases = {
        { "NRPN 1000 on channel 3, 99 then 98", 3, 1000, { cc (3, 99, 7), cc (3, 98, 104) } },
        { "NRPN 1000 on channel 3, 98 then 99", 3, 1000, { cc (3, 98, 104), cc (3, 99, 7) } },
        { "NRPN 130 on channel 1", 1, 130, { cc (1, 99, 1), cc (1, 98, 2) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MapRig rig;
        rig.linkNrpn (rig.map->user, 9, c.channel, c.number, targets::p1Level);
        // Each half goes out in a block of its own, so the selection has to last from one
        // `process` call to the next.
        for (const auto& m : c.select)
            rig.play ({ m });

        rig.cc (c.channel, 6, 64);
        EXPECT_NEAR (rig.value (targets::p1Level), 8192.0f / 16383.0f, tolerance);
        // With the parameter back at 0, the fine half of 0 must write the whole joined value
        // again; a pass that ignored it would leave 0 behind.
        rig.set (targets::p1Level, 0.0f);
        rig.cc (c.channel, 38, 0);
        EXPECT_NEAR (rig.value (targets::p1Level), 8192.0f / 16383.0f, tolerance);
        rig.cc (c.channel, 38, 127);
        EXPECT_NEAR (rig.value (targets::p1Level), 8319.0f / 16383.0f, tolerance);
    }
}

TEST (MidiMapProcess, DataEntryWithNoMatchingNrpnLinkIsAnOrdinaryController)
{
    MapRig rig;
    MapRig::linkCc (rig.map->user, 1, 6, targets::p2Level);
    // CC 99 and 98 select NRPN 130, but with nothing linked to it CC 6 keeps its plain CC link.
    rig.play ({ cc (1, 99, 1), cc (1, 98, 2), cc (1, 6, 127) });
    EXPECT_NEAR (rig.value (targets::p2Level), 1.0f, tolerance) << "no NRPN links at all";

    rig.linkNrpn (rig.map->controller, 0, 1, 131, targets::p1Level, rangeFlags (0.25f, 0.75f));
    // 0.1 is outside the NRPN link's range, so a write through that link could not go unnoticed.
    rig.set (targets::p1Level, 0.1f);
    // NRPN 130 is still selected from the block above, while the new link is for 131. CC 6 must
    // therefore go on to the level linked as a CC.
    rig.cc (1, 6, 0);
    EXPECT_NEAR (rig.value (targets::p2Level), 0.0f, tolerance) << "NRPN 130 has no link";
    EXPECT_NEAR (rig.value (targets::p1Level), 0.1f, tolerance);

    // CC 98 alone changes the low half and the earlier CC 99 = 1 still counts, which gives 1 * 128
    // + 3 = 131. The coarse 127 is then worth 127 * 128 = 16256.
    rig.play ({ cc (1, 98, 3), cc (1, 6, 127) });
    EXPECT_NEAR (rig.value (targets::p1Level), absoluteOut (0.25f, 0.75f, false, 16256.0f / 16383.0f), tolerance)
        << "controller layer, ranged";
    EXPECT_NEAR (rig.value (targets::p2Level), 0.0f, tolerance) << "taken by the NRPN link";
}

TEST (MidiMapProcess, NrpnSwitchesAndActionsFireOnARiseThroughTheMiddle)
{
    MapRig rig;
    rig.linkNrpn (rig.map->user, 0, 1, 1, targets::p1On);
    rig.linkNrpn (rig.map->controller, 0, 1, 2, targets::recIn);
    // Reaches numbers below 128, as the high half is always sent as 0.
    const auto select = [&] (int n) { rig.play ({ cc (1, 99, 0), cc (1, 98, n) }); };

    select (1);
    rig.cc (1, 6, 127); // the first message after a reset fires
    EXPECT_EQ (rig.value (targets::p1On), 0.0f);
    // 127 to 100 stays above the middle, so there is no rise and no second flip.
    rig.cc (1, 6, 100);
    EXPECT_EQ (rig.value (targets::p1On), 0.0f);
    rig.cc (1, 6, 10);
    // 64 becomes 8192/16383, just over a half, so after 10 it is the smallest coarse value that
    // counts as a rise.
    rig.cc (1, 6, 64);
    EXPECT_EQ (rig.value (targets::p1On), 1.0f);

    select (2);
    // NRPN 1 was left at 64, above the middle, yet the first value for NRPN 2 fires: the last
    // value belongs to the link and not to CC 6.
    rig.cc (1, 6, 127);
    EXPECT_EQ (rig.map->postedAction.exchange (-1), 6);
    rig.cc (1, 6, 127);
    EXPECT_EQ (rig.map->postedAction.load(), -1);
}

TEST (MidiMapProcess, SwitchesAndActionsFireAsTheValueRisesThroughTheMiddle)
{
    struct Case
    {
        const char* what;
        std::vector<int> values;
        int fires;
    };
    // The middle lies between 63 (63/127, about 0.496) and 64 (about 0.504). A control with no
    // earlier value counts as having been below it, so a first 64 fires.
    const std::vector<Case> cases = {
        { "the first 64 after start-up", { 64 }, 1 },
        { "a held button repeating 127", { 127, 127, 127 }, 1 },
        { "0 then 127, twice", { 0, 127, 0, 127 }, 2 },
        { "up, down, up", { 100, 30, 100 }, 2 },
        { "63 never reaches the middle", { 63, 0, 63 }, 0 },
    };

    for (const int target : { targets::p1On, targets::playMode, targets::nextPad })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << ", target " << target);
            MapRig rig;
            // Range, invert and pickup are set on purpose and must not matter here. Scaled into
            // 0.2..0.3 no value would reach the middle, and inverted a 127 would read as 0.
            MapRig::linkCc (rig.map->user, 5, 80, target, rangeFlags (0.2f, 0.3f, true, true));
            const bool isAction = target >= MidiMap::firstAction;
            const float start = isAction ? 0.0f : rig.value (target);
            int posted = 0;
            for (const int v : c.values)
            {
                rig.cc (5, 80, v);
                // The mailbox is emptied after each message, so two posts in a row count as two. 3
                // is the number of the NEXT PAD action counted from the first action.
                posted += rig.map->postedAction.exchange (-1) == 3 ? 1 : 0;
            }
            if (isAction)
            {
                EXPECT_EQ (posted, c.fires);
            }
            else
            {
                // Each fire flips the switch, so an even count brings it back to the start. The
                // action target counts the fires one by one.
                EXPECT_EQ (rig.value (target), c.fires % 2 == 0 ? start : 1.0f - start);
            }
        }
    }
}

TEST (MidiMapProcess, PickupWaitsUntilTheControlMeetsOrCrossesTheParameter)
{
    struct Case
    {
        const char* what;
        float start;
        std::vector<int> values;
        float expected;
    };
    // The window is 0.03 wide on each side. 66/127 is 0.520, close enough to 0.5. 51 and 76 are
    // 0.402 and 0.598, both outside the window but on opposite sides, so the crossing catches.
    // 100/127 is 0.787 and has not crossed 0.8, so there it is the window alone that catches.
    // After that the control may go anywhere.
    const std::vector<Case> cases = {
        { "far below: ignored", 0.5f, { 13 }, 0.5f },
        { "then within the window: caught", 0.5f, { 13, 66 }, 66.0f / 127.0f },
        { "a jump over it between two messages: caught", 0.5f, { 51, 76 }, 76.0f / 127.0f },
        { "0.5 against 0.8: nothing", 0.8f, { 64 }, 0.8f },
        { "the first message within 0.03 of 0.8", 0.8f, { 64, 100 }, 100.0f / 127.0f },
        { "caught, it follows", 0.5f, { 64, 0 }, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MapRig rig;
        rig.set (targets::p1Level, c.start);
        MapRig::linkCc (rig.map->user, 1, 7, targets::p1Level, rangeFlags (0, 1, false, true));
        for (const int v : c.values)
            rig.cc (1, 7, v);
        EXPECT_NEAR (rig.value (targets::p1Level), c.expected, tolerance);
    }
}

TEST (MidiMapProcess, PickupWaitsAgainAfterAVersionChange)
{
    // CC and NRPN links both have to forget their pickup state, so the same course is run through
    // each.
    for (const auto kind : { Source::cc, Source::nrpn })
    {
        SCOPED_TRACE (kind == Source::cc ? "CC" : "NRPN");
        MapRig rig;
        rig.set (targets::p1Level, 0.5f);
        if (kind == Source::cc)
            MapRig::linkCc (rig.map->user, 1, 7, targets::p1Level, rangeFlags (0, 1, false, true));
        else
            rig.linkNrpn (rig.map->user, 0, 1, 7, targets::p1Level, rangeFlags (0, 1, false, true));

        // The NRPN branch selects its number again on each send, so the result does not depend on
        // the selection outliving the version change.
        const auto send = [&] (int value)
        {
            if (kind == Source::cc)
                rig.cc (1, 7, value);
            else
                rig.play ({ cc (1, 99, 0), cc (1, 98, 7), cc (1, 6, value) });
        };

        // CC 6 alone is a coarse half: 127 gives 16256/16383, about 0.992, and not 1.0 as a plain
        // CC would.
        const auto sent = [kind] (int value) { return kind == Source::cc ? (float) value / 127.0f : (float) (value << 7) / 16383.0f; };

        send (64); // within 0.03 of 0.5: caught
        send (127);
        EXPECT_NEAR (rig.value (targets::p1Level), sent (127), tolerance);

        // A preset change: the parameter jumps, and the control must meet it again. Its
        // last value from before (127) is forgotten, or 127 → 0 would count as passing 0.5.
        rig.set (targets::p1Level, 0.5f);
        // A new version makes the next `process` call drop the state it kept for the controls.
        rig.map->version.fetch_add (1);
        send (0);
        EXPECT_NEAR (rig.value (targets::p1Level), 0.5f, tolerance);
        // 61 is about 0.48 as a CC and 0.477 as an NRPN, both within the window around 0.5.
        send (61);
        EXPECT_NEAR (rig.value (targets::p1Level), sent (61), tolerance);
    }
}

TEST (MidiMapProcess, NoteLinksToggleOrPostAndTheNotesStayForTheEngines)
{
    MapRig rig;
    MapRig::linkNote (rig.map->user, 10, 36, targets::p1Level);     // a continuous one jumps 0 ↔ 1
    MapRig::linkNote (rig.map->controller, 10, 38, targets::recIn);  // controller layer only
    MapRig::linkNote (rig.map->controller, 10, 36, targets::random); // hidden by the user link
    rig.set (targets::p1Level, 0.3f);

    // Four events, of which two are key presses: note 36 at the start and note 38 at the end. The
    // note-off and the note-on with velocity 0 must not drive the link.
    juce::MidiBuffer buffer;
    buffer.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100), 0);
    buffer.addEvent (juce::MidiMessage::noteOff (10, 36), 5);
    buffer.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8) 0), 6); // a note-off too
    buffer.addEvent (juce::MidiMessage::noteOn (10, 38, (juce::uint8) 1), 7);
    // The copy is taken first because the pass is handed the buffer itself. The links must act
    // without taking the notes out of it.
    const auto before = buffer;
    rig.map->process (buffer);

    EXPECT_EQ (rig.value (targets::p1Level), 1.0f);
    EXPECT_EQ (rig.map->postedAction.load(), 6);
    // The assert also protects the loop below, which walks both buffers but tests just one of them
    // for its end.
    ASSERT_EQ (buffer.getNumEvents(), before.getNumEvents());
    for (auto a = buffer.begin(), b = before.begin(); a != buffer.end(); ++a, ++b)
        EXPECT_EQ ((*a).getMessage().getDescription(), (*b).getMessage().getDescription());

    rig.note (10, 36);
    EXPECT_EQ (rig.value (targets::p1Level), 0.0f);
}

TEST (MidiMapProcess, TheUserLayerWinsOverTheControllerLayer)
{
    MapRig rig;
    // Both bounds are 0.5, so whatever this link writes is about 0.5. Had the user link borrowed
    // these flags, its level could not reach 1.0.
    MapRig::linkCc (rig.map->controller, 1, 7, targets::p2Level, rangeFlags (0.5f, 0.5f));
    MapRig::linkCc (rig.map->user, 1, 7, targets::p1Level);
    rig.set (targets::p2Level, 0.1f);
    rig.cc (1, 7, 127);
    EXPECT_NEAR (rig.value (targets::p1Level), 1.0f, tolerance) << "the user's own flags, not the controller's";
    EXPECT_NEAR (rig.value (targets::p2Level), 0.1f, tolerance);

    // Targets are stored plus one, so 0 means unlinked. With the user's entry gone, the
    // controller's link on the same CC shows through.
    rig.map->user.ccTarget[7] = 0;
    rig.cc (1, 7, 0);
    EXPECT_NEAR (rig.value (targets::p2Level), decoded (0.5f), tolerance);
}

TEST (MidiMapProcess, ProgramChangesArePostedWhateverIsLinked)
{
    MapRig rig;
    rig.play ({ juce::MidiMessage::programChange (1, 5) });
    EXPECT_EQ (rig.map->postedProgram.exchange (-1), 5);

    // The mailbox holds one program, so the later of two in a block wins. The channel makes no
    // difference.
    rig.play ({ juce::MidiMessage::programChange (16, 9), juce::MidiMessage::programChange (3, 127) });
    EXPECT_EQ (rig.map->postedProgram.load(), 127);

    // The same program again is posted again.
    rig.play ({ juce::MidiMessage::programChange (3, 127) });
    EXPECT_EQ (rig.map->postedProgram.exchange (-1), 127);
}

TEST (MidiMapProcess, KnobLearnsIgnoreKeysAndCompleteOnTheFirstController)
{
    MapRig rig;
    auto& map = *rig.map;
    MapRig::linkNote (map.user, 1, 60, targets::p1On);
    // A level is a continuous target, so keys cannot complete this learn; they are counted in
    // `keysSeen` instead, whether linked (60) or not (61).
    map.learnTarget = targets::p2Level;
    ASSERT_GT (rig.value (targets::p1On), 0.5f);

    rig.note (1, 60);
    rig.note (1, 61);
    EXPECT_EQ (map.keysSeen.load(), 2);
    EXPECT_EQ (map.learnTarget.load(), targets::p2Level);
    EXPECT_EQ (rig.value (targets::p1On), 0.0f) << "the key still drives its own link";

    rig.set (targets::p2Level, 0.5f);
    rig.cc (2, 99, 127); // any CC completes any learn
    EXPECT_EQ (map.learnTarget.load(), -1);
    // The report is the control's index plus one, which leaves 0 free for "nothing learned", as CC
    // 0 on channel 1 would otherwise look the same.
    EXPECT_EQ (map.learned.load(), MidiMap::controlIndex (2, 99) + 1);
    EXPECT_NEAR (rig.value (targets::p2Level), 0.5f, tolerance) << "the learning message drives nothing";
    // The same message again now finds the new link and no learn waiting, so it drives the level.
    rig.cc (2, 99, 127);
    EXPECT_NEAR (rig.value (targets::p2Level), 1.0f, tolerance);
    EXPECT_EQ (map.keysSeen.load(), 2);
}

TEST (MidiMapProcess, SwitchAndActionLearnsCompleteOnTheFirstKey)
{
    for (const int target : { targets::p1AOn, targets::playMode, targets::recIn })
    {
        SCOPED_TRACE (target);
        MapRig rig;
        auto& map = *rig.map;
        // Actions have no parameter value to read, so they are kept away from `rig.value` here and
        // below.
        const float before = target < MidiMap::firstAction ? rig.value (target) : 0.0f;
        map.learnTarget = target;
        rig.play ({ juce::MidiMessage::noteOn (4, 50, (juce::uint8) 0), juce::MidiMessage::noteOff (4, 51) });
        EXPECT_EQ (map.learnTarget.load(), target) << "no velocity, no learn";

        rig.note (4, 50);
        EXPECT_EQ (map.learnTarget.load(), -1);
        // `noteReport` is a flag on top of the index, telling a learned key from a learned CC of
        // the same channel and number.
        EXPECT_EQ (map.learned.load(), (MidiMap::controlIndex (4, 50) + 1) | MidiMap::noteReport);
        EXPECT_EQ (map.keysSeen.load(), 0);
        EXPECT_EQ (map.postedAction.load(), -1) << "the learning key drives nothing";
        if (target < MidiMap::firstAction)
        {
            EXPECT_EQ (rig.value (target), before);
        }

        // The second press shows that the link was really made: a switch flips and an action is
        // posted.
        rig.note (4, 50);
        if (target < MidiMap::firstAction)
        {
            EXPECT_EQ (rig.value (target), 1.0f - before);
        }
        else
        {
            EXPECT_EQ (map.postedAction.load(), target - MidiMap::firstAction);
        }
    }
}

TEST (MidiMapProcess, BlocksWithMidiAreCountedOnce)
{
    MapRig rig;
    // An empty block must not count.
    rig.map->process ({});
    EXPECT_EQ (rig.map->midiSeen.load(), 0);
    // Three messages in one block count once. Pitch wheel and clock drive no link but still count
    // as MIDI.
    rig.play ({ cc (1, 1, 1), cc (1, 2, 2), juce::MidiMessage::pitchWheel (1, 100) });
    rig.play ({ juce::MidiMessage::midiClock() });
    EXPECT_EQ (rig.map->midiSeen.load(), 2);
}

TEST (MidiMapProcess, TargetsWithNoParameterObjectSetNothing)
{
    RigProcessor processor;
    // A copy, so that `processor.targets` still reaches the parameters that are taken out of the
    // list given to the map.
    auto list = processor.targets;
    list[(size_t) targets::p1Level] = nullptr;
    list.resize (100); // the pad axes and everything past 99 have no object
    MidiMap map (list);
    // The links cover a null entry, an index past the end of the shortened list, a relative step
    // far past it and a note link further still. Each has to be checked against the list before it
    // is used.
    MapRig::linkCc (map.user, 1, 1, targets::p1Level);
    MapRig::linkCc (map.user, 1, 2, targets::padX);
    MapRig::linkCc (map.user, 1, 3, 5000, rangeFlags (0, 1, false, false, LinkFlags::relativeTwos));
    MapRig::linkNote (map.user, 1, 1, 77777);

    juce::MidiBuffer buffer;
    for (const auto& m : { cc (1, 1, 127), cc (1, 2, 127), cc (1, 3, 1), juce::MidiMessage::noteOn (1, 1, 1.0f) })
        buffer.addEvent (m, 0);
    map.process (buffer);
    // Read through the processor's full list, the two parameters must still hold the values they
    // started with.
    EXPECT_NEAR (processor.targets[(size_t) targets::padX]->getValue(), 0.5f, tolerance);
    EXPECT_NEAR (processor.targets[(size_t) targets::p1Level]->getValue(), 0.75f, tolerance);
    EXPECT_EQ (map.postedAction.load(), -1);
}

TEST (MidiMapProcess, DataBytesAreReadAsSevenBits)
{
    MapRig rig;
    MapRig::linkCc (rig.map->user, 16, 7, targets::p1Level);
    // 0xbf is a controller message on channel 16. Masked to seven bits, 0x87 is 7 and 0xff is 127;
    // unmasked, the number would be 135, which is no CC at all.
    const juce::uint8 stray[] = { 0xbf, 0x87, 0xff }; // CC 7 = 127 with high bits set
    juce::MidiBuffer buffer;
    buffer.addEvent (stray, 3, 0);
    rig.map->process (buffer);
    EXPECT_NEAR (rig.value (targets::p1Level), 1.0f, tolerance);
}

// The pass runs on the audio thread: with every kind of message, a learn completing,
// a version reset and a long SysEx in the block, it allocates nothing.
TEST (MidiMapProcess, ProcessNeverAllocates)
{
    MapRig rig;
    auto& map = *rig.map;
    MapRig::linkCc (map.user, 1, 7, targets::p1Level, rangeFlags (0, 1, false, true));
    MapRig::linkCc (map.user, 1, 1, targets::p2Level, rangeFlags (0, 1, false, false, LinkFlags::fine14Bit));
    MapRig::linkCc (map.controller, 1, 8, targets::p1On);
    MapRig::linkCc (map.user, 1, 9, targets::output, rangeFlags (0, 1, false, false, LinkFlags::relativeTwos));
    MapRig::linkNote (map.user, 1, 36, targets::nextPad);
    rig.linkNrpn (map.user, 0, 1, 130, targets::spaceSize);

    // juce::MidiMessage holds just short messages inside itself, so making one from 300 bytes
    // would allocate. The pass has to get by these without doing so.
    std::vector<juce::uint8> sysex (300, 0x11);
    sysex.front() = 0xf0;
    sysex.back() = 0xf7;

    juce::MidiBuffer buffer;
    int at = 0;
    buffer.addEvent (sysex.data(), (int) sysex.size(), at++);
    for (const auto& m : { cc (1, 7, 64), cc (1, 1, 30), cc (1, 33, 9), cc (1, 8, 127), cc (1, 9, 3),
                           juce::MidiMessage::noteOn (1, 36, 1.0f), cc (1, 99, 1), cc (1, 98, 2), cc (1, 6, 70),
                           cc (1, 38, 5), juce::MidiMessage::programChange (1, 3), juce::MidiMessage::pitchWheel (1, 9) })
        buffer.addEvent (m, at++);
    buffer.addEvent (sysex.data(), (int) sysex.size(), at++);
    juce::MidiBuffer learning;
    learning.addEvent (cc (3, 3, 3), 0);

    map.process (buffer); // the first block resets the runtime
    // Raised before counting starts, so the runtime reset takes place inside the counted part.
    map.version.fetch_add (1);

    // The buffers are filled before this point, because adding events allocates and would be
    // counted against the pass.
    AllocationCounter counter;
    map.process (buffer);
    map.learnTarget = targets::vaivenPos;
    map.process (learning);
    map.process (buffer);
    EXPECT_EQ (counter.count(), 0);
    EXPECT_EQ (map.learned.load(), MidiMap::controlIndex (3, 3) + 1);
    // Coarse 70 and fine 5 join to 70 * 128 + 5 = 8965, about 0.547.
    EXPECT_NEAR (rig.value (targets::spaceSize), (float) ((70 << 7) | 5) / 16383.0f, tolerance)
        << "the events after the SysEx are still handled";
}

} // namespace vesk::test
