// Events that a wait for the X server read into Xlib's queue stay there while nothing
// more comes from the server; taking them hands them to the framework from the loop.
// GoogleTest comes first: Xlib's macros (None among them) would break its names.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "editor/app/QueuedXEvents.h"
#include "tests/support/MessagePump.h"
#include "tests/support/XErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

using vesk::test::pump;
using vesk::test::pumpUntil;

int queuedAlready()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
}

TEST (QueuedXEvents, WaitingEventsAreHandedToTheFrameworkFromTheLoop)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "needs a display";
    vesk::test::forgiveXErrors();

    juce::Component window;
    window.setBounds (10, 10, 120, 80);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    pump (200);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    // Nothing waiting: nothing is posted, nothing changes.
    vesk::brask::takeQueuedXEvents();
    pump (20);

    // An event on its way, read into the queue by a wait for the server, as the
    // tooltip's pointer query or a focus check reads it.
    auto* x = juce::X11Symbols::getInstance();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        XEvent message {};
        message.xclient.type = ClientMessage;
        message.xclient.window = (::Window) peer->getNativeHandle();
        message.xclient.format = 32;
        x->xSendEvent (display, message.xclient.window, False, NoEventMask, &message);
        x->xSync (display, False);
    }
    ASSERT_GT (queuedAlready(), 0);

    // Left alone on a quiet display they would wait for the next byte from the server
    // (the standalone's smoke run shows what that does to a window); other windows on a
    // display shared with other tests may send one, so the test does not wait for that.
    vesk::brask::takeQueuedXEvents();
    EXPECT_GT (queuedAlready(), 0) << "handed over inside the call, not from the loop";
    EXPECT_TRUE (pumpUntil ([] { return queuedAlready() == 0; }, 1000));
}

} // namespace
