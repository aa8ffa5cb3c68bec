// The framework's X window system and Xlib's calls, through the framework's own loaded
// symbols: the program does not link Xlib itself.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "editor/app/XEventPump.h"

namespace vesk::brask
{

namespace
{

constexpr int everyMilliseconds = 10;

::Display* framesDisplay()
{
    auto* windows = juce::XWindowSystem::getInstanceWithoutCreating();
    return windows != nullptr ? windows->getDisplay() : nullptr;
}

} // namespace

XEventPump::XEventPump()
{
    startTimer (everyMilliseconds);
}

XEventPump::~XEventPump()
{
    stopTimer();
}

int XEventPump::waiting()
{
    auto* display = framesDisplay();
    if (display == nullptr)
        return 0;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
}

void XEventPump::dispatchWaiting()
{
    if (waiting() <= 0)
        return;
    // The reader the framework registered for the connection: it takes every queued
    // event, as it does when the socket wakes it.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (
        juce::X11Symbols::getInstance()->xConnectionNumber (framesDisplay()));
}

void XEventPump::timerCallback()
{
    dispatchWaiting();
}

} // namespace vesk::brask
