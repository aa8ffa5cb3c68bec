// RANDOM: what a roll draws and changes, how the amount blends it, what it keeps for
// the ORIGINAL key, and that one undo takes it all back.
#include "tests/processor/vaiven/VaivenRig.h"
#include "processor/random/Rolling.h"
#include "core/factory/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vesk::tolvane;
using namespace vesk::test;

namespace
{
    // The groups that roll parameters of the sound. PARTS, PATTERN, VAIVEN and EVERY PAD are left
    // out, because whether they are among the groups is what the tests vary.
    const juce::StringArray soundGroups { "PAD", "STRIKER", "BODY", "WIRE", "DAMPER", "CASE" };

    // Takes the list by value, so adding words to it leaves the shared soundGroups as it was for
    // the next test.
    juce::StringArray with (juce::StringArray groups, std::initializer_list<const char*> more)
    {
        for (auto* word : more)
            groups.add (word);
        return groups;
    }

    // Tells the case's parameters from the other globals by two index ranges, both ends included.
    // It depends on the order of the global indices: a parameter placed between spaceType and
    // spaceDecay, or between echoType and echoFeedback, counts as case too.
    bool isCase (int index)
    {
        return (index >= global::spaceType && index <= global::spaceDecay) || (index >= global::echoType && index <= global::echoFeedback);
    }

    // The common start of the roll tests: factory preset 3, pad 2 selected, the wire off on pad 4
    // alone, and an empty undo history. The processor is a member with an initialiser, so it
    // exists before the constructor body sets it up.
    struct Rolls : ::testing::Test
    {
        Rolls()
        {
            processor->loadFactoryPreset (3);
            processor->held.selectedPad = 2;
            // Every pad's wire on but pad 4's, so body B is rolled there only when it sounds.
            for (int pad = 0; pad < numPads; ++pad)
                setReal (*processor, padParam (pad, slot::wireOn), pad == 4 ? 0.0f : 1.0f);
            processor->parameters.copyState(); // into the tree now, not into the first roll
            // Tests here count undo steps from zero, so whatever the setup left in the history has
            // to go.
            processor->undoManager.clearUndoHistory();
        }

        std::unique_ptr<VeskTolvaneProcessor> processor = makeProcessor();
    };
} // namespace

TEST (Rolling, TheLabelNamesTheGroupsAndHowFarTheAmountGoes)
{
    struct Case { float amount; const char* word; };
    // The values sit on both sides of each border, since a border belongs to the word above it:
    // 0.2499 is still SUBTLE and 0.25 is already MILD. The same holds at 0.5 for BOLD and 0.8 for
    // WILD.
    const Case cases[] = { { 0.0f, "SUBTLE" }, { 0.1f, "SUBTLE" }, { 0.2499f, "SUBTLE" }, { 0.25f, "MILD" }, { 0.3f, "MILD" },
                           { 0.4999f, "MILD" }, { 0.5f, "BOLD" }, { 0.7999f, "BOLD" }, { 0.8f, "WILD" }, { 1.0f, "WILD" } };
    for (const auto& c : cases)
        EXPECT_EQ (rollLabel ({ "STRIKER", "BODY", "EVERY PAD" }, c.amount),
                   juce::String ("RANDOM  STRIKER BODY EVERY PAD  (") + c.word + ")") << c.amount;

    // The same groups through a real roll, to show that the undo step carries this label: 0.3 lies
    // between 0.25 and 0.5, so it reads MILD.
    auto processor = makeProcessor();
    processor->roll ({ "STRIKER", "BODY", "EVERY PAD" }, 0.3f);
    EXPECT_EQ (undoLabels (processor->undoManager)[0], "RANDOM  STRIKER BODY EVERY PAD  (MILD)");
}

TEST (Rolling, TheSkewedSpaceIsTheKnobsTravel)
{
    for (int i = 0; i < numParams; ++i)
    {
        const auto& spec = getParamSpec (i);
        if (spec.kind != ParamSpec::realKind)
            continue;
        for (const float n : { 0.0f, 0.25f, 0.5f, 0.9f, 1.0f })
        {
            // JUCE's own range with the same skew is the reference. Its interval is 0, so it does
            // not snap values, and the tolerance grows with the parameter's span.
            const double v = fromSkewed (spec, n);
            EXPECT_NEAR (v, juce::NormalisableRange<float> (spec.min, spec.max, 0.0f, (float) skewOf (spec)).convertFrom0to1 (n),
                         1.0e-4 * (spec.max - spec.min)) << spec.id;
            EXPECT_NEAR (toSkewed (spec, v), n, 1.0e-6) << spec.id;
        }
        // Only a centre strictly inside the range can sit at half travel. With a range of 0 to 10
        // and a centre of 2, the value 2 must come out as 0.5, not as 0.2.
        if (spec.centre > spec.min && spec.centre < spec.max)
        {
            EXPECT_NEAR (toSkewed (spec, spec.centre), 0.5, 1.0e-6) << spec.id;
        }
    }
}

