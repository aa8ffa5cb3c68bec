#pragma once

// The program as a player starts it, inside the test: the application object the
// program's entry makes (which makes it the running application, so the editor behaves
// as in the standalone), its initialise with the window, the framework's holder and the
// editor, and its shutdown. The settings are the test home's; no JACK server is found.
#include "editor/TolvaneEditor.h"
#include "editor/app/StandaloneApp.h"
#include "editor/settings/SettingsFiles.h"
#include "processor/VeskTolvaneProcessor.h"
#include "tests/editor/support/Desktop.h"
#include "tests/support/MessagePump.h"

#include <cstdlib>
#include <map>
#include <unistd.h>

namespace vesk::test
{

inline juce::File applicationSettingsFile()
{
    return vesk::tolvane::applicationSettingsOptions().getDefaultFile();
}

// A value of the application's settings file as it stands on disk.
inline juce::String savedSetting (const juce::String& key)
{
    juce::PropertiesFile file (vesk::tolvane::applicationSettingsOptions());
    return file.getValue (key, "(none)");
}

class StandaloneRun
{
public:
    // The application's settings file holding exactly these keys first (none: no file).
    explicit StandaloneRun (const std::map<juce::String, juce::String>& settings = {})
    {
        setenv ("JACK_DEFAULT_SERVER", ("vesk-nobody-" + juce::String (getpid())).toRawUTF8(), 1);
        applicationSettingsFile().deleteFile();
        vesk::tolvane::editorSettingsOptions().getDefaultFile().deleteFile();
        if (! settings.empty())
        {
            juce::PropertiesFile file (vesk::tolvane::applicationSettingsOptions());
            for (const auto& [key, value] : settings)
                file.setValue (key, value);
            file.saveIfNeeded();
        }
        forgiveXErrors();
        app = std::make_unique<vesk::brask::StandaloneApp>();
        app->initialise ({});
    }

    ~StandaloneRun()
    {
        quit();
        applicationSettingsFile().deleteFile();
        vesk::tolvane::editorSettingsOptions().getDefaultFile().deleteFile();
        unsetenv ("JACK_DEFAULT_SERVER");
    }

    StandaloneRun (const StandaloneRun&) = delete;
    StandaloneRun& operator= (const StandaloneRun&) = delete;

    // The application's shutdown, as after the message loop stopped: the window saves
    // its place, the holder the audio setup, the settings file is written.
    void quit()
    {
        if (app == nullptr)
            return;
        app->shutdown();
        app = nullptr;
    }

    juce::StandaloneFilterWindow* window() const
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* w = dynamic_cast<juce::StandaloneFilterWindow*> (desktop.getComponent (i)))
                return w;
        return nullptr;
    }

    VeskTolvaneEditor* editor() const
    {
        auto* w = window();
        auto* processor = w != nullptr ? w->getAudioProcessor() : nullptr;
        return processor != nullptr ? dynamic_cast<VeskTolvaneEditor*> (processor->getActiveEditor()) : nullptr;
    }

    VeskTolvaneProcessor& processor() const { return *dynamic_cast<VeskTolvaneProcessor*> (window()->getAudioProcessor()); }

    // Until the editor's first ticks have fitted the window: it uses the native title bar.
    bool untilFitted (int timeoutMilliseconds = 3000) const
    {
        return pumpUntil ([this] { return window() != nullptr && window()->isUsingNativeTitleBar(); }, timeoutMilliseconds)
            && (pump (100), true);
    }

    std::unique_ptr<vesk::brask::StandaloneApp> app;
};

} // namespace vesk::test
