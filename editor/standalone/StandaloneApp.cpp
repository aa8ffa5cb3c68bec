// The standalone application: its settings file, the framework's standalone window
// around the processor, or the holder alone when there is no display, and a quit that
// always saves the processor's state first.
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <atomic>
#include <csignal>
#include <iostream>

namespace vesk::brask
{
namespace
{
    // Set by SIGINT and SIGTERM; the message thread takes it from there.
    std::atomic<bool> quitSignalled { false };

    extern "C" void signalQuit (int) { quitSignalled.store (true); }
} // namespace

class StandaloneApp : public juce::JUCEApplication,
                      private juce::Timer
{
public:
    StandaloneApp()
    {
        // The product's settings: ~/.config/VESK TOLVANE.settings here.
        juce::PropertiesFile::Options options;
        options.applicationName = "VESK TOLVANE";
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
        options.folderName = "~/.config";
        options.millisecondsBeforeSaving = 3000;
        settings.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        // Linux never asks an application to quit, and JUCE's own SIGINT handler quits
        // without saving: both signals take the normal quit on the message thread.
        std::signal (SIGINT, signalQuit);
        std::signal (SIGTERM, signalQuit);
        startTimer (50);

        // The window would need a primary display; without one the holder plays alone.
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        {
            std::cerr << "VESK BRASK: NO DISPLAY, RUNNING WITHOUT A WINDOW UNTIL SIGINT OR SIGTERM" << std::endl;
            holder = std::make_unique<juce::StandalonePluginHolder> (settings.getUserSettings(), false);
            return;
        }

        window = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            settings.getUserSettings(), false);
        window->setVisible (true);
    }

    void shutdown() override
    {
        stopTimer();
        window = nullptr; // saves its position; the processor goes, then the audio setup is saved
        holder = nullptr;
        settings.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (auto* h = pluginHolder())
            h->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
            return;
        }
        quit();
    }

private:
    void timerCallback() override
    {
        if (quitSignalled.exchange (false))
            systemRequestedQuit();
    }

    juce::StandalonePluginHolder* pluginHolder() const
    {
        return window != nullptr ? window->getPluginHolder() : holder.get();
    }

    juce::ApplicationProperties settings;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    std::unique_ptr<juce::StandalonePluginHolder> holder;
};

} // namespace vesk::brask

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new vesk::brask::StandaloneApp();
}
