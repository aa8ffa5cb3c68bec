#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace vesk::brask
{

// Linux never asks a program to quit the way macOS does, and the framework's own SIGINT
// handler stops the loop without the application's saving. While this lives, SIGINT and
// SIGTERM only raise a flag, and a message-thread timer turns each raised flag into a call
// of the quit request (the application's, which saves and quits as a quit from the system
// would). One lives at a time; the default handlers come back when it goes.
class QuitSignals : private juce::Timer
{
public:
    explicit QuitSignals (std::function<void()> quitRequest);
    ~QuitSignals() override;

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

private:
    void timerCallback() override;

    std::function<void()> request;
};

} // namespace vesk::brask
