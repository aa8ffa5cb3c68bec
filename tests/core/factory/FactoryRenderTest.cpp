// Every factory preset, as the processor hands it to an engine, plays: finite, audible
// output without subnormals. Kits play their patterns; the KEYS builds have none and
// are played a note instead.
#include "tests/core/engine/EngineRig.h"

#include "core/factory/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vesk::tolvane;
using vesk::tolvane::testing::EngineRig;

TEST (FactoryPresets, EveryPresetPlaysCleanly)
{
    const auto& presets = getFactoryPresets();
    ASSERT_EQ (presets.size(), 39u);

    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.name);
        EngineRig rig;
        vesk::test::scenes::loadPreset (*rig.engine, rig.values, preset);

        const bool keysMode = (int) preset.values[global::playMode] == 1;
        juce::MidiBuffer strike;
        if (keysMode)
            strike.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        rig.block (512, strike);
        rig.render (96000 - 512);

        float loudest = 0.0f;
        int notFinite = 0, subnormal = 0;
        for (const auto* channel : { &rig.left, &rig.right })
        {
            for (const float x : *channel)
            {
                notFinite += std::isfinite (x) ? 0 : 1;
                subnormal += std::fpclassify (x) == FP_SUBNORMAL ? 1 : 0;
                if (std::isfinite (x))
                    loudest = std::max (loudest, std::abs (x));
            }
        }
        EXPECT_EQ (notFinite, 0);
        EXPECT_EQ (subnormal, 0);
        EXPECT_GT (loudest, 1.0e-3f);
        EXPECT_LE (loudest, 1.0f);
    }
}
