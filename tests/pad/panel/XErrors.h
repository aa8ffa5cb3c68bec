#pragma once

namespace vesk::test
{

// A bare virtual display has no window manager, and the framework asks for the manager's
// atoms when a window opens; the errors that follow are forgiven rather than fatal. Call
// before opening a window.
void forgiveXErrors();

} // namespace vesk::test
