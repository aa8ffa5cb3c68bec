#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace vesk::brask
{

// Linux never asks a program to quit the way macOS does, and the framework's own SIGINT
// handler stops the loop without the application's saving. While this lives, SIGINT and
// SIGTERM only raise a flag and wake the message loop through a pipe, and the loop turns
// each raised flag into a call of the quit request (the application's, which saves and
// quits as a quit from the system would). Nothing polls while no signal comes; only if
// the pipe cannot be made does a message-thread timer look at the flag instead. One
// lives at a time; the default handlers come back when it goes.
class QuitSignals : private juce::Timer
{
public:
    explicit QuitSignals (std::function<void()> quitRequest);
    ~QuitSignals() override;

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

private:
    void timerCallback() override;
    void takeSignal();
    void takeFlag();

    std::function<void()> request;
    int wakeRead = -1;
};

} // namespace vesk::brask
