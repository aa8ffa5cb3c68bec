#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vesk::tolvane
{

// Leaves in midi only what the MIDI settings let through: with a listen channel (1..16)
// channel messages of other channels are dropped, with programsPass false program
// changes are dropped; system messages always stay. With channel 0 and programsPass
// true midi is left untouched. Otherwise the kept events are gathered in scratch and
// copied back into midi, whose room already holds them: neither buffer allocates.
void filterMidi (juce::MidiBuffer& midi, juce::MidiBuffer& scratch, int channel, bool programsPass) noexcept;

} // namespace vesk::tolvane
