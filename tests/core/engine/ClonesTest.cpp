// The whole engine renders the same bits whichever clone of its cloned kernels (mode
// loops, a voice's mix, the springs' dispersion) it runs: every factory preset and
// the worst case, on its own parts and on small ones, at a block size that leaves
// tails in every vector loop.
#include "core/dsp/Clones.h"
#include "tests/support/EngineScenes.h"
#include "tests/support/ScopedClone.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace vesk::tolvane;
using vesk::dsp::Clone;
namespace scenes = vesk::test::scenes;

namespace
{
    using vesk::test::ScopedClone;

    constexpr int blockSize = 37;

    std::vector<float> renderPreset (const Preset& preset, int samples)
    {
        auto engine = std::make_unique<Engine>();
        engine->prepare (48000.0, blockSize);
        auto values = scenes::defaultValues();
        scenes::loadPreset (*engine, values, preset);
        juce::MidiBuffer note, none;
        note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        const bool keysMode = (int) preset.values[global::playMode] == 1;

        juce::AudioBuffer<float> buffer (2, blockSize);
        std::vector<float> out;
        for (int done = 0; done < samples; done += blockSize)
        {
            engine->process (values.data(), buffer, keysMode && done == 0 ? note : none, Transport());
            for (int channel = 0; channel < 2; ++channel)
                out.insert (out.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + blockSize);
        }
        return out;
    }

    // The worst case, or its playing with every body on a part of one group of modes
    // (CARDBOARD BOX's eight), whose bodies go four pairs at a time.
    std::vector<float> renderWorstCase (int samples, bool smallBodies = false)
    {
        auto engine = std::make_unique<Engine>();
        engine->prepare (48000.0, blockSize);
        scenes::WorstCase scene (*engine);
        if (smallBodies)
        {
            const auto& small = getFactoryParts()[(size_t) findFactoryPart ("CARDBOARD BOX")].part;
            for (int slot = 0; slot < 2 * numPads; ++slot)
                engine->stagePart (slot, small);
            scene.audition = small;
        }
        juce::AudioBuffer<float> buffer (2, blockSize);
        std::vector<float> out;
        for (int done = 0; done < samples; done += blockSize)
        {
            engine->process (scene.values.data(), buffer, scene.nextBlock (blockSize), Transport());
            for (int channel = 0; channel < 2; ++channel)
                out.insert (out.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + blockSize);
        }
        return out;
    }

    bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), sizeof (float) * a.size()) == 0;
    }
} // namespace

TEST (Clones, EngineRendersTheSameBitsOnEveryClone)
{
    const auto wider = vesk::test::widerClonesHere();
    if (wider.empty())
        GTEST_SKIP() << "this processor runs only the baseline clone";

    std::vector<std::vector<float>> onBaseline;
    {
        const ScopedClone baseline (Clone::baseline);
        for (const auto& preset : getFactoryPresets())
            onBaseline.push_back (renderPreset (preset, 24000));
        onBaseline.push_back (renderWorstCase (scenes::WorstCase::restrikeInterval + 9600));
        onBaseline.push_back (renderWorstCase (scenes::WorstCase::restrikeInterval + 9600, true));
    }

    for (const auto clone : wider)
    {
        const ScopedClone scoped (clone);
        SCOPED_TRACE (clone == Clone::avx2 ? "AVX2" : "AVX-512");
        size_t i = 0;
        for (const auto& preset : getFactoryPresets())
            EXPECT_TRUE (sameBits (renderPreset (preset, 24000), onBaseline[i++])) << preset.name;
        EXPECT_TRUE (sameBits (renderWorstCase (scenes::WorstCase::restrikeInterval + 9600), onBaseline[i++])) << "worst case";
        EXPECT_TRUE (sameBits (renderWorstCase (scenes::WorstCase::restrikeInterval + 9600, true), onBaseline[i]))
            << "worst case on small bodies";
    }
}
