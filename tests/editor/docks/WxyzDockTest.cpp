// The WXYZ dock in the editor: opened alone, lit, in its place and in the skin's colours,
// with its tick running; its close posted (twice, or just before the editor goes), Esc
// from the editor's chain and from the panel itself, THANK YOU, the skin switch building
// it anew over the same pad, its hooks reaching the status line and the pad axes' MIDI
// menu, and, through the window, its key and a click on HOLD as one undo step.
#include "editor/docks/WxyzStyle.h"
#include "pad/engine/SettingKeys.h"
#include "tests/editor/support/Desktop.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/ShownMenu.h"
#include "tests/editor/support/StandInDocks.h"
#include "tests/support/MessagePump.h"
#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"
#include "tests/ui/look/SkinScope.h"
#include "ui/look/Legible.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;
using Role = Palette::Role;

const juce::KeyPress esc (juce::KeyPress::escapeKey);
const juce::Rectangle<int> dockPlace (240, 436, 700, 300);

// Open, lit, on the face in its place, on the processor's pad engine.
void expectOpen (VeskTolvaneEditor& e)
{
    ASSERT_NE (e.wxyzPanel, nullptr);
    EXPECT_EQ (e.wxyzPanel->getParentComponent(), &e.content);
    EXPECT_TRUE (e.wxyzPanel->isVisible());
    EXPECT_EQ (e.wxyzPanel->getBounds(), dockPlace);
    EXPECT_EQ (&e.wxyzPanel->engine, e.processor.padEngine.get());
    EXPECT_TRUE (e.wxyzKey.getToggleState());
}

void expectClosed (VeskTolvaneEditor& e)
{
    EXPECT_EQ (e.wxyzPanel, nullptr);
    EXPECT_FALSE (e.wxyzKey.getToggleState());
}

TEST (WxyzDock, OpeningClosesTheDockThatIsOpen)
{
    const struct
    {
        const char* open;
        std::function<void (VeskTolvaneEditor&)> setUp;
        std::function<bool (VeskTolvaneEditor&)> stillOpen;
    } rows[] = {
        { "nothing", [] (auto&) {}, [] (auto&) { return false; } },
        { "RANDOM", [] (auto& e) { e.toggleRandomDock(); }, [] (auto& e) { return e.randomDock != nullptr; } },
        { "RESET", [] (auto& e) { e.toggleResetPanel(); }, [] (auto& e) { return e.resetDock != nullptr; } },
        { "VAIVEN", [] (auto& e) { e.toggleVaiven(); },
          [] (auto& e) { return e.vaivenDock != nullptr; } },
        { "HISTORY", [] (auto& e) { e.toggleHistory(); }, [] (auto& e) { return e.historyPanel != nullptr; } },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.open);
        EditorRig rig;
        auto& e = *rig;
        r.setUp (e);
        e.toggleWxyz();
        EXPECT_FALSE (r.stillOpen (e));
        expectOpen (e);
        EXPECT_FALSE (e.historyKey.getToggleState());
    }
}

TEST (WxyzDock, ItsTickRunsAndTheLayoutKeepsItInPlace)
{
    EditorRig rig;
    auto& e = *rig;
    e.toggleWxyz();
    ASSERT_NE (e.wxyzPanel, nullptr);
    auto& panel = *e.wxyzPanel;
    ASSERT_FALSE (panel.holdKey.getToggleState());

    // A change made elsewhere (MIDI, an undo) shows on the keys at the panel's next tick.
    rig.processor->padEngine->setHold (true);
    EXPECT_TRUE (pumpUntil ([&] { return panel.holdKey.getToggleState(); }, 1000));

    e.layoutContent();
    EXPECT_EQ (panel.getBounds(), dockPlace);
}

