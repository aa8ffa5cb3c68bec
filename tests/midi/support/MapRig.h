#pragma once

#include "core/params/ParamSpec.h"
#include "tests/support/StubProcessor.h"
#include "midi/map/MidiMap.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
#include <string>
#include <memory>

namespace vesk::test
{

// A small real processor with a parameter tree: the table's parameters (real,
// integer, switch and choice) with linear ranges, and the four pad axes, listed in
// MIDI-target order for a MidiMap.
class RigProcessor : public StubProcessor
{
public:
    RigProcessor() : parameters (*this, nullptr, "VESK_TOLVANE", layout())
    {
        for (int i = 0; i < tolvane::numParams; ++i)
            targets.push_back (parameters.getParameter (tolvane::getParamSpec (i).id));
        for (auto* id : { "padX", "padY", "padZ", "padW" })
            targets.push_back (parameters.getParameter (id));
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (int i = 0; i < tolvane::numParams; ++i)
        {
            const auto& spec = tolvane::getParamSpec (i);
            const juce::ParameterID id { spec.id, 1 };
            switch (spec.kind)
            {
                case tolvane::ParamSpec::switchKind:
                    layout.add (std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.def > 0.5f));
                    break;
                case tolvane::ParamSpec::choiceKind:
                    layout.add (std::make_unique<juce::AudioParameterChoice> (id, spec.name, spec.choices, (int) spec.def));
                    break;
                case tolvane::ParamSpec::integerKind:
                    layout.add (std::make_unique<juce::AudioParameterInt> (id, spec.name, (int) spec.min, (int) spec.max, (int) spec.def));
                    break;
                default:
                    layout.add (std::make_unique<juce::AudioParameterFloat> (id, spec.name,
                                                                             juce::NormalisableRange<float> (spec.min, spec.max), spec.def));
                    break;
            }
        }

        const float axisDefaults[] = { 0.5f, 0.5f, 0.0f, 0.0f };
        const char* axes = "XYZW";
        for (int a = 0; a < 4; ++a)
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { juce::String ("pad") + axes[a], 1 },
                                                                     juce::String ("WXYZ ") + axes[a],
                                                                     juce::NormalisableRange<float> (0.0f, 1.0f), axisDefaults[a]));
        return layout;
    }

    const juce::String getName() const override { return "RIG"; }

    juce::AudioProcessorValueTreeState parameters;
    std::vector<juce::RangedAudioParameter*> targets;
};

// MIDI targets of the rig's parameters by kind, as the tests use them.
namespace targets
{
    using namespace tolvane;
    constexpr int p1On = padParam (0, slot::on);           // switch
    constexpr int p1Level = padParam (0, slot::level);     // real 0..1
    constexpr int p1Pan = padParam (0, slot::pan);         // real -1..1
    constexpr int p1Striker = padParam (0, slot::striker); // choice of 7
    constexpr int p1AOn = padParam (0, slot::aOn);         // switch
    constexpr int p1ASize = padParam (0, slot::aSize);
    constexpr int p1AModes = padParam (0, slot::aModes);   // integer 1..32
    constexpr int p2Level = padParam (1, slot::level);
    constexpr int playMode = global::playMode;             // choice KIT / KEYS: a switch to MIDI
    constexpr int spaceSize = global::spaceSize;
    constexpr int output = global::output;
    constexpr int vaivenPos = global::vaivenPos;
    constexpr int padX = target::padX;
    constexpr int padW = target::padW;
    constexpr int random = target::random;
    constexpr int nextPad = target::nextPad;
    constexpr int recIn = target::recIn;
    constexpr int redo = target::redo;
}

// A processor and its map, with the calls the tests make over and over.
struct MapRig
{
    RigProcessor processor;
    std::unique_ptr<MidiMap> map = std::make_unique<MidiMap> (processor.targets);

    float value (int target) const { return processor.targets[(size_t) target]->getValue(); }
    void set (int target, float normalised) { processor.targets[(size_t) target]->setValueNotifyingHost (normalised); }

    void play (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer buffer;
        for (const auto& m : messages)
            buffer.addEvent (m, 0);
        map->process (buffer);
    }

    void cc (int channel, int number, int value) { play ({ juce::MidiMessage::controllerEvent (channel, number, value) }); }
    void note (int channel, int number) { play ({ juce::MidiMessage::noteOn (channel, number, (juce::uint8) 100) }); }

    // Writes a link into a layer's slots as the file and controller maps do.
    static void linkCc (MidiMap::Layer& layer, int channel, int number, int target, LinkFlags flags = {})
    {
        const auto index = (size_t) MidiMap::controlIndex (channel, number);
        layer.ccFlags[index] = flags.encode();
        layer.ccTarget[index] = target + 1;
    }

    static void linkNote (MidiMap::Layer& layer, int channel, int number, int target)
    {
        layer.noteTarget[(size_t) MidiMap::controlIndex (channel, number)] = target + 1;
    }

    // NRPN links come only from files and controller maps; the tests write the slot
    // and recount, as those readers do.
    void linkNrpn (MidiMap::Layer& layer, int slot, int channel, int number, int target, LinkFlags flags = {})
    {
        auto& s = layer.nrpn[(size_t) slot];
        s.target = target + 1;
        s.flags = flags.encode();
        s.key = ((channel << 14) | number) + 1;
        int count = 0;
        for (auto* l : { &map->user, &map->controller })
            for (auto& n : l->nrpn)
                count += n.key > 0 ? 1 : 0;
        map->nrpnCount = count;
    }
};

// Links one to a line, for failures that show what differs; the tests compare the
// records themselves too.
inline std::string linksText (const std::vector<MidiMap::Link>& links)
{
    juce::String text;
    for (const auto& l : links)
        text << (l.fromController ? "controller " : "user ") << MidiMap::describeControl (l) << " -> " << l.target
             << " mode " << l.mode << " " << l.min << ".." << l.max << (l.invert ? " inv" : "") << (l.pickup ? " pick" : "") << "\n";
    return text.toStdString();
}

inline LinkFlags rangeFlags (float min, float max, bool invert = false, bool pickup = false, int mode = LinkFlags::absolute)
{
    LinkFlags f;
    f.mode = mode;
    f.min = min;
    f.max = max;
    f.invert = invert;
    f.pickup = pickup;
    return f;
}

} // namespace vesk::test
