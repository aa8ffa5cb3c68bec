// The standalone window's fit: the rectangle fitted below the title bar's band, the two
// diagnostic lines, and a real document window around the editor switched once to the
// native title bar and moved into the free area.
// Xlib's macros (None, Bool, Status) would spoil GoogleTest's names: it comes first.
#include <gtest/gtest.h>

// The window manager's part is played through the framework's own X connection.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/app/QueuedXEvents.h"
#include "editor/fit/FreeShape.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/support/MessagePump.h"

#include <cstdlib>
#include <dlfcn.h>
#include <sstream>

namespace
{

using vesk::fit::fitBelowTitleBar;
using R = juce::Rectangle<int>;

TEST (FreeShape, FitsTheContentBelowTheTitleBarsBand)
{
    const R area (0, 0, 1280, 800);
    const struct
    {
        const char* name;
        R s, area, expected;
    } rows[] = {
        { "inside: unchanged", { 50, 60, 1180, 700 }, area, { 50, 60, 1180, 700 } },
        { "in the band: moved below it", { 50, 10, 1180, 700 }, area, { 50, 32, 1180, 700 } },
        { "above the area", { 50, -200, 1180, 700 }, area, { 50, 32, 1180, 700 } },
        { "off the right", { 900, 40, 1180, 700 }, area, { 100, 40, 1180, 700 } },
        { "off the left and the bottom", { -300, 500, 1180, 700 }, area, { 0, 100, 1180, 700 } },
        { "taller than the area below the band", { 10, 50, 1180, 790 }, area, { 10, 32, 1180, 768 } },
        { "wider than the area", { 10, 50, 1500, 500 }, area, { 0, 50, 1280, 500 } },
        { "an area away from the origin", { 0, 0, 800, 600 }, { 1280, 25, 1920, 1055 }, { 1280, 57, 800, 600 } },
        { "no area", { 900, -50, 1180, 760 }, {}, { 900, -50, 1180, 760 } },
        { "an area no taller than the band", { 900, -50, 1180, 760 }, { 0, 0, 1280, 32 }, { 900, -50, 1180, 760 } },
        { "an area without width", { 900, -50, 1180, 760 }, { 0, 0, 0, 800 }, { 900, -50, 1180, 760 } },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        EXPECT_EQ (fitBelowTitleBar (r.s, r.area), r.expected);
    }
}

TEST (FreeShape, DiagnosticLinesAsWritten)
{
    EXPECT_EQ (vesk::fit::fitLine ({ 10, 20, 1200, 800 }, { 10, 40, 1180, 760 }),
               "VESK FIT  window 10 20 1200 800  editor 10 40 1180 760  inside yes\n");
    EXPECT_EQ (vesk::fit::fitLine ({ 10, 20, 1200, 800 }, { 40, 40, 1180, 790 }),
               "VESK FIT  window 10 20 1200 800  editor 40 40 1180 790  inside NO\n");
    EXPECT_EQ (vesk::fit::fitLine ({ 0, 0, 10, 10 }, { -1, 0, 5, 5 }),
               "VESK FIT  window 0 0 10 10  editor -1 0 5 5  inside NO\n");

    using P = juce::ComponentPeer;
    EXPECT_EQ (vesk::fit::windowLine (true, P::windowHasCloseButton | P::windowHasMinimiseButton | P::windowHasMaximiseButton
                                                | P::windowIsResizable | P::windowHasTitleBar,
                                      { 53, 148, 1180, 760 }),
               "VESK WINDOW  native yes  close yes  minimise yes  zoom yes  edges resize yes  bounds 53 148 1180 760\n");
    EXPECT_EQ (vesk::fit::windowLine (false, P::windowHasCloseButton, { -5, 0, 1, 2 }),
               "VESK WINDOW  native no  close yes  minimise no  zoom no  edges resize no  bounds -5 0 1 2\n");
}

// The window waiting for the place the switch to the native title bar gave it, against
// the frame openbox gives it (one pixel left, twenty on top).
TEST (FreeShape, SettlingPutsBackOnlyTheMoveByTheFramesEdges)
{
    using vesk::fit::Settling;
    using vesk::fit::settling;
    using Frame = juce::ComponentPeer::OptionalBorderSize;
    const juce::Point<int> place (49, 118);
    const Frame openbox (juce::BorderSize<int> (20, 1, 1, 1)), none;
    const struct
    {
        const char* name;
        juce::Point<int> at;
        Frame frame;
        bool putBack;
        Settling expected;
    } rows[] = {
        { "frame not known yet", { 49, 118 }, none, false, Settling::wait },
        { "frame not known yet, moved", { 50, 138 }, none, false, Settling::wait },
        { "not framed yet", { 49, 118 }, openbox, false, Settling::wait },
        { "framed where the content should stand", { 50, 138 }, openbox, false, Settling::putBack },
        { "framed there again after being put back", { 50, 138 }, openbox, true, Settling::putBack },
        { "back at its place", { 49, 118 }, openbox, true, Settling::done },
        { "at the frame's first corner, before the frame moves", { 1, 20 }, openbox, false, Settling::wait },
        { "moved by only the top edge", { 49, 138 }, openbox, false, Settling::wait },
        { "elsewhere after being put back", { 300, 200 }, openbox, true, Settling::wait },
        { "a frame without left or top edges", { 49, 118 }, Frame (juce::BorderSize<int> (0, 0, 4, 4)), false, Settling::done },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        EXPECT_EQ (settling (place, r.at, r.frame, r.putBack), r.expected);
    }
}

// On a busy machine the window manager frames the window late: however many ticks it
// stood at its place with the frame known, the move still comes back, and a passing
// reading on the way does not end the wait.
TEST (FreeShape, SettlingWaitsForALateWindowManager)
{
    using vesk::fit::Settling;
    const juce::Point<int> place (49, 118);
    const juce::ComponentPeer::OptionalBorderSize frame (juce::BorderSize<int> (20, 1, 1, 1));
    for (int tick = 0; tick < 1000; ++tick)
        ASSERT_EQ (vesk::fit::settling (place, tick == 500 ? juce::Point<int> (1, 20) : place, frame, false), Settling::wait)
            << "tick " << tick;
    EXPECT_EQ (vesk::fit::settling (place, { 50, 138 }, frame, false), Settling::putBack);
    EXPECT_EQ (vesk::fit::settling (place, place, frame, true), Settling::done);
}

// "VESK_WINDOW_CHECK" set for one test.
struct WindowCheck
{
    WindowCheck() { setenv ("VESK_WINDOW_CHECK", "1", 1); }
    ~WindowCheck() { unsetenv ("VESK_WINDOW_CHECK"); }
};

// In a standalone application the framework ignores the X server's errors: a window
// asking for a window manager's properties on a server without one gets some. A test
// binary is no application, so Xlib's own handler would end it; ignore them the same
// way, from the first window on to the end of the run, since errors arrive late.
void ignoreXErrors()
{
    static const bool installed = [] {
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);
        if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD))
            if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            {
                set ([] (void*, void*) { return 0; });
                return true;
            }
        return false;
    }();
    ASSERT_TRUE (installed);
}