TEST_F (Rolls, AtAmountZeroNothingChangesButVaivenAndItsShores)
{
    const auto before = realValues (*processor);
    const auto heldBefore = processor->held;
    processor->roll (with (soundGroups, { "PARTS", "PATTERN", "EVERY PAD" }), 0.0f);
    EXPECT_EQ (realValues (*processor), before);
    EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (processor->held, heldBefore));
    EXPECT_TRUE (processor->undoManager.getUndoDescriptions().isEmpty()); // nothing to undo
    // The roll is kept although nothing moved, so a later blend still has a base and a target to
    // work between.
    ASSERT_TRUE (processor->liveRoll.has_value());

    processor->roll (with (soundGroups, { "VAIVEN" }), 0.0f);
    const auto after = realValues (*processor);
    // Only indices below vaivenOn are compared, because VAIVEN sets its own parameters at any
    // amount, even 0.
    for (int i = 0; i < numParams; ++i)
        if (i < global::vaivenOn)
        {
            EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << getParamSpec (i).id;
        }
    EXPECT_EQ (after[global::vaivenOn], 1.0f);
    EXPECT_EQ (after[global::vaivenPos], 0.0f);
    const int route = (int) after[global::vaivenRoute];
    EXPECT_LE (route, 2);
    // Shore 0 stays empty and the route decides how many follow: route 0 stores shore 1 alone,
    // route 2 stores shores 1 to 3.
    for (int k = 0; k < numShores; ++k)
        EXPECT_EQ (processor->shores[(size_t) k].has_value(), k >= 1 && k <= route + 1) << k;
}

TEST_F (Rolls, AtAmountOneEveryRolledItemTakesItsTarget)
{
    processor->roll (with (soundGroups, { "PARTS", "PATTERN", "EVERY PAD" }), 1.0f);
    const auto& roll = *processor->liveRoll;
    const auto now = realValues (*processor);
    int moved = 0;
    for (int i = 0; i < numParams; ++i)
    {
        EXPECT_NEAR (now[(size_t) i], roll.target[i], 1.0e-4f * (getParamSpec (i).max - getParamSpec (i).min)) << getParamSpec (i).id;
        // Counts parameters whose target differs from the base. Without the minimum checked after
        // the loop, a roll that drew nothing would pass the comparisons above.
        moved += roll.target[i] != roll.base[i] ? 1 : 0;
        if (! rollable (i))
        {
            // A parameter that may not be rolled still has a target, equal to its base, so a blend
            // at full amount leaves it where it was.
            EXPECT_EQ (roll.target[i], roll.base[i]) << getParamSpec (i).id;
        }
    }
    EXPECT_GT (moved, 100);
    EXPECT_TRUE (processor->held.pattern == roll.heldTarget.pattern);
    EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (processor->held, roll.heldTarget));

    // Thresholds keep clear of both ends, so that amount 0 lies below them all and gives the base
    // everywhere, while amount 1 lies above them all and gives the target everywhere.
    for (const float t : roll.threshold)
        EXPECT_TRUE (t >= 0.02f && t < 0.98f);
    for (const float t : roll.stepThreshold)
        EXPECT_TRUE (t >= 0.02f && t < 0.98f);

    // Tune lands on whole semitones; BEND on half its travel.
    for (int pad = 0; pad < numPads; ++pad)
    {
        EXPECT_EQ (roll.target[padParam (pad, slot::tune)], std::round (roll.target[padParam (pad, slot::tune)]));
        EXPECT_LE (std::abs (roll.target[padParam (pad, slot::bend)]), 6.0f);
    }
}

