// Sends keys to the window that has the focus, one every INTERVAL milliseconds, as the X
// server's test extension presses them (as xdotool does), and says when each went: the
// wall clock (CLOCK_REALTIME, nanoseconds) just before the press left for the server. A
// process of its own for every key (xdotool) would put its start-up between the time
// noted and the press.
//
// Usage: vesk_send_keys INTERVAL KEY...   (KEY an X key name: "1", "space", "Escape")
// Prints one line a key: "KEY NANOSECONDS".
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace
{

long long wallNow()
{
    timespec t {};
    clock_gettime (CLOCK_REALTIME, &t);
    return (long long) t.tv_sec * 1000000000LL + t.tv_nsec;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s INTERVAL KEY...\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "vesk_send_keys: no display\n");
        return 1;
    }
    int event, error, major, minor;
    if (! XTestQueryExtension (display, &event, &error, &major, &minor))
    {
        std::fprintf (stderr, "vesk_send_keys: the server has no test extension\n");
        return 1;
    }
    const auto interval = std::chrono::milliseconds (std::atoi (argv[1]));
    auto next = std::chrono::steady_clock::now();
    for (int i = 2; i < argc; ++i)
    {
        const KeySym symbol = XStringToKeysym (argv[i]);
        const KeyCode code = symbol != NoSymbol ? XKeysymToKeycode (display, symbol) : 0;
        if (code == 0)
        {
            std::fprintf (stderr, "vesk_send_keys: no key %s\n", argv[i]);
            return 1;
        }
        std::this_thread::sleep_until (next);
        const auto at = wallNow();
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XFlush (display);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        XSync (display, False);
        std::printf ("%s %lld\n", argv[i], at);
        std::fflush (stdout);
        next += interval;
    }
    XCloseDisplay (display);
    return 0;
}
