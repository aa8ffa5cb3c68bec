// Parameter values as a damaged preset, state or shore could hand them to the engine:
// any 32-bit pattern, NaNs and infinities among them. Every pad struck, a few blocks
// rendered; the output stays finite and within plus or minus one.
#include "core/engine/Engine.h"
#include "core/params/ParamBounds.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace vesk::tolvane;
    float values[numParams];
    const auto& bounds = getParamBounds();
    std::memcpy (values, bounds.fallback, sizeof (values));
    std::memcpy (values, data, std::min (size, sizeof (values)));

    Engine engine;
    engine.prepare (48000.0, 512);
    engine.running = true;
    for (int pad = 0; pad < numPads; ++pad)
        engine.pushHit (pad, 1.0f, true);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    for (int block = 0; block < 8; ++block)
    {
        engine.process (values, buffer, block == 0 ? midi : juce::MidiBuffer(), Transport());
        for (int channel = 0; channel < 2; ++channel)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                VESK_FUZZ_REQUIRE (std::abs (buffer.getSample (channel, n)) <= 1.0f);
    }
    return 0;
}
