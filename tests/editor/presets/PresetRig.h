#pragma once

// An editor on a fresh Music folder, with the helpers the preset, kit and sequence tests
// share: menus read as lines, the user's folders, the undo history and the question a
// save may ask.
#include "editor/presets/UserFiles.h"

#include "tests/editor/support/Desktop.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/support/MenuWalker.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

namespace vesk::test
{

// The items that are ticked, by text.
inline juce::StringArray tickedItems (const juce::PopupMenu& menu)
{
    juce::StringArray ticked;
    for (const auto& e : walk (menu))
        if (e.ticked)
            ticked.add (e.text);
    return ticked;
}

// The question a save asks before it replaces a file, while it is showing.
inline juce::AlertWindow* shownQuestion()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    for (int i = 0; i < modal->getNumModalComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal->getModalComponent (i)))
            return alert;
    return nullptr;
}

// Answers every question showing with "no" and lets the answers arrive.
inline void dismissQuestions()
{
    while (auto* alert = shownQuestion())
    {
        alert->exitModalState (0);
        pump (30);
    }
}

struct PresetRig : ::testing::Test
{
    PresetRig() { forgiveXErrors(); } // a save's question is a window of its own
    ~PresetRig() override { dismissQuestions(); }

    int steps() const { return p.undoManager.getUndoDescriptions().size(); }
    juce::String newestStep() { return undoLabels (p.undoManager)[0]; }

    static juce::File folder (tolvane::UserFileKind kind) { return tolvane::folderOf (kind); }

    // A file in the kind's folder, holding that text (the folder made when missing).
    static juce::File writeFile (tolvane::UserFileKind kind, const juce::String& name, const juce::String& text)
    {
        const auto file = folder (kind).getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    FreshMusicFolder music; // before the editor, so it goes after it
    EditorRig rig;
    VeskTolvaneEditor& e = *rig;
    VeskTolvaneProcessor& p = *rig.processor;
};

} // namespace vesk::test
