// A saved state as a host or the standalone's settings file hands it back: any bytes.
// Each input is loaded over the same starting state. Whatever it leaves has every
// parameter, pattern cell, shore value and MIDI setting in range and no undo history,
// and saves, loads and saves again to the very same bytes.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ProcessorSession.h"

#include <cmath>

namespace
{
    using namespace vesk::tolvane;

    bool inRange (float v, float lo, float hi) { return v >= lo && v <= hi; } // false for NaN

    void requireEverythingInRange (VeskTolvaneProcessor& processor)
    {
        for (int i = 0; i < vesk::tolvane::numTargets; ++i)
        {
            auto* parameter = static_cast<juce::RangedAudioParameter*> (processor.getParameters()[i]);
            const auto& range = parameter->getNormalisableRange();
            VESK_FUZZ_REQUIRE (inRange (parameter->convertFrom0to1 (parameter->getValue()), range.start, range.end));
        }
        for (int i = 0; i < numParams; ++i)
            VESK_FUZZ_REQUIRE (inRange (processor.raw[(size_t) i]->load(), getParamSpec (i).min, getParamSpec (i).max));

        const auto& held = processor.held;
        VESK_FUZZ_REQUIRE (held.selectedPad >= 0 && held.selectedPad < numPads);
        VESK_FUZZ_REQUIRE (held.factory >= -1 && held.program >= 0);
        const auto& p = held.pattern;
        for (int r = 0; r < Pattern::rows; ++r)
        {
            VESK_FUZZ_REQUIRE (p.length[r] >= 1 && p.length[r] <= Pattern::steps);
            for (int s = 0; s < Pattern::steps; ++s)
            {
                VESK_FUZZ_REQUIRE (inRange (p.level[r][s], 0, 1) && inRange (p.chance[r][s], 0, 1));
                VESK_FUZZ_REQUIRE (inRange (p.pitch[r][s], -12, 12));
                VESK_FUZZ_REQUIRE (p.position[r][s] == -1.0f || inRange (p.position[r][s], 0, 1));
            }
        }
        for (const auto& shore : processor.shores)
            if (shore)
                for (int i = 0; i < numParams; ++i)
                    VESK_FUZZ_REQUIRE (inRange (shore->values[i], getParamSpec (i).min, getParamSpec (i).max));
        for (int k = 1; k < numShores; ++k)
            for (const float v : processor.ferry.shoreValues[k])
                VESK_FUZZ_REQUIRE (inRange (v, 0, 1));

        VESK_FUZZ_REQUIRE (processor.listenChannel >= 0 && processor.listenChannel <= 16);
        VESK_FUZZ_REQUIRE (processor.outChannel >= 1 && processor.outChannel <= 16);
        VESK_FUZZ_REQUIRE (! processor.undoManager.canUndo() && ! processor.undoManager.canRedo());
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = *vesk::fuzz::session().processor;
    static const juce::MemoryBlock start = vesk::fuzz::savedState (processor);
    processor.setStateInformation (start.getData(), (int) start.getSize());

    processor.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));
    requireEverythingInRange (processor);

    const auto first = vesk::fuzz::savedState (processor);
    processor.setStateInformation (first.getData(), (int) first.getSize());
    VESK_FUZZ_REQUIRE (vesk::fuzz::savedState (processor) == first);
    return 0;
}
