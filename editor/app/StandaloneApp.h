#pragma once

#include "editor/app/QuitSignals.h"
#include "editor/app/StandaloneWindow.h"
#include "editor/app/XEventPump.h"

#include <memory>

namespace vesk::brask
{

// Whether there is a display to open the window on: DISPLAY names one and the framework
// lists at least one screen there. With DISPLAY unset or empty the framework would try
// ":0.0", a server that may be another user's or another run's, and open the window on it.
bool hasDisplay();

// The program's application object: it keeps the application settings, puts the
// processor into the framework's standalone holder, opens the framework's window around
// it (or, with no display, runs the holder alone) and saves and quits in a fixed order.
class StandaloneApp : public juce::JUCEApplication
{
public:
    StandaloneApp();
    ~StandaloneApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    // The holder of a windowless run. The window builds its own holder from the same
    // settings and options, so each run has exactly one.
    std::unique_ptr<juce::StandalonePluginHolder> createPluginHolder();

private:
    juce::ApplicationProperties properties;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    std::unique_ptr<juce::StandalonePluginHolder> windowlessHolder;
    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<XEventPump> xEvents; // with a window only
};

} // namespace vesk::brask
