/*
 * Carries SIGINT and SIGTERM from a signal handler to the message loop through lock-free atomics
 * and a non-blocking pipe. The handler stores the flag before it writes the byte, so the loop
 * finds the flag set when it wakes. The reader then swaps the flag back to false, so several
 * signals raised before it looks make one request.
 */
#include "editor/app/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace vesk::brask
{

namespace
{

std::atomic<bool> quitSignalled { false };
static_assert (std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");
std::atomic<int> wakeWrite { -1 };
static_assert (std::atomic<int>::is_always_lock_free, "the pipe is written from a signal handler");

extern "C" void raiseQuitFlag (int)
{
    quitSignalled.store (true);
    // write() is safe in a handler; a full pipe already holds a wake.
    if (const int fd = wakeWrite.load(); fd >= 0)
    {
        // write() may change errno under the code this handler interrupted.
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const auto written = write (fd, &byte, 1);
        errno = saved;
    }
}

void handleQuitSignals (void (*handler) (int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction (SIGINT, &action, nullptr);
    sigaction (SIGTERM, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals (std::function<void()> quitRequest) : request (std::move (quitRequest))
{
    quitSignalled.store (false);
    int ends[2];
    if (pipe2 (ends, O_NONBLOCK | O_CLOEXEC) == 0)
    {
        wakeRead = ends[0];
        wakeWrite.store (ends[1]);
        juce::LinuxEventLoop::registerFdCallback (wakeRead, [this] (int) { takeSignal(); });
    }
    else
    {
        startTimer (50);
    }
    handleQuitSignals (raiseQuitFlag);
}

QuitSignals::~QuitSignals()
{
    // Goes first, so that a later signal takes the default action instead of writing to a
    // descriptor about to close.
    handleQuitSignals (SIG_DFL);
    stopTimer();
    if (wakeRead >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback (wakeRead);
        close (wakeWrite.exchange (-1));
        close (wakeRead);
    }
}

void QuitSignals::takeSignal()
{
    char bytes[64];
    // Emptied completely, since a byte left behind would keep the pipe readable and wake the loop
    // again.
    while (read (wakeRead, bytes, sizeof (bytes)) > 0)
    {
    }
    takeFlag();
}

void QuitSignals::timerCallback()
{
    takeFlag();
}

void QuitSignals::takeFlag()
{
    if (quitSignalled.exchange (false) && request)
        request();
}

} // namespace vesk::brask
