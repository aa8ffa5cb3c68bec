/*
 * Arms or cancels a learn on the map and words the note for a failed save.
 */
#include "midi/menus/Learn.h"

namespace vesk::tolvane::ui
{

void armLearn (vesk::MidiMap& map, int target)
{
    map.learnStartMs = juce::Time::getMillisecondCounter();
    map.midiSeenAtLearn = map.midiSeen.load();
    map.keysSeenAtLearn = map.keysSeen.load();
    map.timeHinted = false;
    map.keyHinted = false;
    // Armed last, because the audio thread may complete the learn as soon as it sees the target.
    map.learnTarget.exchange (target);
}

bool cancelLearn (vesk::MidiMap& map)
{
    return map.learnTarget.exchange (-1) >= 0;
}

juce::String savedNote (bool saved)
{
    return saved ? juce::String() : juce::String ("  |  NOT SAVED");
}

} // namespace vesk::tolvane::ui
