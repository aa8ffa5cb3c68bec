#pragma once

#include <juce_core/juce_core.h>

// The texts the face composes from the processor's state as it paints.
namespace vesk::tolvane
{

// The heading of the build's panel: "01  THE BRASK  |  PAD 3" for pad index 2.
juce::String braskHeading (int selectedPad);

// The marker in the corner of every per-pad plate: "PAD 3" for pad index 2.
juce::String padMarker (int selectedPad);

// The readout in the kit panel's heading: what the notes play (the PLAY parameter,
// global::playMode, as it stands, cut to an integer: 1 is KEYS), the selected pad, the
// voices sounding and the engine's share of the block time, in whole percent.
juce::String kitLine (float playMode, int selectedPad, int activeVoices, float cpuLoad);

} // namespace vesk::tolvane
