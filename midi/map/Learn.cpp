/*
 * Starts and cancels a MIDI learn through the map's atomic learnTarget, the value that says
 * whether one waits.
 */
#include "midi/map/Learn.h"

namespace vesk
{

void armLearn (MidiMap& map, int target)
{
    map.learnStartMs = juce::Time::getMillisecondCounter();
    map.midiSeenAtLearn = map.midiSeen.load();
    map.keysSeenAtLearn = map.keysSeen.load();
    map.timeHinted = false;
    map.keyHinted = false;
    map.learnTarget.exchange (target);
}

bool cancelLearn (MidiMap& map)
{
    // The exchange yields the earlier target, so a second cancel finds -1 and returns false.
    return map.learnTarget.exchange (-1) >= 0;
}

juce::String savedNote (bool saved)
{
    return saved ? juce::String() : juce::String ("  |  NOT SAVED");
}

} // namespace vesk
