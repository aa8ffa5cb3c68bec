#include "processor/audio/MidiFilter.h"

namespace vesk::tolvane
{

void filterMidi (juce::MidiBuffer& midi, juce::MidiBuffer& scratch, int channel, bool programsPass) noexcept
{
    if (channel == 0 && programsPass)
        return;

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
        scratch.addEvent (event.data, event.numBytes, event.samplePosition);
    }
    midi.swapWith (scratch);
}

} // namespace vesk::tolvane
