// The bodies view's and the parts drawer's hooks as the editor fills them, on a real
// processor: what the view paints is the selected pad as its parameters and parts stand,
// a press strikes it on both engines, a lamp flips a module in one step, a drawer click
// only lets a part be heard and a double click puts it on the drawer's body.
#include "tests/editor/bodies/BodiesHand.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/support/OffscreenRender.h"
#include "tests/support/Parts.h"

#include "core/params/PartFile.h"
#include "core/params/PartText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

int stepCount (VeskTolvaneProcessor& p)
{
    return p.undoManager.getUndoDescriptions().size();
}

TEST (BodiesWiring, TheBuildIsTheSelectedPadAsItStands)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& e = *rig;
    p.held.parts[2][0] = factoryPart ("CARDBOARD BOX");
    p.held.parts[2][1] = getFactoryParts().back();
    e.selectPad (2);

    const struct
    {
        int slotIndex;
        float value;
    } settings[] = { { slot::striker, 4.0f }, { slot::wire, 2.0f }, { slot::strOn, 0.0f }, { slot::aOn, 0.0f },
                     { slot::wireOn, 1.0f },  { slot::on, 0.0f },   { slot::hard, 0.3f } };
    for (const auto& s : settings)
        setReal (p, padParam (2, s.slotIndex), s.value);

    const auto build = e.braskView.getBuild();
    EXPECT_EQ (build.nameA, "CARDBOARD BOX");
    EXPECT_EQ (build.nameB, getFactoryParts().back().name);
    EXPECT_EQ (build.describeA, describePart (p.held.parts[2][0].part));
    EXPECT_EQ (build.describeB, describePart (p.held.parts[2][1].part));
    EXPECT_EQ (build.partA, &p.held.parts[2][0].part); // the live parts, not copies
    EXPECT_EQ (build.partB, &p.held.parts[2][1].part);
    EXPECT_EQ (build.strikerType, 4);
    EXPECT_EQ (build.wireType, 2);
    EXPECT_EQ (build.selectedPad, 2);
    EXPECT_FALSE (build.strikerOn);
    EXPECT_FALSE (build.bodyOn);
    EXPECT_TRUE (build.wireOn);
    EXPECT_FALSE (build.padOn);
    EXPECT_FLOAT_EQ (build.hardness, 0.3f);

    // Another pad's settings are not this one's: pad 1 stands at the defaults.
    e.selectPad (0);
    const auto other = e.braskView.getBuild();
    EXPECT_EQ (other.strikerType, 0);
    EXPECT_TRUE (other.strikerOn && other.bodyOn && other.padOn);
    EXPECT_FALSE (other.wireOn);
    EXPECT_EQ (other.partA, &p.held.parts[0][0].part);

    // A selected pad out of range reads the nearest pad's parts rather than past them.
    p.held.selectedPad = 11;
    EXPECT_EQ (e.braskView.getBuild().partB, &p.held.parts[7][1].part);
    p.held.selectedPad = -2;
    EXPECT_EQ (e.braskView.getBuild().partA, &p.held.parts[0][0].part);
}

TEST (BodiesWiring, TheMetersAreEngineAsAndTheListeningFlagTheProcessors)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& view = rig->braskView;
    p.engineA.view.modeLevelA[3] = 0.5f;
    p.engineA.view.modeFreqB[7] = 880.0f;
    p.engineA.view.strike = 0.7f;
    p.engineB.view.strike = 0.1f;

    View copy;
    view.getView (copy);
    EXPECT_EQ (copy.modeLevelA[3], 0.5f);
    EXPECT_EQ (copy.modeFreqB[7], 880.0f);
    EXPECT_EQ (copy.strike, 0.7f);

    EXPECT_FALSE (view.isListening());
    p.listening = true;
    EXPECT_TRUE (view.isListening());
    p.listening = false;
}

