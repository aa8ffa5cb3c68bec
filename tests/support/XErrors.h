#pragma once

namespace vesk::test
{

// JUCE forgives X errors only in a standalone application; a test binary keeps Xlib's
// default handler, which exits on the first error that a window provokes with no window
// manager running (atoms only a window manager makes). This installs a forgiving handler
// for the rest of the run; call it before opening a window.
void forgiveXErrors();

} // namespace vesk::test