TEST (WxyzDock, ItsLookIsTheSkinsPaletteAndTheProgramsFontAndFrame)
{
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SCOPED_TRACE (skinName (skin));
        EditorRig rig;
        auto& e = *rig;
        e.applySkin (skin);
        e.toggleWxyz();
        ASSERT_NE (e.wxyzPanel, nullptr);
        const auto& style = e.wxyzPanel->style;
        const auto& palette = getPalette (skin);

        EXPECT_EQ (style.title, "WXYZ");
        EXPECT_EQ (style.background, palette[Role::background]);
        EXPECT_EQ (style.padFace, palette[Role::well]);
        EXPECT_EQ (style.ink, palette[Role::ink]);
        EXPECT_EQ (style.accent, palette[Role::accent]);
        EXPECT_EQ (style.line, palette[Role::track]);
        // Secondary text reads on the panel's fill, in the dim colour's hue.
        EXPECT_GE (vesk::legible::contrast (style.dim, palette[Role::panel]), 5.0);
        EXPECT_EQ (style.dim, vesk::legible::reach (palette[Role::dim], palette[Role::panel], 5.0f));

        ASSERT_TRUE (style.font != nullptr);
        const auto font = style.makeFont (17.0f);
        EXPECT_EQ (font.getTypefaceName(), LookAndFeel::font (17.0f).getTypefaceName());
        EXPECT_FLOAT_EQ (font.getHeight(), LookAndFeel::font (17.0f).getHeight());
        EXPECT_TRUE (style.drawPanel != nullptr);
    }
}

TEST (WxyzDock, ClosingDeletesOnlyThePanel)
{
    EditorRig rig;
    auto& e = *rig;
    auto& pad = *rig.processor->padEngine;
    e.toggleWxyz();
    pad.setDrive (true);
    juce::Component::SafePointer<juce::Component> panel (e.wxyzPanel.get());

    e.toggleWxyz();
    expectClosed (e);
    EXPECT_EQ (panel, nullptr);
    EXPECT_FALSE (e.content.getChildren().contains (panel.getComponent()));
    EXPECT_TRUE (pad.isDriveOn()); // the pad goes on working without its dock

    // Opened again, it shows the same pad.
    e.toggleWxyz();
    expectOpen (e);
    EXPECT_EQ (e.wxyzPanel->driveKey.getButtonText(), "DRIVE ON");
}

TEST (WxyzDock, CloseTwiceClosesItOnceAfterTheClickHasReturned)
{
    EditorRig rig;
    auto& e = *rig;
    e.toggleWxyz();
    ASSERT_NE (e.wxyzPanel, nullptr);

    // CLOSE twice, then the panel's own Esc: the first posted call closes, the others
    // find it closed and open nothing.
    e.wxyzPanel->closeKey.onClick();
    e.wxyzPanel->closeKey.onClick();
    EXPECT_TRUE (e.wxyzPanel->keyPressed (esc));
    EXPECT_NE (e.wxyzPanel, nullptr) << "not from inside its own handler";
    EXPECT_TRUE (pumpUntil ([&] { return e.wxyzPanel == nullptr; }));
    pump (50);
    expectClosed (e);
}

TEST (WxyzDock, ACloseArrivingAfterTheEditorHasGoneDoesNothing)
{
    EditorRig rig;
    rig->toggleWxyz();
    rig->wxyzPanel->closeKey.onClick();
    rig.editor = nullptr;
    pump (50); // the posted call runs with no editor
    SUCCEED();
}

TEST (WxyzDock, EscClosesItAndOnlyIt)
{
    EditorRig rig;
    auto& e = *rig;
    auto& pad = *rig.processor->padEngine;
    pad.setDrive (true);
    e.toggleWxyz();

    EXPECT_TRUE (e.keyPressed (esc));
    expectClosed (e);
    EXPECT_TRUE (pad.isDriveOn()); // one thing per press: DRIVE is the next one's

    EXPECT_TRUE (e.keyPressed (esc));
    EXPECT_FALSE (pad.isDriveOn());
}

TEST (WxyzDock, ThankYouClosesItAndShowsTheCredits)
{
    EditorRig rig;
    auto& e = *rig;
    e.toggleWxyz();
    e.nameSpot.onClick();
    expectClosed (e);
    EXPECT_TRUE (e.thanksPage.isVisible());
}

