// The saved processor state: the state tree with the MIDI map, the MIDI settings, the
// shores and the program numbers, in the framework's binary XML envelope. A state comes
// from outside (a host, the standalone's settings file), so it is read through the
// safe XML reader and checked whole before any of it is applied.
#include "processor/VeskTolvaneProcessor.h"
#include "processor/state/HeldTree.h"
#include "processor/state/ShoreText.h"
#include "core/factory/FactoryPresets.h"
#include "core/params/XmlFile.h"
#include "core/params/FileValues.h"

#include <cmath>

using namespace vesk::tolvane;
namespace values = vesk::filevalues;

namespace
{
    constexpr size_t largestState = 16 * 1024 * 1024; // internal entities aside, no state comes near
    constexpr juce::uint32 envelopeMagic = 0x21324356; // "VC2!"

    using ShoreSet = std::array<std::optional<Shore>, numShores>;

    // Everything a state sets, read and checked before anything is applied.
    struct Loaded
    {
        juce::ValueTree root;     // the parameter tree's new state, when its type is ours
        juce::ValueTree midiMap;  // invalid when the state carries none
        int channel = 0;
        bool programChange = true;
        bool thru = false;
        int outChannel = 1;
        ShoreSet shores;
        Held held;
        bool ours = false;        // the root is a "VESK_TOLVANE" document
        std::vector<std::pair<juce::RangedAudioParameter*, float>> stored; // each PARAM's value
    };

    // Returns the first child of this type (invalid when there is none) and removes
    // every one: a second copy left in the parameter tree would be saved ahead of the
    // fresh one and be the one read at the next load.
    juce::ValueTree takeChild (juce::ValueTree& root, const juce::Identifier& type)
    {
        const auto first = root.getChildWithName (type);
        for (auto child = first; child.isValid(); child = root.getChildWithName (type))
            root.removeChild (child, nullptr);
        return first;
    }

    ShoreSet readShores (const juce::ValueTree& vaiven)
    {
        ShoreSet shores;
        for (const auto& child : vaiven)
        {
            const int index = values::integer (child["index"], 0, 0, numShores);
            if (! child.hasType ("SHORE") || index < 1 || index >= numShores)
                continue;
            Shore shore;
            shore.name = child["name"].toString();
            fromShoreText (child["values"].toString(), shore.values);
            shores[(size_t) index] = shore; // a later one for the same index replaces it
        }
        return shores;
    }

    // A stored number that is missing, not finite or outside lo..hi counts as missing.
    std::optional<int> programNumber (const juce::var& stored, int lo, int hi)
    {
        const double number = values::number (stored, std::nan (""));
        if (! (number >= lo && number < hi + 1.0))
            return std::nullopt;
        return (int) number;
    }
    // The parameter tree reaches a value only through its normalised form, there and
    // back twice, and a skewed range loses a float step or two on each trip. Of the
    // normalised values around the stored one, take the one that lands nearest, so a
    // state loads into a fresh processor as it was saved.
    void settleOn (juce::RangedAudioParameter& parameter, std::atomic<float>& heard, float target)
    {
        const float now = heard.load();
        if (now == target)
            return;
        const auto landsOn = [&] (float normalised)
        {
            return parameter.convertFrom0to1 (parameter.convertTo0to1 (parameter.convertFrom0to1 (normalised)));
        };
        float best = -1.0f, bestMiss = std::abs (now - target);
        float below = parameter.convertTo0to1 (target), above = below;
        for (int step = 0; step < 4; ++step)
        {
            for (const float candidate : { below, above })
                if (const float miss = std::abs (landsOn (candidate) - target); miss < bestMiss)
                {
                    best = candidate;
                    bestMiss = miss;
                }
            below = juce::jmax (0.0f, std::nextafter (below, 0.0f));
            above = juce::jmin (1.0f, std::nextafter (above, 1.0f));
        }
        if (best >= 0.0f)
            parameter.setValueNotifyingHost (best);
    }
} // namespace

juce::ValueTree VeskTolvaneProcessor::makeStateTree()
{
    // The tree's values hear of MIDI's latest moves first, so the copy holds them.
    midiMoves.tell();
    auto tree = parameters.copyState();
    writeHeldTree (held, tree);
    return tree;
}

void VeskTolvaneProcessor::readHeldTree (const juce::ValueTree& tree)
{
    vesk::tolvane::readHeldTree (tree, held);
}

void VeskTolvaneProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto tree = makeStateTree();
    if (midiMap != nullptr)
        tree.appendChild (midiMap->toTree(), nullptr);

    juce::ValueTree settings ("MIDI_SETTINGS");
    settings.setProperty ("channel", listenChannel.load(), nullptr);
    settings.setProperty ("programChange", programChange.load(), nullptr);
    settings.setProperty ("thru", thru.load(), nullptr);
    settings.setProperty ("outChannel", outChannel.load(), nullptr);
    tree.appendChild (settings, nullptr);

    juce::ValueTree vaiven ("VAIVEN");
    for (int k = 1; k < numShores; ++k)
        if (const auto& shore = shores[(size_t) k])
        {
            juce::ValueTree child ("SHORE");
            child.setProperty ("index", k, nullptr);
            child.setProperty ("name", shore->name, nullptr);
            child.setProperty ("values", toShoreText (shore->values), nullptr);
            vaiven.appendChild (child, nullptr);
        }
    tree.appendChild (vaiven, nullptr);

    tree.setProperty ("program", held.program, nullptr);
    tree.setProperty ("factory", held.factory, nullptr);

    if (const auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

void VeskTolvaneProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The envelope: magic, the text's length, the text. Anything else changes nothing.
    if (data == nullptr || sizeInBytes < 9 || (size_t) sizeInBytes > largestState)
        return;
    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != envelopeMagic)
        return;
    const juce::uint32 length = juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length < 1)
        return;
    const auto xml = parseXmlData (bytes + 8, juce::jmin ((size_t) length, (size_t) sizeInBytes - 8), largestState);
    if (xml == nullptr)
        return;

    Loaded loaded;
    loaded.root = juce::ValueTree::fromXml (*xml);
    if (! loaded.root.isValid())
        return;
    auto& root = loaded.root;

    loaded.midiMap = takeChild (root, "MIDI_MAP");

    if (const auto settings = takeChild (root, "MIDI_SETTINGS"); settings.isValid())
    {
        loaded.channel = values::integer (settings["channel"], 0, 0, 16);
        loaded.programChange = values::flag (settings["programChange"], true);
        loaded.thru = values::flag (settings["thru"], false);
        loaded.outChannel = values::integer (settings["outChannel"], 1, 1, 16);
    }

    loaded.shores = readShores (takeChild (root, "VAIVEN"));

    const auto& presets = getFactoryPresets();
    const int lastPreset = (int) presets.size() - 1;
    const auto factory = programNumber (root["factory"], -1, lastPreset);
    const auto program = programNumber (root["program"], 0, lastPreset);
    root.removeProperty ("factory", nullptr);
    root.removeProperty ("program", nullptr);

    loaded.ours = root.hasType (parameters.state.getType());
    if (loaded.ours)
    {
        auto& h = loaded.held;
        h.presetName = root.getProperty ("presetName", "INIT").toString();
        if (factory)
            h.factory = *factory;
        else
            for (int i = 0; i <= lastPreset && h.factory < 0; ++i)
                if (presets[(size_t) i].name == h.presetName)
                    h.factory = i;
        h.program = program ? *program : juce::jmax (0, h.factory);
        h.selectedPad = values::integer (root["selectedPad"], 0, 0, numPads - 1);
        vesk::tolvane::readHeldTree (root, h);

        takeChild (root, "PARTS");
        takeChild (root, "PATTERN");

        // Each value goes to the parameter tree as the number it was read as, never as
        // text: one that is no number would reach the engines as NaN, and the
        // framework's own reader overflows on a long exponent.
        for (auto child : root)
        {
            auto* parameter = child.hasType ("PARAM") ? parameters.getParameter (child["id"].toString()) : nullptr;
            if (parameter == nullptr || ! child.hasProperty ("value"))
                continue;
            const auto& range = parameter->getNormalisableRange();
            const double stored = values::number (child["value"], std::nan (""));
            const double value = std::isfinite (stored) ? juce::jlimit ((double) range.start, (double) range.end, stored)
                                                        : (double) parameter->convertFrom0to1 (parameter->getDefaultValue());
            child.setProperty ("value", value, nullptr);
            loaded.stored.push_back ({ parameter, (float) value });
        }
    }

    // Everything is read: apply it.
    listenChannel.exchange (loaded.channel);
    programChange.exchange (loaded.programChange);
    thru.exchange (loaded.thru);
    outChannel.exchange (loaded.outChannel);
    putShores (loaded.shores);

    if (loaded.ours)
    {
        held = loaded.held;
        heldChanged();
        parameters.replaceState (root);
        for (const auto& [parameter, value] : loaded.stored)
            settleOn (*parameter, *parameters.getRawParameterValue (parameter->paramID), value);
        parameters.copyState(); // the settled values reach the tree before the history goes
        forgetRoll();
        undoManager.clearUndoHistory();
    }

    if (midiMap != nullptr)
    {
        if (loaded.midiMap.isValid())
            midiMap->fromTree (loaded.midiMap, true);
        else
            midiMap->version.fetch_add (1); // pickup starts afresh after any load
    }
}
