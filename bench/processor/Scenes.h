#pragma once

// The scenes the processor's benchmarks time and its digest tool renders, made in one
// place so the digests hold to the same sound what the benchmarks measure: a standalone
// processor with a preset, eight controllers linked, and a VAIVEN crossing.
#include "processor/VeskTolvaneProcessor.h"
#include "core/factory/FactoryPresets.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace vesk::bench
{

// A processor as the standalone makes it (its own clock drives the pattern) with the
// factory preset of this name loaded.
inline std::unique_ptr<VeskTolvaneProcessor> standaloneWith (const juce::String& presetName)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = std::make_unique<VeskTolvaneProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    const auto& presets = tolvane::getFactoryPresets();
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name == presetName)
            processor->loadFactoryPreset ((int) i);
    return processor;
}

constexpr int numControllers = 8;

// Pads' levels and pans, a bright, the space level and the echo feedback: what
// controllers 20 to 27 on channel 1 move.
constexpr int linkedTargets[numControllers] = {
    tolvane::padParam (0, tolvane::slot::level), tolvane::padParam (1, tolvane::slot::level),
    tolvane::padParam (2, tolvane::slot::level), tolvane::padParam (3, tolvane::slot::pan),
    tolvane::padParam (4, tolvane::slot::pan),   tolvane::padParam (5, tolvane::slot::aBright),
    tolvane::global::spaceLevel,                 tolvane::global::echoFeedback,
};

// The linked controllers swept together, each 100 messages a second (a fast sweep of
// every knob at once), each a sixteenth of the way round from the one before.
class ControllerSweep
{
public:
    explicit ControllerSweep (double rate) noexcept : interval (rate / 100.0) {}

    // The messages that fall into the block of blockSize samples from `start`, at their
    // sample offsets, added to midi.
    void addTo (juce::MidiBuffer& midi, long long start, int blockSize)
    {
        while (nextMessageAt < (double) (start + blockSize))
        {
            const int offset = juce::jlimit (0, blockSize - 1, (int) (nextMessageAt - (double) start));
            for (int c = 0; c < numControllers; ++c)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 20 + c, (sweep + 16 * c) % 128), offset);
            sweep = (sweep + 1) % 128;
            nextMessageAt += interval;
        }
    }

private:
    double interval; // samples between one message of a controller and its next
    double nextMessageAt = 0.0;
    int sweep = 0;
};

inline void linkControllers (VeskTolvaneProcessor& processor)
{
    juce::ValueTree links ("MIDI_MAP");
    for (int c = 0; c < numControllers; ++c)
    {
        vesk::MidiMap::Link link;
        link.channel = 1;
        link.number = 20 + c;
        link.target = linkedTargets[c];
        links.appendChild (processor.midiMap->linkTree (link), nullptr);
    }
    processor.midiMap->fromTree (links, false);
}

inline void setRealValue (VeskTolvaneProcessor& processor, int index, float value)
{
    auto* parameter = processor.params[(size_t) index];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The kit loaded carried along three shores by a one-bar sine tide: shores B and C are
// the first two other kits.
inline void crossThreeShores (VeskTolvaneProcessor& processor, const juce::String& kitName)
{
    std::array<std::optional<tolvane::Shore>, tolvane::numShores> shores;
    int k = 1;
    for (const auto& preset : tolvane::getFactoryPresets())
        if (preset.group == "KITS" && preset.name != kitName && k <= 2)
        {
            tolvane::Shore shore;
            shore.name = preset.name;
            std::copy (std::begin (preset.values), std::end (preset.values), shore.values);
            shores[(size_t) k++] = shore;
        }
    processor.putShores (shores);
    setRealValue (processor, tolvane::global::vaivenOn, 1);
    setRealValue (processor, tolvane::global::vaivenRoute, 1);     // 3 SHORES
    setRealValue (processor, tolvane::global::vaivenTide, 1);
    setRealValue (processor, tolvane::global::vaivenTideRate, 2);  // 1 BAR
    setRealValue (processor, tolvane::global::vaivenTideShape, 0); // SINE
}

} // namespace vesk::bench
