#pragma once

// Runs JUCE's message loop from a test, which is the message thread in the binaries
// linked with vesk_test_main_gui, so timers fire and posted calls arrive.
#include <juce_events/juce_events.h>

#include <functional>

namespace vesk::test
{

// Delivers timers and posted messages for about this long.
inline void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Pumps until the condition holds or the time is up; returns the condition's last value.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 2000, int sliceMilliseconds = 5)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return condition();
        pump (sliceMilliseconds);
    }
    return true;
}

} // namespace vesk::test
