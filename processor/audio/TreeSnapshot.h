#pragma once

#include "core/params/ParamSpec.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace vesk::tolvane
{

// The parameter tree's raw values as the audio block last read them, read again only
// where a parameter changed since: most blocks change none of the 290, and each raw
// value lives in a parameter object of its own, so reading them all touches 290
// scattered cache lines. What is read goes into the block's values as well, which
// keep the rest from the blocks before, unless they were overwritten as a whole.
//
// A parameter's raw value changes only when its listeners are told (the processor's
// parameters are the framework's plain float, int, bool and choice parameters, whose
// setValue alone tells no one), and the processor's listeners are told after the
// parameter's own, the tree's among them. So each change reaches
// audioProcessorParameterChanged after the tree stored it, on whichever thread set it,
// and marks its parameter there; the audio block reads the marked ones.
class TreeSnapshot : private juce::AudioProcessorListener
{
public:
    using Raw = std::array<std::atomic<float>*, numParams>;

    // processor must outlive this object; raw is read from the first update on, by
    // which time it must point at every parameter's raw value.
    TreeSnapshot (juce::AudioProcessor& processor, const Raw& raw);
    ~TreeSnapshot() override;

    // Audio thread: reads the raw value of every parameter changed since the last
    // update (all of them at the first) into the snapshot and into values, which then
    // hold the tree's values where they held them after the last update. With
    // overwritten, values had other values written anywhere since: all of them are
    // put back. Takes no lock and never allocates.
    void update (float* values, bool overwritten) noexcept;

    // Reads every raw value, changed or not, into the snapshot and into values.
    void readAll (float* values) noexcept;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    static constexpr int numWords = (numParams + 63) / 64;

    juce::AudioProcessor& processor;
    const Raw& raw;
    std::array<float, numParams> held {}; // real units, by parameter index; the audio thread's
    // One bit per parameter, set by whoever changed it and cleared by update().
    std::array<std::atomic<std::uint64_t>, numWords> changed {};
};

} // namespace vesk::tolvane
