// The pattern menus as a player meets them, on the virtual display: shown by a popup
// click on the grid or by the CLEAR key, an item chosen in the shown menu, and the choice
// carried out with what the menu took when it opened, or not at all once the editor has
// gone. Then the face itself, clicked through its window: the lane keys and a step.
#include "tests/editor/kit/KitHand.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/ShownMenu.h"
#include "ui/look/Legible.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

struct ShownMenus : ::testing::Test
{
    ShownMenus() { forgiveXErrors(); }
    ~ShownMenus() override { dismissMenus(); }

    EditorRig rig;
    VeskTolvaneProcessor& p = *rig.processor;
};

TEST_F (ShownMenus, EitherPopupClickOnTheGridOpensThePadOrTheStepMenu)
{
    KitHand hand (*rig);
    p.held.parts[1][0].name = "TIN";
    const struct
    {
        const char* what;
        bool right;
        int keys;
    } clicks[] = { { "right button", true, 0 }, { "left with ctrl", false, MouseEventBuilder::ctrlKey } };
    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.what);
        hand.click (hand.name (1), c.keys, c.right);
        auto menu = shownMenuTexts();
        ASSERT_FALSE (menu.isEmpty());
        EXPECT_EQ (menu[0], "PAD 2  |  TIN");
        EXPECT_TRUE (menu.contains ("CLEAR THE ROW"));
        dismissMenus();

        hand.click (hand.step (2, 9), c.keys, c.right);
        menu = shownMenuTexts();
        ASSERT_FALSE (menu.isEmpty());
        EXPECT_EQ (menu[0], "PAD 3  |  STEP 10");
        dismissMenus();
    }
    // Neither struck, selected nor edited anything.
    EXPECT_EQ (p.engineA.hitCount, 0);
    EXPECT_EQ (p.held.selectedPad, 0);
    EXPECT_TRUE (p.undoManager.getUndoDescriptions().isEmpty());
}

TEST_F (ShownMenus, AChoiceInTheShownStepMenuIsCarriedOut)
{
    KitHand hand (*rig);
    hand.click (hand.step (4, 6), 0, true);
    ASSERT_TRUE (chooseShown ("HALF WAY"));
    ASSERT_TRUE (pumpUntil ([&] { return p.held.pattern.position[4][6] == 0.5f; }));
    EXPECT_EQ (p.held.pattern.level[4][6], 0.72f);
    EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), 2);
}

TEST_F (ShownMenus, TheClearMenusRowItemActsOnThePadSelectedWhenItOpened)
{
    auto& e = *rig;
    auto& pattern = p.held.pattern;
    pattern.level[2][3] = pattern.level[5][3] = 0.72f;
    p.held.parts[2][0].name = "GLASS BOWL";
    e.selectPad (2);
    e.clearKey.triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return ! shownMenuTexts().isEmpty(); }));
    EXPECT_EQ (shownMenuTexts()[0], "CLEAR  |  ONE UNDO TAKES IT BACK");

    e.selectPad (5);
    ASSERT_TRUE (chooseShown ("ROW 3 OFF  (GLASS BOWL)"));
    ASSERT_TRUE (pumpUntil ([&] { return pattern.level[2][3] == 0.0f; }));
    EXPECT_EQ (pattern.level[5][3], 0.72f);
    EXPECT_EQ (e.statusText, "PATTERN  |  ROW 3 CLEARED  |  UNDO TAKES IT BACK");
}

TEST_F (ShownMenus, AChoiceAfterTheEditorHasGoneDoesNothing)
{
    auto& pattern = p.held.pattern;
    pattern.level[1][0] = 0.72f;
    rig->showPadMenu (1, { 80, 30 });
    ASSERT_FALSE (shownMenuTexts().isEmpty());
    rig.editor = nullptr;
    ASSERT_TRUE (chooseShown ("CLEAR THE ROW")); // a menu at a point of the screen outlives the editor
    pump (50);
    EXPECT_EQ (pattern.level[1][0], 0.72f);
    EXPECT_TRUE (p.undoManager.getUndoDescriptions().isEmpty());
}

//==============================================================================
// The editor in a window of its own, clicked through the window as the mouse would.
struct OnScreen : ::testing::Test
{
    OnScreen() : window (*rig) { pump (100); }

    void clickAt (juce::Component& c, juce::Point<int> local)
    {
        ASSERT_TRUE (clickThroughWindow (*rig, c, local));
        pump (50);
    }

    // The share of an area of the face, as painted, that is bright.
    double brightShare (juce::Component& c, juce::Rectangle<int> local)
    {
        auto& e = *rig;
        const auto area = e.getLocalArea (&c, local);
        const auto shot = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        int bright = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                bright += vesk::legible::luminance (shot.getPixelAt (x, y)) > 0.3 ? 1 : 0;
        return (double) bright / (double) area.getWidth() / (double) area.getHeight();
    }

    EditorRig rig;
    OnDesktop window;
};

TEST_F (OnScreen, ChanceLitLoudDarkAndAClickedStepLit)
{
    auto& e = *rig;
    auto& kit = e.kitView;
    const auto lit = kit.cellBounds (0, 1), dark = kit.cellBounds (0, 2);

    clickAt (kit, lit.getCentre());
    EXPECT_EQ (rig.processor->held.pattern.level[0][1], 0.72f);
    EXPECT_EQ (undoLabels (rig.processor->undoManager)[0], "PATTERN  1 STEP 2 ON");
    EXPECT_GT (brightShare (kit, lit), 0.3);
    EXPECT_EQ (brightShare (kit, dark), 0.0);

    clickAt (e.chanceKey, e.chanceKey.getLocalBounds().getCentre());
    EXPECT_TRUE (e.chanceKey.getToggleState());
    EXPECT_FALSE (e.loudKey.getToggleState());
    EXPECT_EQ (kit.lane, 1);
    EXPECT_GT (brightShare (e.chanceKey, e.chanceKey.getLocalBounds()), 0.5);
    EXPECT_LT (brightShare (e.loudKey, e.loudKey.getLocalBounds()), 0.3);
    // In CHANCE a step that plays always stands full: still lit.
    EXPECT_GT (brightShare (kit, lit), 0.3);
    EXPECT_EQ (brightShare (kit, dark), 0.0);
}

} // namespace
