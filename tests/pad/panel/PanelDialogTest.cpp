// The save dialog as the TEMPLATES menu opens it, answered as the user would: its title,
// field and buttons, what SAVE and CANCEL do, and an answer that comes after the panel
// has gone.
#include "tests/pad/panel/PanelRig.h"
#include "tests/support/XErrors.h"

#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;
using vesk::pad::Panel;

juce::AlertWindow* openDialog (PanelRig& rig)
{
    forgiveXErrors();
    rig->templateChosen (Panel::saveItem, {});
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

// Answers the dialog and waits until it has deleted itself.
bool answer (juce::AlertWindow* dialog, int result)
{
    juce::Component::SafePointer<juce::Component> open (dialog);
    dialog->exitModalState (result);
    return pumpUntil ([&] { return open == nullptr; });
}

TEST (PanelDialog, SaveAsksForANameAndSavesWhatWasTyped)
{
    PanelRig rig;
    auto* dialog = openDialog (rig);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "SAVE THE PAD");
    EXPECT_TRUE (dialog->isAlwaysOnTop());
    EXPECT_EQ (dialog->getNumButtons(), 2);
    auto* field = dialog->getTextEditor ("name");
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "MY PAD");

    field->setText ("drum roll");
    ASSERT_TRUE (answer (dialog, 1));
    EXPECT_EQ (rig.engine().templateName(), "DRUM ROLL");
    EXPECT_EQ (rig.said.joinIntoString ("\n"), "PAD  |  SAVED AS DRUM ROLL");
    ASSERT_EQ (rig.engine().userTemplates().size(), 1u);
}

TEST (PanelDialog, CancelAndAnAnswerAfterThePanelWentSaveNothing)
{
    PanelRig rig;
    auto* dialog = openDialog (rig);
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (answer (dialog, 0));
    EXPECT_TRUE (rig.said.isEmpty());
    EXPECT_FALSE (rig.templatesFile().exists());

    dialog = openDialog (rig);
    ASSERT_NE (dialog, nullptr);
    rig.panel = nullptr; // the dock closed while the dialog waits
    ASSERT_TRUE (answer (dialog, 1));
    EXPECT_FALSE (rig.templatesFile().exists());
    EXPECT_EQ (rig.engine().templateName(), "THE BODY");
}

} // namespace
