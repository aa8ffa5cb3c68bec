#pragma once

#include "midi/map/MidiMap.h"

namespace vesk
{

// Arms a MIDI learn of target (message thread). The bookkeeping that the learn's hints
// read is written first and the target last, by an exchange, so the audio thread sees a
// complete learn as soon as it sees the target. A learn waiting for another target is
// replaced, and its hints start again.
void armLearn (MidiMap& map, int target);

// Cancels a waiting learn; true when one waited. A learn that the audio thread
// completes at this very moment is learned and reported all the same.
bool cancelLearn (MidiMap& map);

// What a status text gets after a change of the MIDI map: nothing when "MIDI Map.xml"
// now holds it, else "  |  NOT SAVED".
juce::String savedNote (bool saved);

} // namespace vesk
