#pragma once

#include <juce_events/juce_events.h>

namespace vesk::brask
{

// Hands the framework's window code the X events that wait in Xlib's own queue.
//
// The framework reads X events when the connection's socket is readable. But every call
// that waits for the server's answer (a window's geometry, a property, a sync; the
// framework's painting makes one each time it asks whether its last picture has gone
// out) reads all that has arrived into Xlib's queue and leaves the socket empty, so the
// events read that way wait for the next byte the server sends, which may not come for
// seconds. A busy machine makes this frequent: a window manager's move, a key press or a
// click lies unhandled while the program ticks on. Every few milliseconds this looks at
// Xlib's queue (no round trip to the server) and, when anything waits there, runs the
// framework's own reader on it.
class XEventPump : private juce::Timer
{
public:
    XEventPump();
    ~XEventPump() override;

    XEventPump (const XEventPump&) = delete;
    XEventPump& operator= (const XEventPump&) = delete;

    // The events waiting in Xlib's queue now; 0 without an X display.
    static int waiting();

    // Runs the framework's reader when events wait; what the timer does.
    static void dispatchWaiting();

private:
    void timerCallback() override;
};

} // namespace vesk::brask
