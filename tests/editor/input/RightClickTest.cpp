// Popup clicks (the right button, or the left with Control) on the face: a control's own
// MIDI menu, the bare plate's module menu, nothing on the views that have menus of their
// own, and a plain counted press where neither applies. The menus are shown on the
// virtual display and read back.
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/Presses.h"
#include "tests/editor/support/ShownMenu.h"
#include "editor/modules/ModuleMenu.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

class RightClicks : public ::testing::Test
{
protected:
    RightClicks() { forgiveXErrors(); }
    ~RightClicks() override { dismissMenus(); }

    // What a popup click there showed (empty for nothing) and whether it counted a press.
    struct Outcome
    {
        juce::StringArray menu;
        bool counted;
    };

    Outcome onFace (juce::Point<float> at, Button button = Button::right)
    {
        const auto before = e.gestureCount;
        clickFace (e, at, button);
        Outcome o { shownMenuTexts(), e.gestureCount != before };
        dismissMenus();
        return o;
    }

    Outcome on (juce::Component& c, Button button = Button::right)
    {
        const auto before = e.gestureCount;
        clickOn (e, c, button);
        Outcome o { shownMenuTexts(), e.gestureCount != before };
        dismissMenus();
        return o;
    }

    EditorRig rig;
    VeskTolvaneEditor& e = *rig;
};

TEST_F (RightClicks, AControlInAPlateOpensItsOwnMidiMenuAndDoesNotMove)
{
    e.selectPad (2);
    auto& hard = knobFor (e, slot::hard);
    const auto before = hard.getValue();
    for (const auto button : { Button::right, Button::ctrlLeft })
    {
        const auto o = on (hard, button);
        EXPECT_FALSE (o.counted);
        ASSERT_FALSE (o.menu.isEmpty());
        EXPECT_EQ (o.menu[0], "3 HARDNESS  |  MIDI");
        EXPECT_EQ (hard.getValue(), before);
    }

    // Keys with an action's target, and a part of a control that carries the target.
    auto o = on (e.randomKey);
    ASSERT_FALSE (o.menu.isEmpty());
    EXPECT_EQ (o.menu[0], "RANDOM  |  MIDI");

    juce::ComboBox* striker = controlOf (e, slot::striker).choice;
    ASSERT_NE (striker, nullptr);
    ASSERT_GT (striker->getNumChildComponents(), 0);
    o = on (*striker->getChildComponent (0));
    ASSERT_FALSE (o.menu.isEmpty());
    EXPECT_EQ (o.menu[0], "3 STRIKER  |  MIDI");
}

TEST_F (RightClicks, TheModuleMenusLearnItemOpensTheMenuOfItsSwitches)
{
    std::vector<int> targets, switches;
    for (const auto& zone : e.moduleZones())
        if (zone.title == "CASE")
            e.collectModule (zone, targets, switches);
    e.moduleMenuChosen (moduleLearnItem, "CASE", targets, switches);
    const auto menu = shownMenuTexts();
    ASSERT_EQ (menu.size(), 3);
    EXPECT_EQ (menu[0], "CASE  |  MIDI");
    EXPECT_TRUE (menu[1].startsWith ("MIDI LEARN SPACE  -  "));
    EXPECT_TRUE (menu[2].startsWith ("MIDI LEARN ECHO  -  "));
}

TEST_F (RightClicks, TheBarePlateOpensItsModuleMenuWithEitherPopupClick)
{
    const struct
    {
        const char* plate;
        juce::Point<float> at; // bare face inside it
    } plates[] = {
        { "STRIKER", { 150, 500 } }, { "BODY A", { 380, 510 } }, { "WIRE + BODY B", { 590, 510 } },
        { "DAMPER", { 700, 510 } },  { "PAD", { 730, 150 } },    { "CASE", { 1140, 630 } },
        { "PLAY", { 1140, 730 } },
    };
    for (const auto& p : plates)
        for (const auto button : { Button::right, Button::ctrlLeft })
        {
            SCOPED_TRACE (juce::String (p.plate) + (button == Button::right ? ", right" : ", Control"));
            const auto o = onFace (p.at, button);
            EXPECT_FALSE (o.counted);
            ASSERT_FALSE (o.menu.isEmpty());
            EXPECT_EQ (o.menu[0], p.plate);
        }
}

TEST_F (RightClicks, PanelsWithoutControlsOpenNothing)
{
    // The click is the panel's, which has no module menu to show: it is not a press.
    for (const auto at : { juce::Point<float> (300, 200),  // THE BRASK, beside its view
                           juce::Point<float> (30, 540),   // THE KIT
                           juce::Point<float> (728, 172) }) // PARTS
    {
        SCOPED_TRACE (at.toString());
        const auto o = onFace (at);
        EXPECT_TRUE (o.menu.isEmpty());
        EXPECT_FALSE (o.counted);
    }
}

TEST_F (RightClicks, OutsideEveryZoneItIsAPlainPress)
{
    for (const auto at : { juce::Point<float> (600, 30), juce::Point<float> (1170, 750), juce::Point<float> (718, 400) })
    {
        SCOPED_TRACE (at.toString());
        const auto o = onFace (at);
        EXPECT_TRUE (o.menu.isEmpty());
        EXPECT_TRUE (o.counted);
    }
}

TEST_F (RightClicks, APlainClickOnTheBarePlateIsAPress)
{
    const auto o = onFace ({ 150, 500 }, Button::left);
    EXPECT_TRUE (o.menu.isEmpty());
    EXPECT_TRUE (o.counted);
}

TEST_F (RightClicks, ViewsWithMenusOfTheirOwnGetNothingFromTheEditor)
{
    // The bodies view's centre lies on body A, whose own BODY menu comes up.
    const std::pair<juce::Component*, juce::String> views[] = {
        { &e.braskView, "PAD 1  |  BODY A  |  CARDBOARD BOX" },
        { &e.kitView, {} },
        { &e.drawerView, {} },
        { &e.drawerView.list, {} },
    };
    for (const auto& [c, own] : views)
    {
        const auto o = on (*c);
        EXPECT_EQ (o.menu.isEmpty() ? juce::String() : o.menu[0], own) << c->getName();
        EXPECT_FALSE (o.counted);
    }
}

TEST_F (RightClicks, ANegativeTargetOpensTheModuleMenuOnlyFromTheFaceItself)
{
    // A control on a plate that offers no MIDI menu: a counted press, no menu.
    juce::TextButton noMenu;
    noMenu.getProperties().set ("midiTarget", -1);
    e.content.addAndMakeVisible (noMenu);
    noMenu.setBounds (100, 480, 20, 20); // in the STRIKER plate
    auto o = on (noMenu);
    EXPECT_TRUE (o.menu.isEmpty());
    EXPECT_TRUE (o.counted);

    // The face itself carrying a negative target still opens the plate's menu.
    e.content.getProperties().set ("midiTarget", -1);
    o = onFace ({ 150, 500 });
    ASSERT_FALSE (o.menu.isEmpty());
    EXPECT_EQ (o.menu[0], "STRIKER");
    e.content.getProperties().remove ("midiTarget");
    e.content.removeChildComponent (&noMenu);
}

} // namespace
