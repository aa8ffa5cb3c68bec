// Where the face puts its children, in its 1180 x 760 units, in the standalone.
#include "editor/face/FaceLayout.h"
#include "tests/editor/support/EditorRig.h"

#include <gtest/gtest.h>

namespace
{

using vesk::test::EditorRig;
using R = juce::Rectangle<int>;

// Bounds are read from the live children after one explicit layout pass in the standalone. They
// are whole units of the face, relative to each child's own parent, so a control moved on purpose
// needs its row here changed with it.
TEST (FaceLayout, EveryChildInItsPlace)
{
    EditorRig rig;
    auto& e = *rig;
    e.layoutContent();
    // The standalone gets exactly 15; the host test further down only holds the size to at most
    // 15.
    EXPECT_FLOAT_EQ (e.markSize, 15.0f);

    // Each row refers to the component itself, so the loop reads its current bounds. Module
    // controls are picked by their position in the module's list: inserting or reordering a
    // control there makes a row look at a different one, whatever its name says.
    const struct
    {
        const char* name;
        juce::Component& c;
        R bounds;
    } rows[] = {
        { "nameSpot", e.nameSpot, { 20, 12, 225, 32 } },
        { "prevKey", e.prevKey, { 255, 16, 24, 26 } },
        { "presetKey", e.presetKey, { 305, 14, 210, 30 } },
        { "nextKey", e.nextKey, { 517, 16, 24, 26 } },
        { "saveKey", e.saveKey, { 549, 17, 46, 24 } },
        { "kitKey", e.kitKey, { 601, 17, 38, 24 } },
        { "seqKey", e.seqKey, { 643, 17, 38, 24 } },
        { "vaivenKey", e.vaivenKey, { 687, 17, 62, 24 } },
        { "playKey", e.playKey, { 763, 17, 48, 24 } },
        { "tempoKnob", e.tempoKnob, { 819, 14, 30, 30 } },
        { "randomKey", e.randomKey, { 948, 16, 26, 26 } },
        { "undoKey", e.undoKey, { 974, 16, 26, 26 } },
        { "redoKey", e.redoKey, { 1000, 16, 26, 26 } },
        { "historyKey", e.historyKey, { 1026, 16, 26, 26 } },
        { "resetKey", e.resetKey, { 1052, 16, 26, 26 } },
        { "wxyzKey", e.wxyzKey, { 1078, 16, 26, 26 } },
        { "midiKey", e.midiKey, { 1104, 16, 26, 26 } },
        { "skinKey", e.skinKey, { 1131, 16, 26, 26 } },
        { "braskView", e.braskView, { 32, 88, 672, 242 } },
        { "kitView", e.kitView, { 34, 558, 668, 170 } },
        { "drawerView", e.drawerView, { 732, 200, 416, 300 } },
        { "loudKey", e.loudKey, { 224, 534, 58, 18 } },
        { "chanceKey", e.chanceKey, { 286, 534, 58, 18 } },
        { "pitchKey", e.pitchKey, { 348, 534, 58, 18 } },
        { "clearKey", e.clearKey, { 644, 534, 58, 18 } },
        { "makePartKey", e.makePartKey, { 1040, 174, 104, 20 } },
        { "drawerBKey", e.drawerBKey, { 1008, 174, 24, 20 } },
        { "drawerAKey", e.drawerAKey, { 982, 174, 24, 20 } },
        { "recInKey", e.recInKey, { 912, 175, 60, 19 } },
        { "HARD", *e.moduleControls["STRIKER"][2], { 36, 410, 32, 32 } },
        { "STRIKER choice", *e.moduleControls["STRIKER"][1], { 76, 376, 76, 22 } },
        { "MODES", *e.moduleControls["BODY A"][7], { 286, 462, 32, 32 } },
        { "B MAT", *e.moduleControls["WIRE"][7], { 542, 462, 32, 32 } },
        { "FELT", *e.moduleControls["DAMPER"][1], { 650, 400, 26, 26 } },
        { "PAD ON", *e.moduleControls["PAD"][0], { 736, 104, 34, 18 } },
        { "ECHO (send)", *e.moduleControls["PAD"][5], { 1080, 96, 32, 32 } },
        { "SPACE LEVEL", *e.moduleControls["CASE SPACE"][4], { 1030, 546, 26, 26 } },
        { "ECHO TIME", *e.moduleControls["CASE ECHO"][2], { 902, 594, 64, 22 } },
        { "ECHO LEVEL", *e.moduleControls["CASE ECHO"][4], { 1042, 592, 26, 26 } },
        { "OUTPUT", *e.moduleControls["PLAY"][4], { 1076, 680, 30, 30 } },
    };
    // EXPECT lets the loop go on, so one run reports every misplaced child by name.
    for (const auto& r : rows)
        EXPECT_EQ (r.c.getBounds(), r.bounds) << r.name;

    // The three areas frame the views above with a margin: the drawer view spans 732 to 1148
    // across, inside 724 to 1156. They also stack with the plates 8 units apart: 64 + 272 = 336,
    // and the next row starts at 344.
    EXPECT_EQ (e.braskArea, R (24, 64, 688, 272));
    EXPECT_EQ (e.kitArea, R (24, 528, 688, 208));
    EXPECT_EQ (e.partsArea, R (724, 168, 432, 340));
}

TEST (FaceLayout, SevenPlatesHoweverOftenItRuns)
{
    EditorRig rig;
    // The plates must be rebuilt on each pass; three passes that only appended would leave at
    // least 21.
    for (int i = 0; i < 3; ++i)
        rig->layoutContent();

    // Compared by index, so the order of the plates counts as well as their places.
    const struct
    {
        const char* title;
        R bounds;
    } plates[] = {
        { "02  STRIKER", { 24, 344, 140, 176 } }, { "03  BODY A", { 172, 344, 220, 176 } },
        { "04  WIRE + BODY B", { 400, 344, 206, 176 } }, { "05  DAMPER", { 614, 344, 98, 176 } },
        { "07  PAD", { 724, 64, 432, 96 } }, { "08  CASE", { 724, 516, 432, 124 } }, { "09  PLAY", { 724, 648, 432, 88 } },
    };
    // ASSERT stops here on a wrong count, because the loop below indexes the editor's list by this
    // table's length.
    ASSERT_EQ (rig->plates.size(), std::size (plates));
    for (size_t i = 0; i < std::size (plates); ++i)
    {
        EXPECT_EQ (rig->plates[i].title, plates[i].title);
        EXPECT_EQ (rig->plates[i].bounds, plates[i].bounds);
    }
}

TEST (FaceLayout, InAHostTheHiddenKeysArePlacedToo)
{
    vesk::test::EditorOptions o;
    o.standalone = false;
    EditorRig rig (o);
    rig->layoutContent();
    EXPECT_FALSE (rig->playKey.isVisible());
    // Hidden, yet given the same place as in the standalone.
    EXPECT_EQ (rig->playKey.getBounds(), R (763, 17, 48, 24));
    EXPECT_EQ (rig->tempoKnob.getBounds(), R (819, 14, 30, 30));
    EXPECT_LE (rig->markSize, 15.0f);
}

// The rows work out as 116 units, plus 30 for each started row of eight chips, plus 30 with quick
// picks. For 17 chips with picks: 116 + 90 + 30 = 236, so the top is 736 - 236 = 500.
TEST (FaceLayout, ChipDocksGrowUpwardsARowOfEightAtATime)
{
    const struct
    {
        int chips;
        bool quickPicks;
        R bounds;
    } rows[] = {
        { 10, true, { 24, 530, 688, 206 } }, // RESET: two rows of eight columns
        { 9, true, { 24, 530, 688, 206 } },  // RANDOM
        { 8, true, { 24, 560, 688, 176 } },
        { 8, false, { 24, 590, 688, 146 } },
        { 1, false, { 24, 590, 688, 146 } },
        { 17, true, { 24, 500, 688, 236 } },
        { 0, false, { 24, 620, 688, 116 } }, // no row of chips at all, never a negative one
        { 0, true, { 24, 590, 688, 146 } },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.chips) + (r.quickPicks ? " with quick picks" : ""));
        EXPECT_EQ (vesk::tolvane::chipDockBounds (r.chips, r.quickPicks), r.bounds);
        // Checks the table itself: every height grows from the same bottom edge, 736, where the
        // kit area also ends (528 + 208).
        EXPECT_EQ (r.bounds.getBottom(), 736);
    }

    // The editor places whichever of the two is open by what it holds.
    EditorRig rig;
    // Two chips and no quick picks make one row: 116 + 30 = 146 high, top at 590. The dock is put
    // straight into the editor's pointer, so only the layout call that follows can give it these
    // bounds.
    rig->randomDock = std::make_unique<vesk::tolvane::ui::RandomDock> (
        std::vector<vesk::tolvane::ui::RandomDock::Chip> { { "STRIKER", {} }, { "BODY", {} } },
        std::vector<vesk::tolvane::ui::RandomDock::Quick> {}, juce::StringArray {}, vesk::tolvane::ui::RandomDock::Words {});
    rig->layoutContent();
    EXPECT_EQ (rig->randomDock->getBounds(), R (24, 590, 688, 146));
}

} // namespace
