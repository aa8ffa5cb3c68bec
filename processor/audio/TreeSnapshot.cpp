#include "processor/audio/TreeSnapshot.h"

#include <algorithm>

namespace vesk::tolvane
{

TreeSnapshot::TreeSnapshot (juce::AudioProcessor& processorToWatch, const Raw& rawValues)
    : processor (processorToWatch), raw (rawValues)
{
    // Nothing read yet: the first update reads everything.
    for (auto& word : changed)
        word.store (~std::uint64_t {}, std::memory_order_relaxed);
    processor.addListener (this);
}

TreeSnapshot::~TreeSnapshot()
{
    processor.removeListener (this);
}

void TreeSnapshot::update (float* values, bool overwritten) noexcept
{
    for (int w = 0; w < numWords; ++w)
    {
        // Most words hold no mark: a plain load is cheaper than clearing them. A mark
        // made after it is seen at the next update.
        auto& word = changed[(size_t) w];
        if (word.load (std::memory_order_relaxed) == 0)
            continue;
        // Acquire: a parameter marked here had its raw value stored before the mark.
        auto bits = word.exchange (0, std::memory_order_acquire);
        while (bits != 0)
        {
            const int index = w * 64 + __builtin_ctzll (bits);
            bits &= bits - 1;
            if (index < numParams)
                values[index] = held[(size_t) index] = raw[(size_t) index]->load (std::memory_order_relaxed);
        }
    }
    if (overwritten)
        std::copy (held.begin(), held.end(), values);
}

void TreeSnapshot::readAll (float* values) noexcept
{
    for (auto& word : changed)
        word.store (0, std::memory_order_relaxed);
    for (size_t i = 0; i < held.size(); ++i)
        values[i] = held[i] = raw[i]->load (std::memory_order_relaxed);
}

void TreeSnapshot::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float)
{
    if (index >= 0 && index < numParams)
        changed[(size_t) (index / 64)].fetch_or (std::uint64_t { 1 } << (index % 64), std::memory_order_release);
}

} // namespace vesk::tolvane
