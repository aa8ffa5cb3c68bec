/*
 * Pins down the starting values and sizes of the plain records that the processor works with: the
 * held state, a live roll and the ferry. No processor is made, so a failure here points at the
 * records themselves. The held state must also copy in full, because rolling and undo compare and
 * restore whole copies of it.
 */
#include "processor/records/Held.h"
#include "processor/records/LiveRoll.h"
#include "processor/vaiven/Ferry.h"

#include <gtest/gtest.h>

using namespace vesk::tolvane;

TEST (Held, StartsAsInitWithTheEmptyPattern)
{
    const Held held;
    EXPECT_EQ (held.presetName, "INIT");
    EXPECT_EQ (held.program, 0);
    EXPECT_EQ (held.factory, -1);
    EXPECT_EQ (held.selectedPad, 0);
    EXPECT_TRUE (held.kitName.isEmpty());
    EXPECT_TRUE (held.sequenceName.isEmpty());
    EXPECT_TRUE (held.pattern == Pattern());
    // Comparing with a default Pattern, as above, would pass whatever the defaults were, so the
    // loop names the values themselves.
    for (int row = 0; row < Pattern::rows; ++row)
    {
        EXPECT_EQ (held.pattern.length[row], 16);
        for (int s = 0; s < Pattern::steps; ++s)
        {
            EXPECT_EQ (held.pattern.level[row][s], 0.0f);
            EXPECT_EQ (held.pattern.position[row][s], -1.0f);
            EXPECT_EQ (held.pattern.chance[row][s], 1.0f);
            EXPECT_EQ (held.pattern.pitch[row][s], 0.0f);
        }
    }
}

TEST (Held, CopiesShareNothing)
{
    Held original;
    original.parts[3][1].name = "GLASS";
    original.parts[3][1].part.count = 2;
    original.parts[3][1].part.ratio[1] = 2.5f;
    original.parts[3][1].part.nSamples = 2048;
    // The last of the 2048 samples, so a copy that stopped short would be noticed.
    original.parts[3][1].part.samples[2047] = 0.25f;

    Held copy = original;
    EXPECT_EQ (copy.parts[3][1].name, "GLASS");
    EXPECT_EQ (copy.parts[3][1].part.samples[2047], 0.25f);

    // Changes the copy in a text, in two arrays of the part and in the pattern. Shared storage in
    // any of them would show up in the original below.
    copy.parts[3][1].name = "IRON";
    copy.parts[3][1].part.ratio[1] = 3.0f;
    copy.parts[3][1].part.samples[2047] = -0.5f;
    copy.pattern.level[2][2] = 1.0f;

    EXPECT_EQ (original.parts[3][1].name, "GLASS");
    EXPECT_EQ (original.parts[3][1].part.ratio[1], 2.5f);
    EXPECT_EQ (original.parts[3][1].part.samples[2047], 0.25f);
    EXPECT_EQ (original.pattern.level[2][2], 0.0f);
}

TEST (LiveRoll, HoldsAThresholdForEveryCellAndBody)
{
    // One threshold for each of a pad's 16 steps and two bodies makes 18, and eight pads make 144.
    EXPECT_EQ (LiveRoll::numStepThresholds, 144);
    const LiveRoll roll;
    EXPECT_TRUE (roll.heldAllowed);
}

TEST (Ferry, KindsFollowTheTableAndLeavePlayOutputTempoAndVaivenToTheKnobs)
{
    const vesk::vaiven::Ferry ferry;
    ASSERT_EQ ((int) ferry.kind.size(), numParams);

    for (int i = 0; i < numParams; ++i)
    {
        // Parameters from playMode to swing, and from output to the end, stay with the knobs and
        // have kind 0. Of the rest a real one is blended, kind 1, and the others switch, kind 2.
        // The ranges follow the order of the global indices, so a new global must be placed with
        // care.
        const bool knobs = (i >= global::playMode && i <= global::swing) || i >= global::output;
        const int expected = knobs ? 0 : (getParamSpec (i).kind == ParamSpec::realKind ? 1 : 2);
        EXPECT_EQ (ferry.kind[(size_t) i], expected) << getParamSpec (i).id;
    }
    // Spot checks against the table: the mode count is stepped, a pad's level blends.
    EXPECT_EQ (ferry.kind[(size_t) padParam (0, slot::aModes)], 2);
    EXPECT_EQ (ferry.kind[(size_t) padParam (7, slot::level)], 1);
    EXPECT_EQ (ferry.kind[(size_t) global::spaceType], 2);
    EXPECT_EQ (ferry.kind[(size_t) global::spaceSize], 1);

    for (int s = 0; s < numShores; ++s)
    {
        EXPECT_EQ ((int) ferry.shoreValues[s].size(), numParams);
        EXPECT_EQ ((int) ferry.audioValues[s].size(), numParams);
        EXPECT_FALSE (ferry.shoreOn[s]);
        EXPECT_FALSE (ferry.audioOn[s]);
    }
    EXPECT_EQ (ferry.cornerPair[0], 0);
    EXPECT_EQ (ferry.cornerPair[1], 1);
    EXPECT_EQ (ferry.vaivenPosition.load(), 0.0f);
    EXPECT_EQ (ferry.version, 0);
    EXPECT_EQ (ferry.seenVersion, 0);
}