TEST_F (Rolls, WithoutEveryPadOnlyTheSelectedPadAndTheCaseChange)
{
    const auto before = realValues (*processor);
    const auto heldBefore = processor->held;
    processor->roll (with (soundGroups, { "PARTS", "PATTERN" }), 1.0f);
    const auto after = realValues (*processor);
    int selectedMoved = 0, caseMoved = 0;
    for (int i = 0; i < numParams; ++i)
    {
        const bool changed = after[(size_t) i] != before[(size_t) i];
        // Pad parameters come first, slotsPerPad of them for one pad after another, so the
        // whole-number division gives the pad: index 2 * slotsPerPad is the first slot of pad 2.
        // From firstGlobal on the division means nothing, hence the first condition.
        if (i < firstGlobal && i / slotsPerPad == 2)
            selectedMoved += changed ? 1 : 0;
        else if (isCase (i))
            caseMoved += changed ? 1 : 0;
        else
            EXPECT_FALSE (changed) << getParamSpec (i).id;
    }
    // Lower bounds, so that a roll which changes nothing at all cannot pass.
    EXPECT_GT (selectedMoved, 10);
    EXPECT_GT (caseMoved, 0);

    for (int pad = 0; pad < numPads; ++pad)
    {
        if (pad == 2)
            continue;
        // The parameters were compared above. The parts and the pattern are held outside them, so
        // the pads that were not selected are checked again here, both bodies and the whole row.
        EXPECT_EQ (processor->held.parts[pad][0].name, heldBefore.parts[pad][0].name);
        EXPECT_EQ (processor->held.parts[pad][1].name, heldBefore.parts[pad][1].name);
        EXPECT_EQ (processor->held.pattern.length[pad], heldBefore.pattern.length[pad]);
        for (int s = 0; s < Pattern::steps; ++s)
            EXPECT_EQ (processor->held.pattern.level[pad][s], heldBefore.pattern.level[pad][s]);
    }
}

TEST_F (Rolls, PartsLeaveBodyBAloneWhereTheWireIsOffAndPatternsKeepTheirPositions)
{
    // Gives one step a position other than the default -1, so the check in the loop can tell a
    // kept position from one that was reset.
    processor->setStepPosition (4, 5, 0.25f);
    const auto heldBefore = processor->held;
    int bodyBChanged = 0;
    // The draws are random, so a single round could keep the rules by luck. The check on pad 4
    // needs its wire to stay off through all the rounds, and no sound group is among those rolled.
    for (int round = 0; round < 40; ++round)
    {
        processor->roll ({ "PARTS", "PATTERN", "EVERY PAD" }, 1.0f);
        const auto& target = processor->liveRoll->heldTarget;
        EXPECT_EQ (target.parts[4][1].name, heldBefore.parts[4][1].name) << round;
        // Compared with the base of the same roll, not with the state before the first round, as
        // the rounds build on one another.
        bodyBChanged += target.parts[3][1].name != processor->liveRoll->heldBase.parts[3][1].name ? 1 : 0;
        EXPECT_EQ (target.pattern.position[4][5], 0.25f);
        for (int pad = 0; pad < numPads; ++pad)
        {
            const int length = target.pattern.length[pad], was = processor->liveRoll->heldBase.pattern.length[pad];
            // A row either keeps its length or gets a new one from 5 to 16, so a kept length
            // outside that range is also accepted.
            EXPECT_TRUE (length == was || (length >= 5 && length <= 16)) << length;
            for (int s = 0; s < Pattern::steps; ++s)
            {
                const float level = target.pattern.level[pad][s], pitch = target.pattern.pitch[pad][s];
                // A rolled step is either silent or at least half as loud as full level, which it
                // never quite reaches.
                EXPECT_TRUE (level == 0.0f || (level >= 0.5f && level < 1.0f));
                EXPECT_TRUE (pitch == 0 || pitch == -12 || pitch == -5 || pitch == 5 || pitch == 7 || pitch == 12);
            }
        }
    }
    // Leaves room for up to nine of the 40 rounds in which body B ends with the name it already
    // had.
    EXPECT_GT (bodyBChanged, 30); // where the wire is on, body B is rolled too
}

