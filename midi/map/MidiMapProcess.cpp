#include "midi/map/MidiMap.h"

// The audio thread's pass. It owns the runtime arrays; the link tables and mailboxes
// it shares with the message thread are atomics, loaded target first and flags after.

namespace vesk
{
namespace
{
    // Within 0.03 of the parameter a pickup control takes over.
    constexpr float pickupWindow = 0.03f;
}

void MidiMap::process (const juce::MidiBuffer& midi) noexcept
{
    // A new map, controller map or wholesale parameter change: pickup links wait again.
    if (const int now = version.load(); now != seenVersion)
    {
        seenVersion = now;
        resetRuntime();
    }

    if (midi.isEmpty())
        return;

    midiSeen.fetch_add (1);

    // Each event's bytes are read where the buffer holds them: a long one (a SysEx)
    // is never copied, so nothing here allocates.
    for (const auto event : midi)
        handleEvent (event.data, event.numBytes);
}

void MidiMap::resetRuntime() noexcept
{
    // The last CC values, the NRPN numbers and the data-entry MSBs survive: they
    // describe the controller, not the map.
    ccCaught.fill (false);
    nrpnCaught.fill (false);
    ccLastOut.fill (-1.0f);
    nrpnLastOut.fill (-1.0f);
}

void MidiMap::handleEvent (const juce::uint8* data, int size) noexcept
{
    if (size < 2)
        return;

    const int kind = data[0] & 0xf0;
    const int channel = (data[0] & 0x0f) + 1;

    if (kind == 0xc0)
    {
        postedProgram.exchange (data[1] & 0x7f);
        return;
    }

    if (size < 3)
        return;

    // Data bytes are 7-bit; a stray high bit must not index past a channel's row.
    const int number = data[1] & 0x7f;
    const int value = data[2] & 0x7f;

    if (kind == 0x90 && value > 0)
        handleNote (channel, number);
    else if (kind == 0xb0)
        handleCc (channel, number, value);
}

void MidiMap::handleNote (int channel, int number) noexcept
{
    const int index = controlIndex (channel, number);

    if (const int learning = learnTarget.load(); learning >= 0)
    {
        // Keys learn switches and actions; a knob waits for a controller.
        if (learning >= firstAction || isSwitchTarget (learning))
        {
            completeLearn (Source::note, channel, number, learning, (index + 1) | noteReport);
            return;
        }
        keysSeen.fetch_add (1);
    }

    // A note link toggles whatever parameter it names, switch or not.
    if (const int target = findNote (index); target >= 0)
        fire (target);
}

void MidiMap::handleCc (int channel, int cc, int value) noexcept
{
    const int index = controlIndex (channel, cc);
    const int previous = lastCcValue[(size_t) index];
    lastCcValue[(size_t) index] = (std::uint8_t) value;

    auto& selected = nrpnNumber[(size_t) channel - 1];

    if (cc == 99)
    {
        selected = (value << 7) | (selected & 0x7f);
    }
    else if (cc == 98)
    {
        selected = (selected & 0x3f80) | value;
    }
    else if ((cc == 6 || cc == 38) && nrpnCount.load() > 0)
    {
        auto& msb = dataEntryMsb[(size_t) channel - 1];
        if (cc == 6)
            msb = (std::uint8_t) value;
        const int value14 = cc == 6 ? value << 7 : (msb << 7) | value;

        if (handleNrpn (((channel << 14) | selected) + 1, value14))
            return;
        // No NRPN link on this number: an ordinary CC 6 or 38.
    }

    // Any controller completes any learn; the same message drives nothing.
    if (const int learning = learnTarget.load(); learning >= 0)
    {
        completeLearn (Source::cc, channel, cc, learning, index + 1);
        return;
    }

    if (cc >= 32 && cc < 64 && handleFineHalf (index - 32, value))
        return;

    const auto link = findCc (index);
    if (link.target < 0)
        return;

    const auto flags = LinkFlags::decode (link.flags);

    if (flags.mode >= LinkFlags::relativeTwos && flags.mode <= LinkFlags::relativeSignBit)
    {
        handleRelative (link, flags, value);
        return;
    }

    // Buttons fire once as the value rises through the middle, so a held button
    // that repeats 127 fires once; range, invert and pickup play no part.
    if (isSwitchTarget (link.target))
    {
        if (previous < 64 && value >= 64)
            fire (link.target);
        return;
    }

    auto* parameter = parameterAt (link.target);
    if (parameter == nullptr)
        return;

    // In 14-bit mode the coarse half stands until the fine half arrives.
    float v = flags.mode == LinkFlags::fine14Bit ? (float) (value << 7) / 16383.0f : (float) value / 127.0f;
    if (flags.invert)
        v = 1.0f - v;

    setWithPickup (link.target, *parameter, flags.pickup, ccCaught[(size_t) index], ccLastOut[(size_t) index],
                   flags.min + (flags.max - flags.min) * v);
}

bool MidiMap::handleFineHalf (int coarseIndex, int value) noexcept
{
    const auto link = findCc (coarseIndex);
    if (link.target < 0)
        return false;

    const auto flags = LinkFlags::decode (link.flags);
    if (flags.mode != LinkFlags::fine14Bit)
        return false;

    // The pair sets the parameter scaled, switch or not; an action ignores it.
    if (auto* parameter = parameterAt (link.target))
    {
        float v = (float) ((lastCcValue[(size_t) coarseIndex] << 7) | value) / 16383.0f;
        if (flags.invert)
            v = 1.0f - v;

        setWithPickup (link.target, *parameter, flags.pickup, ccCaught[(size_t) coarseIndex], ccLastOut[(size_t) coarseIndex],
                       flags.min + (flags.max - flags.min) * v);
    }
    return true;
}

void MidiMap::handleRelative (const Found& link, const LinkFlags& flags, int value) noexcept
{
    int steps = 0;
    switch (flags.mode)
    {
        case LinkFlags::relativeTwos:   steps = value < 64 ? value : value - 128; break;
        case LinkFlags::relativeOffset: steps = value - 64; break;
        default:                        steps = (value & 64) != 0 ? -(value & 63) : (value & 63); break;
    }

    if (steps == 0)
        return;

    // An endless knob turned either way flips a switch once per message.
    if (isSwitchTarget (link.target))
    {
        fire (link.target);
        return;
    }

    auto* parameter = parameterAt (link.target);
    if (parameter == nullptr)
        return;

    const float lo = juce::jmin (flags.min, flags.max);
    const float hi = juce::jmax (flags.min, flags.max);
    const float step = (hi - lo) / 128.0f * (flags.invert ? -1.0f : 1.0f);
    set (link.target, *parameter, juce::jlimit (lo, hi, parameter->getValue() + (float) steps * step));
}

bool MidiMap::handleNrpn (int key, int value14) noexcept
{
    for (int layerIndex = 0; layerIndex < 2; ++layerIndex)
    {
        const Layer& layer = layerIndex == 0 ? user : controller;

        for (int slotIndex = 0; slotIndex < numNrpnSlots; ++slotIndex)
        {
            const auto& slot = layer.nrpn[(size_t) slotIndex];
            if (slot.key.load() != key)
                continue;

            const int target = slot.target.load() - 1;
            const auto flags = LinkFlags::decode (slot.flags.load());
            const auto runtime = (size_t) (layerIndex * numNrpnSlots + slotIndex);
            float v = (float) value14 / 16383.0f;

            // NRPN links are always absolute with 14 bits; a switch or an action
            // fires as the value rises through the middle.
            if (isSwitchTarget (target))
            {
                const float before = nrpnLastOut[runtime];
                nrpnLastOut[runtime] = v;
                if (v >= 0.5f && before < 0.5f)
                    fire (target);
                return true;
            }

            if (auto* parameter = parameterAt (target))
            {
                if (flags.invert)
                    v = 1.0f - v;
                setWithPickup (target, *parameter, flags.pickup, nrpnCaught[runtime], nrpnLastOut[runtime],
                               flags.min + (flags.max - flags.min) * v);
            }
            return true;
        }
    }
    return false;
}

void MidiMap::completeLearn (Source source, int channel, int number, int target, int report) noexcept
{
    linkUser (source, channel, number, target);
    learned.exchange (report);
    learnTarget.exchange (-1);
}

void MidiMap::setWithPickup (int target, juce::RangedAudioParameter& parameter, bool pickup,
                             bool& caught, float& last, float out) noexcept
{
    if (pickup && ! caught)
    {
        const float current = parameter.getValue();
        const float before = last;
        last = out;

        // Take over once the control comes within the window of the parameter, or
        // passes over it between two messages; until then the parameter stays.
        const bool near = std::abs (out - current) <= pickupWindow;
        const bool crossed = before >= 0.0f && (before - current) * (out - current) <= 0.0f;
        if (! near && ! crossed)
            return;

        caught = true;
    }

    last = out;
    set (target, parameter, out);
}

void MidiMap::set (int target, juce::RangedAudioParameter& parameter, float value) noexcept
{
    if (valueSink != nullptr)
        valueSink->setFromMidi (target, parameter, value);
    else
        parameter.setValueNotifyingHost (value);
}

//==============================================================================
MidiMap::Found MidiMap::findCc (int index) const noexcept
{
    // The user layer wins; the controller layer's flags go with its own target.
    for (const Layer* layer : { &user, &controller })
        if (const int target = layer->ccTarget[(size_t) index].load(); target > 0)
            return { target - 1, layer->ccFlags[(size_t) index].load() };
    return {};
}

int MidiMap::findNote (int index) const noexcept
{
    for (const Layer* layer : { &user, &controller })
        if (const int target = layer->noteTarget[(size_t) index].load(); target > 0)
            return target - 1;
    return -1;
}

juce::RangedAudioParameter* MidiMap::parameterAt (int target) const noexcept
{
    return target >= 0 && target < (int) targets.size() ? targets[(size_t) target] : nullptr;
}

bool MidiMap::isSwitchTarget (int target) const noexcept
{
    if (target >= firstAction)
        return true;

    const auto* parameter = parameterAt (target);
    return parameter != nullptr && isSwitch (*parameter);
}

void MidiMap::fire (int target) noexcept
{
    if (target >= firstAction)
    {
        postedAction.exchange (target - firstAction);
        return;
    }

    if (auto* parameter = parameterAt (target))
        set (target, *parameter, parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
}

} // namespace vesk
