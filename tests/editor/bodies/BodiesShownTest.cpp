// The BODY menu and the recording dialog as a player meets them, on the virtual display:
// either popup click on a body shows its menu, a choice in it keeps to what the menu took
// when it opened, and the dialog, opened by MAKE A PART ... or by the menu, makes the
// part for the body it was opened for.
#include "editor/bodies/BodyMenu.h"

#include "tests/editor/bodies/BodiesHand.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/ShownMenu.h"

#include "core/factory/FactoryParts.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

// Walks the desktop's top-level components, because the editor hands the test no pointer to the
// dialog it opens. The cast keeps only the framework's file dialogs, so a popup menu on the
// desktop at the same time does not count.
juce::Array<juce::FileChooserDialogBox*> shownDialogs()
{
    juce::Array<juce::FileChooserDialogBox*> dialogs;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
            dialogs.add (box);
    return dialogs;
}

// Searches depth first, the component itself before its children, since the dialog box keeps its
// browser nested and offers no getter for it. Gives nullptr when the tree holds none, which
// callers must check.
juce::FileBrowserComponent* browserIn (juce::Component& c)
{
    if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&c))
        return browser;
    for (auto* child : c.getChildren())
        if (auto* found = browserIn (*child))
            return found;
    return nullptr;
}

// Picks that file in the dialog showing and presses its open key; an invalid file closes
// it as a cancel does.
void answerDialog (const juce::File& file)
{
    const auto dialogs = shownDialogs();
    // A failed ASSERT leaves only this helper; the calling test runs on and fails at its own next
    // check.
    ASSERT_EQ (dialogs.size(), 1);
    auto* browser = browserIn (*dialogs[0]);
    ASSERT_NE (browser, nullptr);
    if (file != juce::File())
    {
        // The root goes first, because the browser resolves the file name against the root it has
        // at that moment.
        browser->setRoot (file.getParentDirectory());
        browser->setFileName (file.getFileName());
    }
    // 1 is the result of the open key and 0 that of a cancel. The dialog's end is handled through
    // the message loop, so the loop is pumped until the box has left the desktop.
    dialogs[0]->exitModalState (file != juce::File() ? 1 : 0);
    EXPECT_TRUE (pumpUntil ([] { return shownDialogs().isEmpty(); }));
}

struct Shown : ::testing::Test
{
    Shown() { forgiveXErrors(); }
    // Runs before the members are destroyed, so a menu left open by a failed assertion closes
    // while the rig still stands.
    ~Shown() override { dismissMenus(); }

    juce::File musicFile (const juce::String& name)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
        EXPECT_TRUE (folder.createDirectory().wasOk());
        return writeRecording (folder.getChildFile (name));
    }

    FreshMusicFolder music;
    EditorRig rig;
    VeskTolvaneEditor& e = *rig;
    VeskTolvaneProcessor& p = *rig.processor;
    const juce::String empty = getFactoryParts().front().name;
};

TEST_F (Shown, EitherPopupClickOnABodyShowsItsMenuAndStrikesNothing)
{
    BodiesHand hand (e);
    // Gives body B a name of its own, so that the header shows which body was clicked and not just
    // that a menu came up.
    p.held.parts[0][1].name = "TIN";
    const struct
    {
        const char* what;
        Button button;
    } clicks[] = { { "right button", Button::right }, { "left with ctrl", Button::ctrlLeft } };
    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.what);
        hand.click (hand.body (0, 100.0f), c.button);
        auto menu = shownMenuTexts();
        ASSERT_FALSE (menu.isEmpty());
        EXPECT_EQ (menu[0], "PAD 1  |  BODY A  |  " + empty);
        EXPECT_TRUE (menu.contains ("COPY A ONTO B"));
        dismissMenus();

        hand.click (hand.body (1, 100.0f), c.button);
        menu = shownMenuTexts();
        ASSERT_FALSE (menu.isEmpty());
        EXPECT_EQ (menu[0], "PAD 1  |  BODY B  |  TIN");
        EXPECT_TRUE (menu.contains ("COPY B ONTO A"));
        dismissMenus();
    }
    // An ordinary press queues hits on the engine, so a count of 0 shows that neither popup click
    // was also taken as a strike.
    EXPECT_EQ (p.engineA.hitCount, 0);
    EXPECT_TRUE (p.undoManager.getUndoDescriptions().isEmpty());
    EXPECT_TRUE (e.statusText.isEmpty());
}

