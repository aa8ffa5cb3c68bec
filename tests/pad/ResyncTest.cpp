// A state tree replaced as a whole, as when the processor restores a saved state.
#include "tests/pad/PadRig.h"

#include <gtest/gtest.h>

namespace
{
using vesk::test::PadRig;

TEST (PadResync, AStateReplacedDuringATouchEndsItsGesturesAndMovesNoTarget)
{
    PadRig rig;
    rig.setValue ("p1ASize", 0.2f);
    const auto saved = rig.processor.parameters.copyState(); // X at 0.5, its target at 0.2

    rig.moveAxis (0, 0.8f);
    rig.tick();
    ASSERT_TRUE (rig.engine->touchOpen);
    ASSERT_EQ (rig.host.open ("p1ASize"), 1);

    const auto before = rig.engine->changes;
    rig.processor.parameters.replaceState (saved);
    // Replacing the state raises a flag straight away, while the closed touch and the ended
    // gestures are expected only after the next tick.
    EXPECT_TRUE (rig.engine->resync);
    EXPECT_GT (rig.engine->changes, before);
    EXPECT_NEAR (rig.axis (0).getValue(), 0.5f, 1e-6f);

    rig.tick();
    EXPECT_FALSE (rig.engine->touchOpen);
    EXPECT_TRUE (rig.engine->touched.empty());
    EXPECT_TRUE (rig.host.balanced());
    EXPECT_NEAR (rig.value ("p1ASize"), 0.2f, 1e-6f);
    // The restored 0.5 has to become the engine's reference for X. If lastValue stayed at 0.8, the
    // jump would look like a move and write 0.5 over the restored target value of 0.2.
    EXPECT_EQ (rig.engine->lastValue[0], rig.axis (0).getValue());
    EXPECT_EQ (rig.engine->centreX, rig.axis (0).getValue());

    // The engine still listens to the new state, and the next change opens a new touch.
    rig.engine->set ("hold", true);
    EXPECT_TRUE (rig.processor.parameters.state.getChildWithName ("PAD")["hold"]);
    rig.moveAxis (0, 0.6f);
    rig.tick();
    EXPECT_TRUE (rig.engine->touchOpen);
    // One begin from the touch cut short by the restore and one from this new move.
    EXPECT_EQ (rig.host.begun ("p1ASize"), 2);
    EXPECT_NEAR (rig.value ("p1ASize"), 0.6f, 1e-6f);
}

TEST (PadResync, AStateWithoutPadSettingsGetsTheFirstTemplateAgain)
{
    PadRig rig;
    // Starts from a template other than the first, so that finding THE BODY afterwards proves it
    // was applied again.
    rig.engine->applyTemplate (rig.engine->setup.factoryTemplates[2], false);
    auto bare = rig.processor.parameters.copyState();
    bare.removeChild (bare.getChildWithName ("PAD"), nullptr);

    rig.processor.parameters.replaceState (bare);
    rig.tick();
    EXPECT_EQ (rig.engine->templateName(), "THE BODY");
    // Filling in the missing settings must not become a step the user can undo.
    EXPECT_FALSE (rig.processor.undoManager.canUndo());
}

TEST (PadResync, TheDriveTurnsAroundTheRestoredDotWithoutRestarting)
{
    PadRig rig;
    rig.moveAxis (0, 0.3f);
    rig.moveAxis (1, 0.7f);
    const auto saved = rig.processor.parameters.copyState();
    rig.moveAxis (0, 0.5f);
    rig.moveAxis (1, 0.5f);
    rig.engine->setDrive (true);
    // Any value other than zero would do here: a restart would show as a changed phase.
    rig.engine->phase = 0.4;

    rig.engine->dragging = true; // keep the drive from moving the dot
    rig.processor.parameters.replaceState (saved);
    rig.tick();
    EXPECT_NEAR (rig.engine->centreX, 0.3f, 1e-6f);
    EXPECT_NEAR (rig.engine->centreY, 0.7f, 1e-6f);
    EXPECT_EQ (rig.engine->phase, 0.4);
}

} // namespace
