// Applying a template: what it writes, how it undoes, and the touch it closes.
#include "tests/pad/PadRig.h"

#include <gtest/gtest.h>

namespace
{
using vesk::test::PadRig;

// The fourteen properties a template owns: the mode, a target, a corner and a direction for each
// of four indexes (1 + 4 x 3), and the name.
juce::StringArray templateKeys()
{
    juce::StringArray keys { "corners" };
    for (int i = 0; i < 4; ++i)
        keys.addArray ({ "t" + juce::String (i), "c" + juce::String (i), "d" + juce::String (i) });
    keys.add ("template");
    return keys;
}

juce::StringArray snapshot (juce::ValueTree pad)
{
    juce::StringArray values;
    // A missing property reads as an empty string, so a snapshot treats absent and empty values
    // alike. Undo may therefore remove a property or blank it.
    for (const auto& key : templateKeys())
        values.add (pad[juce::Identifier (key)].toString());
    return values;
}

TEST (PadTemplates, ApplyingWritesEveryTargetAndDirectionAndKeepsTheRest)
{
    PadRig rig;
    const auto& templates = rig.engine->setup.factoryTemplates;
    // Hold and rate are moved off their defaults first, otherwise a template that reset them would
    // go unnoticed.
    rig.engine->setHold (true);
    rig.engine->set ("rate", 4);
    const auto x = rig.axis (0).getValue();

    rig.engine->applyTemplate (templates[3], false); // DROP OUT: all four corners down
    EXPECT_TRUE (rig.engine->isCorners());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (rig.pad()["t" + juce::String (i)].toString(), "");
        EXPECT_TRUE (rig.engine->cornerDown (i));
    }
    // cornerTarget gives a position in the engine's target list, so it is compared with the
    // position of the id in that same list.
    EXPECT_EQ (rig.engine->cornerTarget (3), rig.targetOf ("p4Level"));

    rig.engine->applyTemplate (templates[0], false); // THE BODY: corners emptied, all up
    EXPECT_FALSE (rig.engine->isCorners());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (rig.pad()["c" + juce::String (i)].toString(), "");
        EXPECT_FALSE (rig.engine->cornerDown (i));
    }
    EXPECT_EQ (rig.engine->templateName(), "THE BODY");
    EXPECT_TRUE (rig.engine->isHold());
    EXPECT_EQ (rig.engine->driveRate(), 4);
    EXPECT_EQ (rig.axis (0).getValue(), x);
}

TEST (PadTemplates, UndoTakesBackAllFourteenPropertiesTogether)
{
    PadRig rig;
    const auto before = snapshot (rig.pad());

    // Opens a fresh transaction so that the template's writes are grouped in it and one undo can
    // take them back.
    rig.processor.undoManager.beginNewTransaction ("TEMPLATE");
    rig.engine->applyTemplate (rig.engine->setup.factoryTemplates[2], true); // FOUR OBJECTS
    const auto after = snapshot (rig.pad());
    EXPECT_EQ (rig.engine->templateName(), "FOUR OBJECTS");
    EXPECT_TRUE (rig.engine->cornerDown (2));

    ASSERT_TRUE (rig.processor.undoManager.undo());
    EXPECT_EQ (snapshot (rig.pad()), before);
    EXPECT_FALSE (rig.processor.undoManager.canUndo()); // one step held it all

    ASSERT_TRUE (rig.processor.undoManager.redo());
    EXPECT_EQ (snapshot (rig.pad()), after);
}

TEST (PadTemplates, ApplyingWithoutUndoLeavesNoStep)
{
    PadRig rig;
    rig.engine->applyTemplate (rig.engine->setup.factoryTemplates[2], false);
    EXPECT_FALSE (rig.processor.undoManager.canUndo());
    // Checks the running transaction as well, since an action could be recorded there without the
    // test asking for it.
    EXPECT_EQ (rig.processor.undoManager.getNumActionsInCurrentTransaction(), 0);
}

TEST (PadTemplates, ApplyingEndsAnOpenTouchAndTheNextMoveTouchesTheNewTargets)
{
    PadRig rig;
    rig.moveAxis (0, 0.9f);
    rig.tick();
    ASSERT_TRUE (rig.engine->touchOpen);
    // Read after the tick, when the touch has already written the target, so a later change can
    // come only from applying the template.
    const auto size = rig.value ("p1ASize");

    rig.engine->applyTemplate (rig.engine->setup.factoryTemplates[1], true); // WHERE YOU HIT
    EXPECT_FALSE (rig.engine->touchOpen);
    EXPECT_TRUE (rig.host.balanced());
    EXPECT_EQ (rig.value ("p1ASize"), size); // left where the touch put it

    rig.moveAxis (0, 0.3f);
    rig.tick();
    EXPECT_NEAR (rig.value ("p1APosition"), 0.3f, 1e-6f);
    EXPECT_EQ (rig.host.open ("p1APosition"), 1);
}

TEST (PadTemplates, AnIntegerParameterNamedForWMovesNothing)
{
    PadRig rig;
    rig.engine->applyTemplate (rig.engine->setup.factoryTemplates[1], false); // W: "p1AModes"
    EXPECT_EQ (rig.pad()["t3"].toString(), "p1AModes");
    // The setting keeps the name, but it resolves to no target because the rig offers only
    // real-valued parameters. Here -1 means that nothing is moved.
    EXPECT_EQ (rig.engine->axisTarget (3), -1);

    const auto modes = rig.value ("p1AModes");
    rig.moveAxis (3, 0.1f);
    rig.tick();
    EXPECT_EQ (rig.value ("p1AModes"), modes);
    // W alone moved, yet the touch holds three parameters: those named for X, Y and Z, without the
    // integer one that did not resolve.
    EXPECT_EQ (rig.engine->touched.size(), 3u);
}

} // namespace
