#pragma once

// For the few tests that need real windows under the virtual display (a menu shown, the
// keyboard focus): they carry the label "display".
#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::test
{

// JUCE forgives X errors only in a standalone application; a test binary keeps Xlib's
// default handler, which exits on the first error that a window provokes with no window
// manager running (atoms only a window manager makes). This installs JUCE's forgiving
// kind of handler for the rest of the run.
void forgiveXErrors();

// The component in a window of its own, shown, for the life of this object.
class OnDesktop
{
public:
    explicit OnDesktop (juce::Component& c);
    ~OnDesktop();
    OnDesktop (const OnDesktop&) = delete;
    OnDesktop& operator= (const OnDesktop&) = delete;

private:
    juce::Component::SafePointer<juce::Component> component;
};

} // namespace vesk::test
