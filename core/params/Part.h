#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// One resonant body: a fundamental, up to 32 modes and a short attack recording.
// A plain record, copied whole on every edit and every hand-over to the engine.
struct Part
{
    static constexpr int maxModes = 32;
    static constexpr int maxSamples = 2048;
    static constexpr double sampleRate = 48000.0; // rate of the attack samples

    float f0 = 220.0f;            // Hz; the frequency of ratio 1
    int count = 0;                // modes in use
    float ratio[maxModes] {};     // mode frequency / f0
    float decay[maxModes] {};     // seconds to fall 60 dB
    float amp[maxModes] {};       // 0..1
    int nSamples = 0;             // attack samples in use
    float samples[maxSamples] {}; // -1..1
};

static_assert (std::is_trivially_copyable_v<Part>);

// A part with the name it is shown under and its family ("MINE" for the user's own).
struct NamedPart
{
    juce::String name;
    juce::String family;
    Part part;
};

} // namespace vesk::tolvane
