/*
 * Holds the map's two layers of links, user and controller, and the edits that list, add, remove
 * and describe them. A layer has one CC entry and one note entry per channel and number plus a
 * fixed set of NRPN slots, and stores a target as target + 1 so that 0 means unlinked. The audio
 * pass reads these atomics while they change, so a new link's flags go in before the target or key
 * that makes it visible. The forget and unload calls snapshot the map for undo, edit the tables,
 * recount the NRPN links and then save.
 */
#include "midi/map/MidiMap.h"

namespace vesk
{

// A target below the actions is an index into this list, so its order fixes what a stored link
// means. The -1 in the last-output arrays stands for no value yet: setWithPickup accepts only 0 or
// more as a side the control can cross from.
MidiMap::MidiMap (std::vector<juce::RangedAudioParameter*> targetList)
    : targets (std::move (targetList))
{
    // seenVersion starts at -1, so the first block also resets the runtime.
    ccLastOut.fill (-1.0f);
    nrpnLastOut.fill (-1.0f);
}

// The parameter objects belong to the processor; nothing is saved here.
MidiMap::~MidiMap() = default;

void MidiMap::setJobs (std::vector<Job> newJobs)
{
    // Names are normalised once here so that jobTarget can compare them exactly: " wah " and "Wah"
    // both become "WAH".
    for (auto& job : newJobs)
        job.name = job.name.trim().toUpperCase();
    jobs = std::move (newJobs);
}

// User links come first, then the controller's. A control linked in both layers is listed twice,
// although findCc and findNote use its user entry.
std::vector<MidiMap::Link> MidiMap::getLinks() const
{
    std::vector<Link> links;

    for (const Layer* layer : { &user, &controller })
    {
        const bool fromController = layer == &controller;

        for (int index = 0; index < numControls; ++index)
        {
            const int target = layer->ccTarget[(size_t) index].load();
            if (target <= 0)
                continue;

            const auto flags = LinkFlags::decode (layer->ccFlags[(size_t) index].load());
            // Index 202 gives channel 202 / 128 + 1 = 2 and number 202 % 128 = 74.
            links.push_back ({ index / 128 + 1, index % 128, target - 1, Source::cc, flags.mode,
                               flags.min, flags.max, flags.invert, flags.pickup, fromController });
        }

        for (int index = 0; index < numControls; ++index)
        {
            const int target = layer->noteTarget[(size_t) index].load();
            if (target > 0)
                links.push_back ({ index / 128 + 1, index % 128, target - 1, Source::note,
                                   LinkFlags::absolute, 0.0f, 1.0f, false, false, fromController });
        }

        for (const auto& slot : layer->nrpn)
        {
            const int key = slot.key.load();
            if (key <= 0)
                continue;

            const auto flags = LinkFlags::decode (slot.flags.load());
            // Undoes the packing in writeLink: channel 2, number 300 is stored as ((2 << 14) |
            // 300) + 1 = 33069, and 33068 splits back into 2 and 300. The channel is packed
            // 1-based, so nothing is added to it here.
            links.push_back ({ (key - 1) >> 14, (key - 1) & 16383, slot.target.load() - 1, Source::nrpn,
                               flags.mode, flags.min, flags.max, flags.invert, flags.pickup, fromController });
        }
    }

    return links;
}

// completeLearn calls this from the audio pass, so it only edits the atomic tables and leaves undo
// and saving alone.
void MidiMap::linkUser (Source source, int channel, int number, int target) noexcept
{
    // The tables are indexed by channel: a caller's slip must not write outside them.
    channel = juce::jlimit (1, 16, channel);

    // After a learn the target has exactly one link.
    removeTarget (target);

    // NRPN numbers have 14 bits, the others 7: a CC of 130 lands on 2 instead of in the next
    // channel's row.
    const int masked = source == Source::nrpn ? number & 16383 : number & 127;
    writeLink (user, source, channel, masked, target, (int) LinkFlags::learnedWord);

    // The controller map's link on a learned CC stops for good: it does not come back
    // when the learned link is forgotten. A controller link on a learned key stays; the
    // user layer is looked up first.
    if (source == Source::cc)
        controller.ccTarget[(size_t) controlIndex (channel, masked)].exchange (0);
}

bool MidiMap::forget (int target)
{
    // The snapshot has to come before the removal, or it would lack the link that undo must bring
    // back.
    undoTree = toTree();
    removeTarget (target);
    recountNrpn();
    return saveDefault();
}

bool MidiMap::forgetAll()
{
    undoTree = toTree();
    clearLayer (user);
    clearLayer (controller);
    controllerMapName = {};
    recountNrpn();
    return saveDefault();
}

bool MidiMap::unloadControllerMap()
{
    undoTree = toTree();
    clearLayer (controller);
    controllerMapName = {};
    recountNrpn();
    return saveDefault();
}

juce::String MidiMap::describeControl (const Link& link)
{
    const juce::String channel = "  ch " + juce::String (link.channel);

    switch (link.source)
    {
        case Source::note:
        {
            static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
            juce::String name;
            // Note 60 is 60 / 12 - 2 = 3, so C3, and note 0 is C-2. A number outside 0..127 leaves
            // the name blank.
            if (link.number >= 0 && link.number <= 127)
                name = juce::String (names[link.number % 12]) + juce::String (link.number / 12 - 2);
            return "NOTE " + name + channel;
        }
        case Source::nrpn:
            return "NRPN " + juce::String (link.number) + channel;
        case Source::cc:
            break;
    }

    juce::String text = "CC " + juce::String (link.number) + channel;
    if (link.mode >= LinkFlags::relativeTwos && link.mode <= LinkFlags::relativeSignBit)
        text << "  ENDLESS";
    else if (link.mode == LinkFlags::fine14Bit)
        text << "  14-BIT";
    return text;
}

//==============================================================================
void MidiMap::removeTarget (int target) noexcept
{
    const int stored = target + 1;

    // One target may hang on several controls in either layer, so the scan runs to the end instead
    // of stopping at a match.
    for (Layer* layer : { &user, &controller })
    {
        for (size_t index = 0; index < (size_t) numControls; ++index)
        {
            if (layer->ccTarget[index].load() == stored)
            {
                layer->ccTarget[index].exchange (0);
                layer->ccFlags[index].exchange (0);
            }

            if (layer->noteTarget[index].load() == stored)
                layer->noteTarget[index].exchange (0);
        }

        // Clearing the key is enough to free a slot: its old target and flags are not used until
        // writeNrpn fills them again.
        for (auto& slot : layer->nrpn)
            if (slot.key.load() > 0 && slot.target.load() == stored)
                slot.key.exchange (0);
    }
}

void MidiMap::clearLayer (Layer& layer) noexcept
{
    for (size_t index = 0; index < (size_t) numControls; ++index)
    {
        layer.ccTarget[index].exchange (0);
        layer.ccFlags[index].exchange (0);
        layer.noteTarget[index].exchange (0);
    }

    for (auto& slot : layer.nrpn)
    {
        slot.key.exchange (0);
        slot.target.exchange (0);
        slot.flags.exchange (0);
    }
}

void MidiMap::writeLink (Layer& layer, Source source, int channel, int number, int target, int flags) noexcept
{
    switch (source)
    {
        case Source::cc:
        {
            const auto index = (size_t) controlIndex (channel, number);
            // Flags first: findCc loads the target and then the flags, so a pass that sees the new
            // target also sees its flags.
            layer.ccFlags[index].exchange (flags);
            layer.ccTarget[index].exchange (target + 1);
            break;
        }
        case Source::note:
            // Note links keep no flags word.
            layer.noteTarget[(size_t) controlIndex (channel, number)].exchange (target + 1);
            break;
        case Source::nrpn:
            writeNrpn (layer, ((channel << 14) | number) + 1, target, flags);
            break;
    }
}

// Reuses the slot that already holds the key, else the first free one. A layer thus holds a key
// once, and handleNrpn can stop at its first match.
bool MidiMap::writeNrpn (Layer& layer, int key, int target, int flags) noexcept
{
    NrpnSlot* chosen = nullptr;

    for (auto& slot : layer.nrpn)
        if (slot.key.load() == key)
        {
            chosen = &slot;
            break;
        }

    if (chosen == nullptr)
        for (auto& slot : layer.nrpn)
            if (slot.key.load() <= 0)
            {
                chosen = &slot;
                break;
            }

    // All slots hold other keys: the link is dropped.
    if (chosen == nullptr)
        return false;

    // Key 0 takes the slot out of matching while its contents change; the real key goes back last
    // and publishes the finished link.
    chosen->key.exchange (0);
    chosen->target.exchange (target + 1);
    chosen->flags.exchange (flags);
    chosen->key.exchange (key);
    return true;
}

int MidiMap::countLinks (const Layer& layer) noexcept
{
    int count = 0;
    for (size_t index = 0; index < (size_t) numControls; ++index)
        count += (layer.ccTarget[index].load() > 0 ? 1 : 0) + (layer.noteTarget[index].load() > 0 ? 1 : 0);
    for (const auto& slot : layer.nrpn)
        count += slot.key.load() > 0 ? 1 : 0;
    return count;
}

// handleCc searches the slots only while this count is above 0, so without NRPN links CC 6 and 38
// go straight on as ordinary controllers.
void MidiMap::recountNrpn() noexcept
{
    int count = 0;
    for (const Layer* layer : { &user, &controller })
        for (const auto& slot : layer->nrpn)
            count += slot.key.load() > 0 ? 1 : 0;
    nrpnCount.exchange (count);
}

int MidiMap::indexOfParameter (const juce::String& id) const
{
    // Null entries are skipped but still counted, so the result stays a valid target number.
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i] != nullptr && targets[i]->getParameterID() == id)
            return (int) i;
    return -1;
}

int MidiMap::jobTarget (const juce::String& name) const
{
    const auto wanted = name.trim().toUpperCase();
    for (const auto& job : jobs)
        if (job.name == wanted)
            return job.target;
    return -1;
}

} // namespace vesk