// The editor at full size in a document window with the framework's title bar, as the
// standalone opens it, the window placed at that corner; the free area is then 1280 x 800.
struct FramedEditor
{
    explicit FramedEditor (juce::Point<int> windowAt)
        : ignoring ((ignoreXErrors(), true)),
          window ("VESK BRASK", juce::Colours::black, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton)
    {
        window.setContentNonOwned (rig.editor.get(), true);
        window.setResizable (true, false);
        window.addToDesktop();
        window.setVisible (true);
        window.setTopLeftPosition (windowAt);
    }

    ~FramedEditor() { window.clearContentComponent(); }

    bool ignoring;
    vesk::test::EditorRig rig;
    juce::DocumentWindow window;
    vesk::fit::ScopedFreeArea screen { { 0, 0, 1280, 800 } };
};

bool noDisplay()
{
    return juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

TEST (FreeShape, TheWindowGoesNativeOnceAndIntoTheFreeArea)
{
    if (noDisplay())
        GTEST_SKIP() << "needs a display";
    WindowCheck check;
    FramedEditor framed ({ 900, -50 });
    auto& editor = *framed.rig;
    auto& window = framed.window;
    ASSERT_FALSE (window.isUsingNativeTitleBar());
    ASSERT_NE (editor.getConstrainer()->getFixedAspectRatio(), 0.0);

    std::ostringstream out;
    vesk::fit::freeShape (editor, out);

    // The editor takes any shape now; the face keeps its proportions inside it.
    const auto* limits = editor.getConstrainer();
    EXPECT_EQ (limits->getFixedAspectRatio(), 0.0);
    EXPECT_EQ (limits->getMaximumWidth(), 16384);
    EXPECT_EQ (limits->getMaximumHeight(), 16384);
    EXPECT_EQ (limits->getMinimumWidth(), 590);
    EXPECT_EQ (limits->getMinimumHeight(), 380);

    EXPECT_TRUE (window.isUsingNativeTitleBar());
    EXPECT_TRUE (window.isResizable());
    using P = juce::ComponentPeer;
    const auto wanted = P::windowHasCloseButton | P::windowHasMinimiseButton | P::windowHasMaximiseButton | P::windowIsResizable;
    EXPECT_EQ (window.getDesktopWindowStyleFlags() & wanted, wanted);
    // Back inside the free area, right and down, below the title bar's band.
    EXPECT_EQ (window.getBounds(), R (100, 32, 1180, 760));

    const auto lines = juce::StringArray::fromLines (juce::String (out.str()).trimEnd());
    ASSERT_EQ (lines.size(), 2) << out.str();
    EXPECT_TRUE (lines[0].startsWith ("VESK FIT  window ")) << lines[0];
    EXPECT_TRUE (lines[0].endsWith ("  inside yes")) << lines[0];
    EXPECT_EQ (lines[1], "VESK WINDOW  native yes  close yes  minimise yes  zoom yes  edges resize yes  bounds 100 32 1180 760");

    // Once: a window already native is left alone, and an editor that has not moved is
    // not reported again.
    std::ostringstream again;
    window.setBounds (300, 300, 1180, 760);
    framed.rig->getConstrainer()->setFixedAspectRatio (1.5); // the limits come back ...
    vesk::fit::freeShape (editor, again);
    EXPECT_EQ (window.getBounds(), R (300, 300, 1180, 760));
    EXPECT_EQ (editor.getConstrainer()->getFixedAspectRatio(), 0.0); // ... and go again
    EXPECT_TRUE (juce::String (again.str()).startsWith ("VESK FIT  window 300 300 1180 760  editor 300 300 1180 760"));
    std::ostringstream still;
    vesk::fit::freeShape (editor, still);
    EXPECT_TRUE (still.str().empty()) << still.str();
}

TEST (FreeShape, WithoutTheVariableItFitsAndSaysNothing)
{
    if (noDisplay())
        GTEST_SKIP() << "needs a display";
    unsetenv ("VESK_WINDOW_CHECK");
    FramedEditor framed ({ 40, 700 });
    std::ostringstream out;
    vesk::fit::freeShape (*framed.rig, out);
    EXPECT_TRUE (framed.window.isUsingNativeTitleBar());
    EXPECT_EQ (framed.window.getBounds(), R (40, 40, 1180, 760));
    EXPECT_TRUE (out.str().empty()) << out.str();
}

// With the native title bar the window's place is its content's: the content takes the
// place the window was opened at, the one the framework saves at the quit and opens the
// window at next time, not the place it had below the framework's own title bar.
TEST (FreeShape, TheContentTakesTheWindowsPlace)
{
    if (noDisplay())
        GTEST_SKIP() << "needs a display";
    FramedEditor framed ({ 60, 36 });
    ASSERT_NE (framed.window.getContentComponent()->getScreenPosition(), juce::Point<int> (60, 36));
    std::ostringstream out;
    vesk::fit::freeShape (*framed.rig, out);
    EXPECT_TRUE (framed.window.isUsingNativeTitleBar());
    EXPECT_EQ (framed.window.getBounds(), R (60, 36, 1180, 760));
    EXPECT_EQ (framed.rig->getScreenPosition(), juce::Point<int> (60, 36));
}

// Where the window stands at the first tick may be a window manager's passing report (the
// corner of a frame not yet moved into place): the content takes the place the window
// was opened at.
TEST (FreeShape, TheContentTakesThePlaceTheWindowWasOpenedAt)
{
    if (noDisplay())
        GTEST_SKIP() << "needs a display";
    FramedEditor framed ({ 60, 36 });
    vesk::fit::rememberOpeningPlace (framed.window);
    framed.window.setTopLeftPosition (0, 0);
    std::ostringstream out;
    vesk::fit::freeShape (*framed.rig, out);
    EXPECT_TRUE (framed.window.isUsingNativeTitleBar());
    EXPECT_EQ (framed.window.getBounds(), R (60, 36, 1180, 760));
}

// A busy window manager may report a size the window never asked for before the first
// tick (openbox a few pixels smaller, a while after the window was shown); the framework
// shrinks the content to it, the editor keeping its proportions. The switch gives the
// content back the size it was opened at.
TEST (FreeShape, TheContentTakesTheSizeItWasOpenedAt)
{
    if (noDisplay())
        GTEST_SKIP() << "needs a display";
    FramedEditor framed ({ 60, 36 });
    vesk::fit::rememberOpeningPlace (framed.window);
    framed.window.setBounds (0, 0, framed.window.getWidth() - 6, framed.window.getHeight() - 6);
    ASSERT_LT (framed.rig->getWidth(), 1180);
    std::ostringstream out;
    vesk::fit::freeShape (*framed.rig, out);
    EXPECT_TRUE (framed.window.isUsingNativeTitleBar());
    EXPECT_EQ (framed.window.getBounds(), R (60, 36, 1180, 760));
    EXPECT_EQ (framed.rig->getBounds(), R (0, 0, 1180, 760));
}

// What a window manager does to the window made anew for the native title bar: it tells
// the frame's edges (one pixel left, right and below, twenty on top, as openbox), and
// then, on a busy machine a good while later, shows the content where the frame should
// have gone, at the size the window had before.
struct PlayedWindowManager
{
    explicit PlayedWindowManager (juce::DocumentWindow& w) : window (w) {}

    void tellTheFrame()
    {
        long edges[] = { 1, 1, 20, 1 }; // left, right, top, bottom
        juce::XWindowSystemUtilities::ScopedXLock lock;
        x->xChangeProperty (display, handle(), x->xInternAtom (display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*> (edges), 4);
        x->xSync (display, False);
    }

    void show (R shown)
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        x->xMoveResizeWindow (display, handle(), shown.getX(), shown.getY(), (unsigned) shown.getWidth(), (unsigned) shown.getHeight());
        x->xSync (display, False);
    }

    ::Window handle() const { return (::Window) window.getPeer()->getNativeHandle(); }

    juce::DocumentWindow& window;
    ::Display* display = juce::XWindowSystem::getInstance()->getDisplay();
    juce::X11Symbols* x = juce::X11Symbols::getInstance();
};

TEST (FreeShape, TheWindowManagersMoveByTheFramesEdgesIsPutBackWholeHoweverLate)
{
    if (noDisplay())
        GTEST_SKIP() << "needs a display";
    FramedEditor framed ({ 60, 36 });
    auto& window = framed.window;
    std::ostringstream out;
    vesk::fit::freeShape (*framed.rig, out);
    const R place (60, 36, 1180, 760);
    ASSERT_EQ (window.getBounds(), place);

    // The window manager's part waits for the server's answers, which leaves the events
    // in Xlib's queue: handed on as the editor's tick hands them on.
    const auto takeEvents = [] { vesk::brask::takeQueuedXEvents(); };
    PlayedWindowManager manager (window);
    manager.tellTheFrame();
    ASSERT_TRUE (vesk::test::pumpUntil ([&] { takeEvents(); return bool (window.getPeer()->getFrameSizeIfPresent()); }));
    for (int tick = 0; tick < 100; ++tick) // three seconds of ticks before it frames the window
        vesk::fit::freeShape (*framed.rig, out);
    EXPECT_EQ (window.getBounds(), place);

    const R shown (61, 56, 1188, 794);
    manager.show (shown);
    ASSERT_TRUE (vesk::test::pumpUntil ([&] { takeEvents(); return window.getBounds() == shown; }));
    vesk::fit::freeShape (*framed.rig, out);
    EXPECT_EQ (window.getBounds(), place);

    // Once back in its place the window is the player's: the same move is left alone.
    vesk::fit::freeShape (*framed.rig, out);
    window.setBounds (shown);
    vesk::fit::freeShape (*framed.rig, out);
    EXPECT_EQ (window.getBounds(), shown);
}

TEST (FreeShape, NoFreeAreaKeepsTheWindowsPlace)
{
    if (noDisplay())
        GTEST_SKIP() << "needs a display";
    FramedEditor framed ({ 900, -50 });
    vesk::fit::ScopedFreeArea none ({});
    std::ostringstream out;
    vesk::fit::freeShape (*framed.rig, out);
    EXPECT_TRUE (framed.window.isUsingNativeTitleBar());
    EXPECT_EQ (framed.window.getBounds(), R (900, -50, 1180, 760));
}

TEST (FreeShape, AnEditorOutsideAWindowIsOnlyFreed)
{
    vesk::test::EditorRig rig;
    std::ostringstream out;
    WindowCheck check;
    vesk::fit::freeShape (*rig, out);
    EXPECT_EQ (rig->getConstrainer()->getFixedAspectRatio(), 0.0);
    EXPECT_TRUE (out.str().empty()); // not showing, no window: nothing to report
}

} // namespace
