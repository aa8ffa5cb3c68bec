#include "editor/app/StandaloneApp.h"

#include "editor/app/QuietJack.h"
#include "editor/app/SavedState.h"
#include "editor/fit/FreeShape.h"
#include "editor/settings/SettingsFiles.h"
#include "editor/settings/SettingsScreen.h"

#include <cstdlib>
#include <iostream>

namespace vesk::brask
{

StandaloneApp::StandaloneApp()
{
    properties.setStorageParameters (vesk::tolvane::applicationSettingsOptions());
}

StandaloneApp::~StandaloneApp() = default;

const juce::String StandaloneApp::getApplicationName()
{
    return JucePlugin_Name;
}

const juce::String StandaloneApp::getApplicationVersion()
{
    return JucePlugin_VersionString;
}

bool StandaloneApp::moreThanOneInstanceAllowed()
{
    return true;
}

void StandaloneApp::anotherInstanceStarted (const juce::String&) {}

std::unique_ptr<juce::StandalonePluginHolder> StandaloneApp::createPluginHolder()
{
    // No preferred device or setup, no channel configurations (the processor's main buses
    // decide), MIDI inputs only as the saved setup enables them.
    return std::make_unique<juce::StandalonePluginHolder> (properties.getUserSettings(), false, juce::String(),
                                                           nullptr, juce::Array<juce::StandalonePluginHolder::PluginInOuts>(),
                                                           false);
}

void StandaloneApp::initialise (const juce::String&)
{
    quitSignals = std::make_unique<QuitSignals> ([this] { systemRequestedQuit(); });
    // The holder's probe for a JACK server would fill stderr whenever none runs.
    quietenJack();

    // Before the framework reads either settings file: its reader hangs, crashes or
    // takes minutes on some damaged ones.
    vesk::tolvane::screenSettingsFiles();

    // Checked before the holder reads it: the framework's reader would allocate whatever
    // count a damaged state begins with.
    dropDamagedState (*properties.getUserSettings());

    // The window needs a display: with none, the holder plays alone. A start with no
    // DISPLAY named has none, whatever server holds ":0", where the framework would
    // otherwise look (and put the window on someone else's screen).
    if (! namesADisplay (std::getenv ("DISPLAY")) || juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        std::cerr << "VESK BRASK: NO DISPLAY, RUNNING WITHOUT A WINDOW UNTIL SIGINT OR SIGTERM" << std::endl;
        windowlessHolder = createPluginHolder();
        return;
    }

    // The program's own look comes with the editor; until then the framework's default
    // look gives the window its background.
    window = std::make_unique<juce::StandaloneFilterWindow> (
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
        properties.getUserSettings(), false, juce::String(), nullptr,
        juce::Array<juce::StandalonePluginHolder::PluginInOuts>(), false);
    vesk::fit::rememberOpeningPlace (*window);
    window->setVisible (true);
}

void StandaloneApp::systemRequestedQuit()
{
    if (windowlessHolder != nullptr)
        windowlessHolder->savePluginState();
    if (window != nullptr)
        window->getPluginHolder()->savePluginState();

    // A menu or dialog still open would outlive the window: dismiss them and ask again.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100, [] {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
        return;
    }
    quit();
}

void StandaloneApp::shutdown()
{
    quitSignals = nullptr;
    windowlessHolder = nullptr;
    // The window saves its position, then its editor goes, then its holder with the
    // processor, which saves the audio setup and the input mute.
    window = nullptr;
    properties.saveIfNeeded();
}

} // namespace vesk::brask
