#include "editor/app/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace vesk::brask
{

namespace
{

std::atomic<bool> quitSignalled { false };
static_assert (std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void raiseQuitFlag (int)
{
    quitSignalled.store (true);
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
    handleQuitSignals (raiseQuitFlag);
    startTimer (50);
}

QuitSignals::~QuitSignals()
{
    stopTimer();
    handleQuitSignals (SIG_DFL);
}

void QuitSignals::timerCallback()
{
    if (quitSignalled.exchange (false) && request)
        request();
}

} // namespace vesk::brask