TEST_F (Rolls, TheOriginalKeysMembersAfterOneRollAndAfterASecond)
{
    const auto original = realValues (*processor);
    const auto originalHeld = processor->held;
    processor->roll ({ "PATTERN", "STRIKER" }, 1.0f);
    // Both halves of the original must be present before they are read below: the parameter values
    // and the held state are stored apart.
    ASSERT_TRUE (processor->preRollValues && processor->preRollHeld);
    EXPECT_EQ (*processor->preRollValues, original);
    EXPECT_TRUE (processor->preRollHeld->pattern == originalHeld.pattern);
    // The rolled side is stored as well, so that the key can go back and forth between the two
    // sounds.
    EXPECT_EQ (processor->rolledValues, realValues (*processor));
    EXPECT_TRUE (processor->rolledHeld.pattern == processor->held.pattern);
    EXPECT_FALSE (processor->showingPreRoll);

    processor->roll ({ "PATTERN", "STRIKER" }, 1.0f);
    EXPECT_EQ (*processor->preRollValues, original); // still the sound before the series
    EXPECT_TRUE (processor->preRollHeld->pattern == originalHeld.pattern);
    EXPECT_EQ (processor->rolledValues, realValues (*processor));
    EXPECT_TRUE (processor->rolledHeld.pattern == processor->held.pattern);

    // While the original is showing, a roll starts a new series from the sound as it is.
    processor->showingPreRoll = true;
    // Only the flag was set, the sound was not swapped, so this is the second roll's result.
    // Finding it in preRollValues below shows that the old original was replaced and not carried
    // on.
    const auto showing = realValues (*processor);
    processor->roll ({ "STRIKER" }, 1.0f);
    EXPECT_EQ (*processor->preRollValues, showing);
    EXPECT_FALSE (processor->showingPreRoll);

    processor->forgetRoll();
    EXPECT_FALSE (processor->liveRoll || processor->preRollValues);
}

TEST_F (Rolls, TheAmountBlendsFromTheSameBaseAndGivesTheSoundBack)
{
    const auto before = realValues (*processor);
    const auto heldBefore = processor->held;
    // Rolled at 0.6 and then blended to 0.5, so a blend that started from the current sound and
    // not from the base would miss the values expected below.
    processor->roll (with (soundGroups, { "PARTS", "PATTERN", "EVERY PAD" }), 0.6f);
    const auto& roll = *processor->liveRoll;

    // Halfway in the knob's travel for a real parameter, by threshold for the rest.
    processor->blendLive (0.5f);
    const auto half = realValues (*processor);
    for (int i = 0; i < numParams; ++i)
    {
        const auto& spec = getParamSpec (i);
        // Where base and target agree no amount can move the parameter, so there is nothing to
        // compare.
        if (roll.base[i] == roll.target[i])
            continue;
        // The midpoint is taken in knob travel, not in the parameter's unit: a base at 0.2 of the
        // travel and a target at 0.8 give 0.5. A stepped parameter cannot stand between two
        // values, so it switches once the amount passes its threshold: 0.3 has switched at 0.5,
        // 0.7 has not.
        if (spec.kind == ParamSpec::realKind)
            EXPECT_NEAR (toSkewed (spec, half[(size_t) i]), 0.5 * (toSkewed (spec, roll.base[i]) + toSkewed (spec, roll.target[i])), 1.0e-4) << spec.id;
        else
            EXPECT_EQ (half[(size_t) i], roll.threshold[i] < 0.5f ? roll.target[i] : roll.base[i]) << spec.id;
    }
    for (int row = 0; row < Pattern::rows; ++row)
        for (int s = 0; s < Pattern::steps; ++s)
            EXPECT_EQ (processor->held.pattern.level[row][s],
                       (0.5f > roll.stepThreshold[row * 16 + s] ? roll.heldTarget : roll.heldBase).pattern.level[row][s]);

    processor->blendLive (0.0f);
    const auto back = realValues (*processor);
    for (int i = 0; i < numParams; ++i)
        EXPECT_NEAR (back[(size_t) i], before[(size_t) i], 1.0e-4f * (getParamSpec (i).max - getParamSpec (i).min)) << getParamSpec (i).id;
    // The held state must match exactly, unlike the parameters above: a step is taken whole from
    // base or target, while a real parameter goes through the skew and back and may pick up
    // rounding.
    EXPECT_TRUE (processor->held.pattern == heldBefore.pattern);
    EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (processor->held, heldBefore));
}

TEST_F (Rolls, WhatTheUserMovesAfterARollStaysThroughEveryBlend)
{
    processor->roll (with (soundGroups, { "PATTERN", "EVERY PAD" }), 1.0f);
    const int pan = padParam (5, slot::pan);
    setReal (*processor, pan, -0.8f);
    processor->setStep (0, 0, 0.9f); // the user edits the pattern: the held state stops blending
    // Taken after the edit, so it holds the rolled pattern with the one changed step. That is what
    // the blends below must leave alone.
    const auto edited = processor->held.pattern;

    // Includes both ends, where a blend that still owned these values would put back the base or
    // the target in full, and goes down as well as up.
    for (const float amount : { 0.0f, 0.3f, 1.0f, 0.5f })
    {
        processor->blendLive (amount);
        EXPECT_NEAR (realValue (*processor, pan), -0.8f, 1.0e-6f) << amount;
        EXPECT_TRUE (processor->held.pattern == edited) << amount;
    }
    EXPECT_FALSE (processor->liveRoll->heldAllowed);
    // The other parameters still blend.
    processor->blendLive (0.0f);
    EXPECT_NEAR (realValue (*processor, padParam (1, slot::hard)), processor->liveRoll->base[padParam (1, slot::hard)], 1.0e-5f);
}

