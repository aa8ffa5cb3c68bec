#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The clock the status line ages its messages by.
namespace vesk::tolvane
{

// The framework's millisecond counter, or the value a ScopedMillisecondCounter holds.
juce::uint32 millisecondCounter();

// While one of these lives, millisecondCounter answers its value instead of the
// framework's, so that the five-second life of a status message can be tested without
// waiting for it.
class ScopedMillisecondCounter
{
public:
    explicit ScopedMillisecondCounter (juce::uint32 now);
    ~ScopedMillisecondCounter();

    void set (juce::uint32 now);

    ScopedMillisecondCounter (const ScopedMillisecondCounter&) = delete;
    ScopedMillisecondCounter& operator= (const ScopedMillisecondCounter&) = delete;

private:
    std::optional<juce::uint32> previous;
};

} // namespace vesk::tolvane
