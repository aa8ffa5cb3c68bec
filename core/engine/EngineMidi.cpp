// Notes and the all-notes controllers, read from the raw bytes of each event: nothing
// is copied, so even a long system-exclusive message costs the audio thread nothing.
#include "core/engine/Engine.h"
#include "core/params/ParamSpec.h"

namespace vesk::tolvane
{
namespace
{
    constexpr int firstPadNote = 36; // KIT mode: notes 36..43 play pads 1..8
    constexpr int lastPadNote = firstPadNote + numPads - 1;
} // namespace

void Engine::handleMidi (const juce::MidiMessageMetadata& event, const float* values, bool keysMode, int keysPadNow) noexcept
{
    if (event.numBytes < 3 || event.data == nullptr)
        return;

    const int kind = event.data[0] & 0xf0;
    const int key = event.data[1] & 0x7f;
    const int amount = event.data[2] & 0x7f;

    if (kind == 0x90 && amount > 0)
    {
        const float velocity = (float) amount / 127.0f;
        if (! keysMode && key >= firstPadNote && key <= lastPadNote)
            trigger (values, key - firstPadNote, velocity, key, false, -1.0f, false, 0.0f);
        else
            trigger (values, keysPadNow, velocity, key, true, -1.0f, false, 0.0f);
    }
    else if (kind == 0x80 || kind == 0x90)
    {
        releaseNote (key, keysMode);
    }
    else if (kind == 0xb0 && (key == 120 || key == 123)) // all sound off, all notes off
    {
        releaseAll();
    }
}

} // namespace vesk::tolvane