TEST (BodiesWiring, APressStrikesTheSelectedPadOnBothEnginesAndTheReleaseLetsGo)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& e = *rig;
    BodiesHand hand (e);
    e.selectPad (4);
    p.engineA.hitCount = p.engineB.hitCount = 0;

    // Body B, at its top: full strength, whichever body was struck.
    hand.down (hand.body (1, 30.0f));
    hand.up (hand.body (0, 200.0f)); // let go elsewhere
    for (auto* engine : { &p.engineA, &p.engineB })
    {
        ASSERT_EQ (engine->hitCount, 2);
        EXPECT_EQ (engine->hitQueue[0].pad, 4);
        EXPECT_FLOAT_EQ (engine->hitQueue[0].velocity, 1.0f);
        EXPECT_TRUE (engine->hitQueue[0].on);
        EXPECT_EQ (engine->hitQueue[1].pad, 4);
        EXPECT_EQ (engine->hitQueue[1].velocity, 0.0f);
        EXPECT_FALSE (engine->hitQueue[1].on);
    }
    EXPECT_EQ (stepCount (p), 0); // playing is no edit
    EXPECT_TRUE (e.statusText.isEmpty());
}

TEST (BodiesWiring, EachLampFlipsItsModuleOfTheSelectedPadAsOneStep)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& e = *rig;
    BodiesHand hand (e);
    e.selectPad (2);
    p.engineA.hitCount = 0;

    const struct
    {
        int lamp, slotIndex;
        const char* label;
    } lamps[] = { { 0, slot::strOn, "3 STRIKER OFF" }, { 1, slot::aOn, "3 BODY A OFF" }, { 2, slot::wireOn, "3 WIRE ON" } };
    for (const auto& l : lamps)
    {
        SCOPED_TRACE (l.label);
        const auto index = padParam (2, l.slotIndex);
        const auto was = realValue (p, index);
        const auto steps = stepCount (p);
        hand.click (hand.lamp (l.lamp));
        EXPECT_EQ (realValue (p, index), was > 0.5f ? 0.0f : 1.0f);
        EXPECT_EQ (stepCount (p), steps + 1);
        EXPECT_EQ (undoLabels (p.undoManager)[0], l.label);
    }
    EXPECT_EQ (p.engineA.hitCount, 0); // a lamp never strikes

    // Each step undoes alone, newest first.
    p.undoManager.undo();
    EXPECT_EQ (realValue (p, padParam (2, slot::wireOn)), 0.0f);
    EXPECT_EQ (realValue (p, padParam (2, slot::aOn)), 0.0f);
    p.undoManager.undo();
    EXPECT_EQ (realValue (p, padParam (2, slot::aOn)), 1.0f);
    EXPECT_EQ (realValue (p, padParam (2, slot::strOn)), 0.0f);
    // No other pad's switches moved.
    EXPECT_EQ (realValue (p, padParam (0, slot::strOn)), 1.0f);
}

TEST (BodiesWiring, ADrawerClickOnlyAuditionsThePartOnEngineA)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& e = *rig;
    e.selectPad (6);
    const auto glass = getFactoryParts().back();
    const auto before = p.held;

    for (const int side : { 0, 1 })
    {
        SCOPED_TRACE (side);
        e.drawerSide = side;
        p.engineB.auditionPad = -1;
        e.drawerView.onAudition (glass);
        EXPECT_TRUE (samePart (p.engineA.stagedAudition, glass.part));
        EXPECT_EQ (p.engineA.auditionPad, 6);
        EXPECT_EQ (p.engineA.auditionBodyRequest, side);
        EXPECT_FLOAT_EQ (p.engineA.auditionVelocity, 0.8f);
        EXPECT_EQ (p.engineB.auditionPad, -1); // engine B is not asked
    }
    EXPECT_EQ (stepCount (p), 0);
    EXPECT_TRUE (e.statusText.isEmpty());
    EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (p.held, before));
}

