// X events that a call waiting for the server read into Xlib's queue: the framework's
// loop, which wakes on the socket, leaves them there; the pump hands them on.
// Xlib's macros (None, Bool, Status) would spoil GoogleTest's names: it comes first.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/app/XEventPump.h"
#include "tests/support/MessagePump.h"
#include "tests/support/XErrors.h"

namespace
{

using vesk::brask::XEventPump;
using vesk::test::pump;
using vesk::test::pumpUntil;

struct Painted : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
        ++paints;
    }
    int paints = 0;
};

TEST (XEventPump, HandsOnTheEventsXlibsQueueHolds)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "needs a display";
    vesk::test::forgiveXErrors();
    Painted window;
    window.setBounds (20, 20, 200, 100);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return window.paints > 0; }, 3000));
    pump (200); // the first picture gone out, nothing pending

    // An exposure the server sends, read into Xlib's queue by a sync, as any call
    // waiting for an answer reads it.
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto handle = (::Window) window.getPeer()->getNativeHandle();
    const int before = window.paints;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xClearArea (display, handle, 0, 0, 0, 0, True);
        juce::X11Symbols::getInstance()->xSync (display, False);
    }
    ASSERT_GT (XEventPump::waiting(), 0);
    pump (300);
    EXPECT_GT (XEventPump::waiting(), 0) << "the loop took the queued events itself";
    EXPECT_EQ (window.paints, before);

    XEventPump xEvents;
    EXPECT_TRUE (pumpUntil ([&] { return window.paints > before; }, 1000));
    EXPECT_EQ (XEventPump::waiting(), 0);
}

} // namespace