TEST_F (Shown, AChoiceInTheShownMenuActsOnThePadItWasOpenedOn)
{
    BodiesHand hand (e);
    e.selectPad (4);
    p.held.parts[4][1] = getFactoryParts()[8];
    hand.click (hand.body (1, 100.0f), Button::right);
    // Selects another pad while the menu is up. A choice that followed the selection would copy
    // within pad 1, leave pad 4's body A as it was and let the wait below run out.
    e.selectPad (1);

    ASSERT_TRUE (chooseShown ("COPY B ONTO A"));
    ASSERT_TRUE (pumpUntil ([&] { return p.held.parts[4][0].name == getFactoryParts()[8].name; }));
    EXPECT_EQ (p.held.parts[1][0].name, empty);
    EXPECT_EQ (e.statusText, "PART  |  COPIED  |  UNDO TAKES IT BACK");
}

TEST_F (Shown, AChoiceAfterTheEditorHasGoneDoesNothing)
{
    rig->showBodyMenu (0, { 200, 100 });
    ASSERT_FALSE (shownMenuTexts().isEmpty());
    // Destroys the editor with its menu still showing, so the choice arrives with no editor left
    // to carry it out.
    rig.editor = nullptr;
    ASSERT_TRUE (chooseShown ("COPY A ONTO B"));
    // Nothing is expected to happen, so there is no condition to wait for; the fixed 50 ms gives a
    // late callback its chance to run.
    pump (50);
    EXPECT_TRUE (p.undoManager.getUndoDescriptions().isEmpty());
}

//==============================================================================
// The dialogs below are the framework's own, which it shows where the desktop has no
// file dialog program of its own (zenity, kdialog) for it to start instead.
#define SKIP_WITH_A_PLATFORM_DIALOG()                                                                       \
    if (juce::FileChooser::isPlatformDialogAvailable())                                                     \
    GTEST_SKIP() << "the platform's own file dialog would open, which this test cannot answer"

TEST_F (Shown, MakeAPartOpensTheDialogInTheMusicFolderForTheDrawersBody)
{
    SKIP_WITH_A_PLATFORM_DIALOG();
    const auto wav = musicFile ("bottle.wav");
    // Pads are counted from 0 in code and from 1 in texts: index 6 with the drawer on side 1 is
    // "PAD 7 B" in the status line below.
    e.selectPad (6);
    e.drawerBKey.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return e.drawerSide == 1; }));
    e.makePartKey.triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return shownDialogs().size() == 1; }));

    auto* dialog = shownDialogs()[0];
    EXPECT_EQ (dialog->getName(), "A recording to make a part from");
    ASSERT_NE (browserIn (*dialog), nullptr);
    EXPECT_EQ (browserIn (*dialog)->getRoot(), wav.getParentDirectory());

    answerDialog (wav);
    ASSERT_TRUE (partLanded (p));
    EXPECT_EQ (p.held.parts[6][1].name, "BOTTLE");
    EXPECT_EQ (e.statusText, "NEW PART  |  BOTTLE ON PAD 7 B  |  KEPT IN MY PARTS  |  UNDO TAKES IT OFF");
}

TEST_F (Shown, MakeAPartFromBodyBsMenuLandsOnBWhileTheDrawerWorksOnA)
{
    SKIP_WITH_A_PLATFORM_DIALOG();
    const auto wav = musicFile ("jar.wav");
    ASSERT_EQ (e.drawerSide, 0);
    // Hands the choice over directly, with a context for body 1 while the drawer stays on side 0,
    // so a part landing on A would mean the drawer's side had been used.
    e.bodyMenuChosen (bodyMakePartItem, bodyMenuContext (p, 1));
    ASSERT_TRUE (pumpUntil ([] { return shownDialogs().size() == 1; }));

    answerDialog (wav);
    ASSERT_TRUE (partLanded (p));
    EXPECT_EQ (p.held.parts[0][1].name, "JAR");
    EXPECT_EQ (p.held.parts[0][0].name, empty);
}

TEST_F (Shown, ANewDialogReplacesTheOneBeforeAndACancelDoesNothing)
{
    SKIP_WITH_A_PLATFORM_DIALOG();
    e.chooseRecording (0);
    // The second request comes before the message loop has run, so the first dialog has to give
    // way even when it has only just been asked for.
    e.chooseRecording (1);
    pump (50);
    EXPECT_EQ (shownDialogs().size(), 1);

    // An empty file takes the cancel path of answerDialog.
    answerDialog ({});
    EXPECT_TRUE (shownDialogs().isEmpty());
    EXPECT_FALSE (p.listening.load());
    EXPECT_TRUE (e.statusText.isEmpty());
}

TEST_F (Shown, TheDialogGoesWithTheEditor)
{
    SKIP_WITH_A_PLATFORM_DIALOG();
    e.chooseRecording (0);
    pump (50);
    ASSERT_EQ (shownDialogs().size(), 1);
    rig.editor = nullptr;
    pump (50);
    EXPECT_TRUE (shownDialogs().isEmpty());
    EXPECT_FALSE (p.listening.load());
}

} // namespace
