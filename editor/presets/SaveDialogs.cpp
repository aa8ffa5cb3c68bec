// SAVE and the kit and sequence menus' save entries: one save dialog at a time, the
// kind's extension given before anything is replaced, and a status line either way.
#include "editor/TolvaneEditor.h"
#include "editor/presets/UserFiles.h"
#include "processor/VeskTolvaneProcessor.h"

using namespace vesk::tolvane;

void VeskTolvaneEditor::openSaveDialog (UserFileKind kind, const juce::String& heldName)
{
    const auto folder = folderOf (kind);
    folder.createDirectory(); // when it cannot be made, the write fails and says so

    const auto& words = wordsOf (kind);
    chooser = std::make_unique<juce::FileChooser> (words.title, initialSaveFile (kind, folder, heldName),
                                                   juce::String ("*.") + words.extension);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting,
                          [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this), kind] (const juce::FileChooser& c) {
                              if (editor != nullptr)
                                  editor->saveChosen (kind, c.getResult());
                          });
}

void VeskTolvaneEditor::saveChosen (UserFileKind kind, const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty())
        return; // cancelled

    const auto file = savedFileFor (kind, chosen);
    if (mustAskBeforeReplacing (chosen, file))
        askToReplace (kind, file);
    else
        writeUserFile (kind, file);
}

void VeskTolvaneEditor::askToReplace (UserFileKind kind, const juce::File& file)
{
    juce::AlertWindow::showAsync (
        juce::MessageBoxOptions()
            .withIconType (juce::MessageBoxIconType::QuestionIcon)
            .withTitle ("Replace " + file.getFileName() + "?")
            .withMessage ("A file named \"" + file.getFileName() + "\" is already in " + file.getParentDirectory().getFullPathName()
                          + ". Replace it?")
            .withButton ("Replace")
            .withButton ("Cancel")
            .withAssociatedComponent (this),
        [editor = juce::Component::SafePointer<VeskTolvaneEditor> (this), kind, file] (int answer) {
            if (editor != nullptr)
                editor->replaceAnswered (answer, kind, file);
        });
}

void VeskTolvaneEditor::replaceAnswered (int answer, UserFileKind kind, const juce::File& file)
{
    if (answer == 1)
        writeUserFile (kind, file);
}

void VeskTolvaneEditor::writeUserFile (UserFileKind kind, const juce::File& file)
{
    const bool saved = writeStateFile (kind, processor.makeStateTree(), file);

    // A preset names the sound after its file, once the file is there; kits and
    // sequences name nothing.
    if (saved && kind == UserFileKind::preset)
        processor.held.presetName = file.getFileNameWithoutExtension();

    say (saveReport (kind, saved, file));
}