TEST (WxyzDock, ASkinSwitchBuildsItAgainInTheNewColoursOverTheSamePad)
{
    EditorRig rig;
    auto& e = *rig;
    auto& pad = *rig.processor->padEngine;
    e.applySkin (Skin::brask);
    e.toggleWxyz();
    ASSERT_NE (e.wxyzPanel, nullptr);
    pad.set (vesk::pad::settingKeys().corners, true);
    pad.setHold (true);
    e.wxyzPanel->refresh();
    juce::StringArray targets;
    for (auto& key : e.wxyzPanel->targetKeys)
        targets.add (key.getButtonText());

    for (const auto skin : { Skin::vesk, Skin::brask })
    {
        SCOPED_TRACE (skinName (skin));
        juce::Component::SafePointer<juce::Component> before (e.wxyzPanel.get());
        e.applySkin (skin);
        EXPECT_EQ (before, nullptr);
        expectOpen (e);
        ASSERT_NE (e.wxyzPanel, nullptr);
        EXPECT_EQ (e.wxyzPanel->style.background, getPalette (skin)[Role::background]);
        EXPECT_EQ (e.wxyzPanel->style.accent, getPalette (skin)[Role::accent]);
        EXPECT_EQ (e.wxyzPanel->modeKey.getButtonText(), "CORNERS");
        EXPECT_TRUE (e.wxyzPanel->holdKey.getToggleState());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (e.wxyzPanel->targetKeys[(size_t) i].getButtonText(), targets[i]);
    }
}

TEST (WxyzDock, ItsWordsGoOnTheStatusLine)
{
    EditorRig rig;
    auto& e = *rig;
    e.toggleWxyz();
    e.wxyzPanel->resetKey.onClick();
    EXPECT_EQ (e.statusText, "PAD  |  RESET  |  THE DOT IN THE MIDDLE, Z / W AT 0, DRIVE OFF");
}

TEST (WxyzDock, RenderedOnTheFaceInEachSkin)
{
    // A flat spot of the pad, away from its grid, captions and dot, in face units.
    const juce::Point<int> bare = dockPlace.getPosition() + juce::Point<int> (260, 130);
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SCOPED_TRACE (skinName (skin));
        EditorRig rig;
        auto& e = *rig;
        e.applySkin (skin);
        e.toggleWxyz();
        e.setSize (1180, 760);
        const auto image = render (e);
        writePng (image, juce::String ("editor-with-wxyz-") + skinName (skin));
        EXPECT_TRUE (pixelIs (image, bare.x, bare.y, getPalette (skin)[Role::well]));
    }
}

// The learn item of a pad axis as the learn menu names it.
juce::String learnItem (VeskTolvaneProcessor& p, int target)
{
    return "MIDI LEARN " + p.describeMidiTarget (target) + "  -  then move a knob or fader on your controller";
}

TEST (WxyzDock, ItsMidiHookOffersThePadAxesOfTheSlotsAsked)
{
    forgiveXErrors();
    EditorRig rig;
    auto& e = *rig;
    auto& p = *rig.processor;
    e.toggleWxyz();
    ASSERT_NE (e.wxyzPanel, nullptr);
    auto& panel = *e.wxyzPanel;

    // The pad surface asks for all four slots, in order.
    panel.onMidi ({ 0, 1, 2, 3 }, "THE PAD", &panel);
    auto texts = shownMenuTexts();
    ASSERT_EQ (texts.size(), 5) << texts.joinIntoString (" / ");
    EXPECT_EQ (texts[0], "THE PAD  |  MIDI");
    const int axes[] { target::padX, target::padY, target::padZ, target::padW };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (texts[i + 1], learnItem (p, axes[i]));
    ASSERT_TRUE (chooseShown (learnItem (p, target::padW)));
    ASSERT_TRUE (pumpUntil ([&] { return p.midiMap->learnTarget.load() == target::padW; }));
    EXPECT_TRUE (e.statusText.startsWith ("MIDI LEARN  |  " + p.describeMidiTarget (target::padW)));

    // A target key asks for its one slot.
    panel.onMidi ({ 2 }, "Z", &panel.targetKeys[2]);
    texts = shownMenuTexts();
    EXPECT_TRUE (texts.contains (learnItem (p, target::padZ)));
    EXPECT_FALSE (texts.contains (learnItem (p, target::padX)));
    dismissMenus();
}