TEST_F (Rolls, OneUndoTakesTheWholeRollBackAndAHeldStepOnlyWhenTheHeldChanged)
{
    Host host (*processor, 48000.0, 64);
    // Whether engine A has a part waiting to be taken over. Running the host one block clears the
    // flags, so a flag found after an undo was set by that undo.
    const auto partsPublished = [&]
    {
        bool any = false;
        for (const bool dirty : processor->engineA.partDirty)
            any = any || dirty;
        return any;
    };

    const auto before = realValues (*processor);
    processor->roll ({ "CASE" }, 1.0f);
    ASSERT_EQ (processor->undoManager.getUndoDescriptions().size(), 1);
    host.run (1);
    ASSERT_FALSE (partsPublished());
    processor->undoManager.undo();
    EXPECT_FALSE (partsPublished()); // no held step to undo
    EXPECT_EQ (realValues (*processor), before);

    const auto heldBefore = processor->held;
    processor->roll ({ "PATTERN", "PARTS", "VAIVEN", "WIRE" }, 1.0f);
    // Parameters, parts, pattern and shores all change in this roll, yet they must share one step.
    // Were they split, the single undo below would bring back only some of them.
    ASSERT_EQ (processor->undoManager.getUndoDescriptions().size(), 1);
    host.run (1);
    processor->undoManager.undo();
    EXPECT_TRUE (partsPublished());
    EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (processor->held, heldBefore));
    EXPECT_TRUE (processor->held.pattern == heldBefore.pattern);
    for (const auto& shore : processor->shores)
        EXPECT_FALSE (shore.has_value());
    // The tolerance grows with the value: about 0.00001 near zero, and about 0.01 for a value of
    // 1000.
    for (int i = 0; i < numParams; ++i)
        EXPECT_NEAR (realValue (*processor, i), before[(size_t) i], 1.0e-5f * (1 + std::abs (before[(size_t) i]))) << getParamSpec (i).id;
}

TEST_F (Rolls, VaivenShoresAreNeverInitAndNothingLiesBeyondTheRoute)
{
    for (int round = 0; round < 30; ++round)
    {
        // All shores are filled before each roll, shore 0 included, so the roll has to empty the
        // ones outside its route and not merely leave them empty.
        ShoreSet full;
        for (int k = 0; k < numShores; ++k)
            full[(size_t) k] = shoreOf ("OLD");
        processor->putShores (full);
        processor->roll ({ "VAIVEN" }, 0.5f);
        const int route = (int) realValue (*processor, global::vaivenRoute);
        ASSERT_LE (route, 2);
        for (int k = 0; k < numShores; ++k)
        {
            const bool stored = k >= 1 && k <= route + 1;
            ASSERT_EQ (processor->shores[(size_t) k].has_value(), stored) << k;
            if (stored)
            {
                EXPECT_NE (processor->shores[(size_t) k]->name, "INIT");
            }
        }
        // The rate is only checked when the tide came out on. With the tide off the test accepts
        // any rate.
        if (realValue (*processor, global::vaivenTide) > 0.5f)
        {
            EXPECT_TRUE (realValue (*processor, global::vaivenTideRate) >= 2 && realValue (*processor, global::vaivenTideRate) <= 7);
        }
    }
}

TEST_F (Rolls, LoadingAPresetKitOrSequenceForgetsTheRoll)
{
    processor->roll ({ "STRIKER" }, 1.0f);
    ASSERT_TRUE (processor->liveRoll && processor->preRollValues);
    processor->loadFactoryPreset (4);
    EXPECT_FALSE (processor->liveRoll || processor->preRollValues || processor->showingPreRoll);

    processor->blendLive (1.0f); // no live roll: nothing happens
    // Loading the preset is a step of its own on top of the roll's, and it does not clear the
    // history. The blend without a live roll must not add a third.
    EXPECT_EQ (processor->undoManager.getUndoDescriptions().size(), 2); // the roll and the preset, no more
}
