#include "processor/audio/MidiFilter.h"

namespace vesk::tolvane
{

void filterMidi (juce::MidiBuffer& midi, juce::MidiBuffer& scratch, int channel, bool programsPass) noexcept
{
    if (channel == 0 && programsPass)
        return;

    constexpr int eventHeader = (int) (sizeof (juce::int32) + sizeof (juce::uint16));
    int used = 0;

    scratch.clear();
    for (const auto event : midi)
    {
        if (event.numBytes <= 0)
            continue;

        const int status = event.data[0];
        if (status < 0xF0)
        {
            if (channel != 0 && (status & 0x0F) + 1 != channel)
                continue;
            if (! programsPass && (status & 0xF0) == 0xC0)
                continue;
        }

        // Past the room the scratch would grow, which allocates.
        if (used + eventHeader + event.numBytes > midiFilterRoom)
            continue;
        used += eventHeader + event.numBytes;
        scratch.addEvent (event.data, event.numBytes, event.samplePosition);
    }
    // Copied back rather than swapped: the host's buffer already holds more than what is
    // kept, and the scratch keeps the room it was given, however small the host's is.
    midi.clear();
    midi.addEvents (scratch, 0, -1, 0);
}

} // namespace vesk::tolvane
