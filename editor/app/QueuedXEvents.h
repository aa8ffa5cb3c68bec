#pragma once

namespace vesk::brask
{

// The framework (JUCE 7.0.5 on X11) takes the display's events only when the display's
// socket turns readable. Every flush of the requests it sends and every wait for an
// answer from the X server (the tooltip's pointer query, a focus check, a property read)
// also reads the events that have come in by then into Xlib's queue, where they then
// wait for the next byte to arrive. A face that paints nothing sends and hears nothing,
// so a move, an expose or a focus change caught that way would wait for the mouse.
// When events wait in the queue, this posts a call that hands them to the framework's
// own handler of the display's socket, from the message loop as the socket would.
// Does nothing off X11, without a display, or with nothing waiting.
void takeQueuedXEvents();

} // namespace vesk::brask
