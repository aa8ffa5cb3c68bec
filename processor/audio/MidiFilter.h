#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vesk::tolvane
{

// The room the filter's own buffer is given before playback, in bytes as the
// framework's MIDI buffer stores events (a position and a size, six bytes, then the
// message). The standalone's player hands a block at most the last second of what the
// MIDI inputs sent; a second of MIDI 1.0 at its full rate (3125 bytes), even as
// one-byte messages, takes 21,875 bytes here. The room holds three times that, or
// over 7000 three-byte messages in a single block.
inline constexpr int midiFilterRoom = 64 * 1024;

// Leaves in midi only what the MIDI settings let through: with a listen channel (1..16)
// channel messages of other channels are dropped, with programsPass false program
// changes are dropped; system messages always stay. With channel 0 and programsPass
// true midi is left untouched. Otherwise the kept events are gathered in scratch,
// which must have midiFilterRoom bytes of room, and copied back into midi, whose room
// already holds them: neither buffer allocates. A kept event that no longer fits in
// the room (more than a second of MIDI 1.0 in one block) is dropped.
void filterMidi (juce::MidiBuffer& midi, juce::MidiBuffer& scratch, int channel, bool programsPass) noexcept;

} // namespace vesk::tolvane
