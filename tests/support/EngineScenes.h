#pragma once

// Scenes an engine is played in, shared by the real-time tests and the engine
// benchmark, so that what is measured is what is checked.
#include "core/engine/Engine.h"
#include "core/factory/FactoryParts.h"
#include "core/factory/FactoryPresets.h"
#include "core/params/ParamSpec.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace vesk::test::scenes
{

inline std::vector<float> defaultValues()
{
    std::vector<float> values ((size_t) tolvane::numParams);
    for (int i = 0; i < tolvane::numParams; ++i)
        values[(size_t) i] = tolvane::getParamSpec (i).def;
    return values;
}

// A factory preset as the processor hands it over: its values, its parts found by
// name and staged body by body, its pattern, and the standalone clock running.
inline void loadPreset (tolvane::Engine& engine, std::vector<float>& values, const tolvane::Preset& preset)
{
    values.assign (preset.values, preset.values + tolvane::numParams);
    const auto& parts = tolvane::getFactoryParts();
    for (int slot = 0; slot < tolvane::Preset::numBodies; ++slot)
    {
        const int index = tolvane::findFactoryPart (preset.partNames[slot]);
        if (index >= 0)
            engine.stagePart (slot, parts[(size_t) index].part);
    }
    engine.stagePattern (preset.pattern);
    engine.keysPad = 0;
    engine.running = true;
}

inline const tolvane::Preset& factoryPreset (const juce::String& name)
{
    for (const auto& preset : tolvane::getFactoryPresets())
        if (preset.name == name)
            return preset;
    return tolvane::getFactoryPresets().front();
}

// The heaviest load the engine can be given: all 17 voices sounding 32-mode measured
// parts on both bodies, each wired so body B rings too, into SPRING and REVERSE.
// Long-ringing parts at the longest decay keep the voices up between strikes, and
// every voice is struck again every two seconds so none ever ends.
struct WorstCase
{
    static constexpr int restrikeInterval = 96000;
    static constexpr int firstPadNote = 36; // KIT mode: pads 1..8
    static constexpr int firstPoolNote = 60; // KIT mode, off the pads: the KEYS pool

    explicit WorstCase (tolvane::Engine& engineToPlay) : engine (engineToPlay)
    {
        using namespace tolvane;
        values = defaultValues();

        const char* longRinging[] = { "GLASS BOWL", "OPEN IRON", "RAIL", "LOW WIRE", "STRUCK PIPE", "DARK IRON",
                                      "HIGH IRON", "TAUT WIRE", "GATE", "THIN GLASS", "LID", "SHEET",
                                      "GLASS RIM", "WATER TANK", "ENGINE HOUSING", "PLATFORM" };
        const auto& parts = getFactoryParts();
        for (int slot = 0; slot < 2 * numPads; ++slot)
        {
            const auto& part = parts[(size_t) findFactoryPart (longRinging[slot])].part;
            jassert (part.count == Part::maxModes);
            engine.stagePart (slot, part);
        }
        audition = parts[(size_t) findFactoryPart ("GLASS BOWL")].part;

        for (int pad = 0; pad < numPads; ++pad)
        {
            values[(size_t) padParam (pad, slot::aDecay)] = 4.0f;
            values[(size_t) padParam (pad, slot::bDecay)] = 4.0f;
            values[(size_t) padParam (pad, slot::wireOn)] = 1.0f;
            values[(size_t) padParam (pad, slot::echo)] = 0.3f;
            values[(size_t) padParam (pad, slot::tune)] = (float) pad;
        }
        values[global::spaceType] = (float) vesk::SpaceReverb::spring;
        values[global::echoType] = (float) vesk::TapeEcho::reverse;

        for (int i = 0; i < numPads; ++i)
        {
            strikes.addEvent (juce::MidiMessage::noteOn (1, firstPadNote + i, (juce::uint8) 110), 0);
            strikes.addEvent (juce::MidiMessage::noteOn (1, firstPoolNote + 3 * i, (juce::uint8) 110), 0);
        }
    }

    // The MIDI for the next block of numSamples, and the audition staged as the parts
    // drawer would, whenever the voices are due to be struck again.
    const juce::MidiBuffer& nextBlock (int numSamples)
    {
        const bool strike = samplesToStrike <= 0;
        if (strike)
        {
            engine.stageAudition (audition, 0, 0, 1.0f);
            samplesToStrike += restrikeInterval;
        }
        samplesToStrike -= numSamples;
        return strike ? strikes : silence;
    }

    tolvane::Engine& engine;
    std::vector<float> values;
    tolvane::Part audition;
    juce::MidiBuffer strikes, silence;
    int samplesToStrike = 0;
};

} // namespace vesk::test::scenes
