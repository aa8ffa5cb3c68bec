/*
 * Answers from one shared override while it is set, otherwise from the framework's counter.
 */
#include "editor/status/Clock.h"

namespace vesk::tolvane
{

namespace
{

std::optional<juce::uint32>& overridden()
{
    static std::optional<juce::uint32> now;
    return now;
}

} // namespace

juce::uint32 millisecondCounter()
{
    if (const auto& now = overridden(); now.has_value())
        return *now;
    return juce::Time::getMillisecondCounter();
}

// Scopes nest: each puts back what it found, so they must end in reverse order of creation.
ScopedMillisecondCounter::ScopedMillisecondCounter (juce::uint32 now) : previous (overridden())
{
    overridden() = now;
}

ScopedMillisecondCounter::~ScopedMillisecondCounter()
{
    overridden() = previous;
}

void ScopedMillisecondCounter::set (juce::uint32 now)
{
    overridden() = now;
}

} // namespace vesk::tolvane
