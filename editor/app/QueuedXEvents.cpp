// The framework's X11 declarations (its display, its loaded Xlib calls) are in its module
// header only on request; its run loop's call for a socket is the one its plug-in
// wrappers hand to a host.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "editor/app/QueuedXEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>
#if JUCE_LINUX || JUCE_BSD
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace vesk::brask
{

namespace
{

#if JUCE_LINUX || JUCE_BSD
// The display's socket when events wait in Xlib's queue, else -1. Counts only what Xlib
// holds already: reads nothing from the socket.
int socketWithQueuedEvents()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr)
        return -1;
    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return x->xEventsQueued (display, QueuedAlready) > 0 ? x->xConnectionNumber (display) : -1;
}
#endif

} // namespace

void takeQueuedXEvents()
{
#if JUCE_LINUX || JUCE_BSD
    if (socketWithQueuedEvents() < 0)
        return;
    // Posted, so that whatever the events do runs from the loop itself, never inside the
    // caller (they may close a window or press a key).
    juce::MessageManager::callAsync ([] {
        if (const auto socket = socketWithQueuedEvents(); socket >= 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (socket);
    });
#endif
}

} // namespace vesk::brask
