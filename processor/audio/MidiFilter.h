#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vesk::tolvane
{

// Leaves in midi only what the MIDI settings let through: with a listen channel (1..16)
// channel messages of other channels are dropped, with programsPass false program
// changes are dropped; system messages always stay. With channel 0 and programsPass
// true midi is left untouched. Otherwise the kept events are copied into scratch and the
// two buffers swap their storage, so neither is given up or allocated again.
void filterMidi (juce::MidiBuffer& midi, juce::MidiBuffer& scratch, int channel, bool programsPass) noexcept;

} // namespace vesk::tolvane
