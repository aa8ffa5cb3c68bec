#pragma once

// For the few tests that need real windows under the virtual display (a menu shown, the
// keyboard focus): they carry the label "display".
#include "tests/support/XErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::test
{

// A left click at a point of c (in c's own coordinates) sent through the window that
// holds `top`, as the mouse would: move, press, release. The caller pumps the loop.
bool clickThroughWindow (juce::Component& top, juce::Component& c, juce::Point<int> local);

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
