// Who makes the editor, and what it takes with it when it goes.
#include "editor/app/PluginFactory.h"

#include "tests/editor/support/EditorRig.h"

#include <gtest/gtest.h>

namespace
{

using vesk::test::EditorRig;

TEST (EditorLifetime, TheHookAndTheDesktopLookGoWithTheEditor)
{
    EditorRig rig;
    auto* look = &rig->look;
    ASSERT_TRUE (rig.processor->onSay != nullptr);
    rig.processor->onSay ("REC IN  |  NO AUDIO RUNNING YET");
    EXPECT_EQ (rig->statusText, "REC IN  |  NO AUDIO RUNNING YET");

    rig.editor = nullptr;
    EXPECT_TRUE (rig.processor->onSay == nullptr);
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), look);
}

TEST (EditorLifetime, TheProcessorMakesThisEditorOnceTheProgramSaysSo)
{
    // Any test that started the program before this one has already said so.
    VeskTolvaneProcessor::editorMaker = nullptr;
    auto processor = vesk::test::makeProcessor (true);
    std::unique_ptr<juce::AudioProcessorEditor> generic (processor->createEditor());
    EXPECT_EQ (dynamic_cast<VeskTolvaneEditor*> (generic.get()), nullptr);
    generic = nullptr;

    vesk::brask::installEditor();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    EXPECT_NE (dynamic_cast<VeskTolvaneEditor*> (editor.get()), nullptr);
    editor = nullptr;
    VeskTolvaneProcessor::editorMaker = nullptr;
}

} // namespace