TEST (WxyzDock, TheKeyboardFocusGoesToItAndComesBack)
{
    EditorRig rig;
    auto& e = *rig;
    const OnDesktop window (e);
    e.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return e.hasKeyboardFocus (false); }, 1000));

    // Esc as the window delivers it: to the panel, which holds the focus.
    e.toggleWxyz();
    ASSERT_TRUE (pumpUntil ([&] { return e.wxyzPanel->hasKeyboardFocus (true); }, 1000));
    EXPECT_TRUE (e.wxyzPanel->keyPressed (esc));
    EXPECT_TRUE (pumpUntil ([&] { return e.wxyzPanel == nullptr; }));
    expectClosed (e);
    EXPECT_TRUE (pumpUntil ([&] { return e.hasKeyboardFocus (false); }, 1000));

    // Closed through its key: the same.
    e.toggleWxyz();
    ASSERT_TRUE (pumpUntil ([&] { return e.wxyzPanel->hasKeyboardFocus (true); }, 1000));
    e.wxyzKey.onClick();
    expectClosed (e);
    EXPECT_TRUE (pumpUntil ([&] { return e.hasKeyboardFocus (false); }, 1000));
}

//==============================================================================
// The editor in a window of its own, clicked through the window as the mouse would.
struct WxyzOnScreen : ::testing::Test
{
    WxyzOnScreen() : window (*rig) { pump (100); }

    void clickAt (juce::Component& c, juce::Point<int> local)
    {
        ASSERT_TRUE (clickThroughWindow (*rig, c, local));
        pump (50);
    }

    void click (juce::Component& c) { clickAt (c, c.getLocalBounds().getCentre()); }

    EditorRig rig;
    OnDesktop window;
};

TEST_F (WxyzOnScreen, TheKeyOpensTheDockAtItsPlaceOnTheFace)
{
    auto& e = *rig;
    click (e.wxyzKey);
    expectOpen (e);
    ASSERT_NE (e.wxyzPanel, nullptr);
    auto& panel = *e.wxyzPanel;
    EXPECT_TRUE (panel.isShowing());

    // On the screen where the face puts (240, 436), and what the mouse finds there.
    EXPECT_EQ (panel.getScreenPosition(), e.content.localPointToGlobal (dockPlace.getPosition()));
    for (const auto corner : { juce::Point<int> (244, 440), juce::Point<int> (935, 731) })
    {
        auto* under = e.getComponentAt (e.getLocalPoint (&e.content, corner));
        EXPECT_TRUE (under == &panel || panel.isParentOf (under)) << corner.toString();
    }

    click (e.wxyzKey);
    expectClosed (e);
}

TEST_F (WxyzOnScreen, AHoldClickIsOneUndoStep)
{
    auto& e = *rig;
    auto& p = *rig.processor;
    auto& pad = *p.padEngine;
    click (e.wxyzKey);
    ASSERT_NE (e.wxyzPanel, nullptr);
    const auto stepsBefore = p.undoManager.getUndoDescriptions().size();

    click (e.wxyzPanel->holdKey);
    ASSERT_TRUE (pad.isHold());
    EXPECT_TRUE (e.wxyzPanel->holdKey.getToggleState());
    ASSERT_EQ (p.undoManager.getUndoDescriptions().size(), stepsBefore + 1);
    EXPECT_EQ (undoLabels (p.undoManager)[0], "CHANGE"); // a pad setting moves no parameter

    // A second click is a step of its own; each undo takes back one.
    click (e.wxyzPanel->holdKey);
    ASSERT_FALSE (pad.isHold());
    ASSERT_EQ (p.undoManager.getUndoDescriptions().size(), stepsBefore + 2);
    p.undoManager.undo();
    EXPECT_TRUE (pad.isHold());
    p.undoManager.undo();
    EXPECT_FALSE (pad.isHold());
    EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), stepsBefore);
}

} // namespace
