#pragma once

#include "editor/app/QuitSignals.h"
#include "editor/app/StandaloneWindow.h"

#include <memory>

namespace vesk::brask
{

// Whether the environment's DISPLAY (null when unset) names an X server to open.
inline bool namesADisplay (const char* display)
{
    return display != nullptr && *display != 0;
}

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
};

} // namespace vesk::brask
