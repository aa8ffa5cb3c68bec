#pragma once

// An editor made on a headless processor as the program makes one, with its settings
// file written first and its free display area set through the seam, so that nothing
// depends on the machine's screen or on what another test left behind.
#include "editor/TolvaneEditor.h"
#include "editor/fit/FreeArea.h"
#include "editor/settings/SettingsFiles.h"
#include "processor/VeskTolvaneProcessor.h"
#include "tests/processor/ProcessorRig.h"
#include "tests/ui/look/SkinScope.h"

#include <map>
#include <memory>

namespace vesk::test
{

struct EditorOptions
{
    bool standalone = true;
    juce::Rectangle<int> freeArea { 0, 0, 1440, 875 }; // room for the face at full size
    std::map<juce::String, juce::String> settings;      // written before the editor is made
};

inline juce::File editorSettingsFile()
{
    return vesk::tolvane::editorSettingsOptions().getDefaultFile();
}

// The editor's settings file holding exactly these keys (none: no file at all).
inline void writeEditorSettings (const std::map<juce::String, juce::String>& values)
{
    editorSettingsFile().deleteFile();
    if (values.empty())
        return;
    juce::PropertiesFile file (vesk::tolvane::editorSettingsOptions());
    for (const auto& [key, value] : values)
        file.setValue (key, value);
    file.saveIfNeeded();
}

class EditorRig
{
public:
    explicit EditorRig (EditorOptions options = {})
        : skin (vesk::tolvane::Skin (vesk::tolvane::currentSkin())), seam (options.freeArea)
    {
        writeEditorSettings (options.settings);
        processor = makeProcessor (options.standalone);
        editor = std::make_unique<VeskTolvaneEditor> (*processor);
    }

    ~EditorRig()
    {
        editor = nullptr;
        processor = nullptr;
        editorSettingsFile().deleteFile();
    }

    EditorRig (const EditorRig&) = delete;
    EditorRig& operator= (const EditorRig&) = delete;

    VeskTolvaneEditor& operator*() { return *editor; }
    VeskTolvaneEditor* operator->() { return editor.get(); }

    SkinScope skin; // the editor sets the program-wide skin; it comes back afterwards
    vesk::fit::ScopedFreeArea seam;
    std::unique_ptr<VeskTolvaneProcessor> processor;
    std::unique_ptr<VeskTolvaneEditor> editor;
};

} // namespace vesk::test