TEST (BodiesWiring, ADrawerDoubleClickPutsThePartOnTheDrawersBodyAsOneStep)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& e = *rig;
    const auto bell = getFactoryParts()[5];
    const auto untouched = p.held.parts[2][1];
    e.selectPad (2);
    e.drawerBKey.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return e.drawerSide == 1; }));

    e.drawerView.onPutOnBody (bell);
    EXPECT_EQ (e.statusText, "PART  |  " + bell.name + " ON PAD 3 B  |  UNDO TAKES IT BACK");
    EXPECT_EQ (p.held.parts[2][1].name, bell.name);
    EXPECT_TRUE (samePart (p.held.parts[2][1].part, bell.part));
    EXPECT_EQ (p.held.parts[2][0].name, untouched.name); // body A keeps its part
    EXPECT_EQ (undoLabels (p.undoManager), juce::StringArray ("PART  " + bell.name + " ON 3 B"));
    EXPECT_EQ (e.drawerView.getCurrentName(), bell.name);

    p.undoManager.undo();
    EXPECT_EQ (p.held.parts[2][1].name, untouched.name);
    EXPECT_TRUE (samePart (p.held.parts[2][1].part, untouched.part));
    EXPECT_FALSE (p.undoManager.canUndo());
}

TEST (BodiesWiring, TheDrawerNamesThePartOnItsBodyAndTheKeysChooseTheBody)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& e = *rig;
    p.held.parts[5][0].name = "TIN";
    p.held.parts[5][1].name = "CLAY";
    e.selectPad (5);
    EXPECT_EQ (e.drawerView.getCurrentName(), "TIN");

    // B, B again, then A: one key lit at a time, and a click on the lit one keeps it.
    const struct
    {
        juce::Button* key;
        int side;
        const char* name;
    } clicks[] = { { &e.drawerBKey, 1, "CLAY" }, { &e.drawerBKey, 1, "CLAY" }, { &e.drawerAKey, 0, "TIN" } };
    for (const auto& c : clicks)
    {
        c.key->triggerClick();
        pump (30);
        EXPECT_EQ (e.drawerSide, c.side);
        EXPECT_EQ (e.drawerAKey.getToggleState(), c.side == 0);
        EXPECT_EQ (e.drawerBKey.getToggleState(), c.side == 1);
        EXPECT_EQ (e.drawerView.getCurrentName(), c.name);
    }

    p.held.selectedPad = 9; // read from the nearest pad
    p.held.parts[7][0].name = "LAST";
    EXPECT_EQ (e.drawerView.getCurrentName(), "LAST");
}

TEST (BodiesWiring, TheDrawerListsTheUsersPartFilesFromTheStart)
{
    const FreshMusicFolder music;
    auto part = getFactoryParts()[3];
    ASSERT_TRUE (savePartFile (getUserPartFolder().getChildFile ("MY BOWL.part"), "MY BOWL", part.part));

    EditorRig rig;
    const auto& rows = rig->drawerView.rows;
    const auto mine = std::find_if (rows.begin(), rows.end(), [] (const auto& r) { return r.header && r.heading == "MY PARTS"; });
    ASSERT_NE (mine, rows.end());
    ASSERT_NE (mine + 1, rows.end());
    EXPECT_FALSE ((mine + 1)->header);
    EXPECT_EQ ((mine + 1)->part.name, "MY BOWL");
    EXPECT_EQ ((mine + 1)->part.family, "MINE");
}

// The face with a wired build on pad 3: BOW on body A's measured part, BUZZ to body B's,
// the drawer on B marking its part, and a recording being listened to.
TEST (BodiesWiring, AWiredBuildOnTheFace)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& e = *rig;
    p.held.parts[2][0] = getFactoryParts()[10];
    p.held.parts[2][1] = getFactoryParts()[30];
    e.selectPad (2);
    setReal (p, padParam (2, slot::striker), 3.0f);
    setReal (p, padParam (2, slot::wireOn), 1.0f);
    setReal (p, padParam (2, slot::wire), 2.0f);
    e.drawerSide = 1;
    p.listening = true;

    const auto image = render (e.content);
    EXPECT_EQ (image.getBounds(), e.content.getLocalBounds());
    writePng (image, "face-bodies-wired");
    p.listening = false;
}

} // namespace
