#pragma once

// VAIVEN's settings and a pair of reference engines that render exactly what the processor's two engines
// were handed, so a test can hear each engine on its own.
#include "tests/processor/vaiven/ShoreRig.h"

#include <gtest/gtest.h>

#include <tuple>

namespace vesk::test
{

inline void setVaiven (VeskTolvaneProcessor& processor, int route, int crossing, float position)
{
    using namespace tolvane;
    setReal (processor, global::vaivenOn, 1.0f);
    setReal (processor, global::vaivenRoute, (float) route);
    setReal (processor, global::vaivenCrossing, (float) crossing);
    setReal (processor, global::vaivenPos, position);
}

inline void setTide (VeskTolvaneProcessor& processor, int rate, int shape)
{
    using namespace tolvane;
    setReal (processor, global::vaivenTide, 1.0f);
    setReal (processor, global::vaivenTideRate, (float) rate);
    setReal (processor, global::vaivenTideShape, (float) shape);
}

inline float normalised (VeskTolvaneProcessor& processor, int index, float value)
{
    return processor.params[(size_t) index]->convertTo0to1 (value);
}

// The processor in the standalone with a kit playing its pattern, and two engines of
// its own that render, block by block, what its engines A and B were handed. VAIVEN
// must be on from the first block, so that every block sounds both engines.
struct TwinEngines
{
    static constexpr int blockSize = 512;

    TwinEngines()
    {
        processor->loadFactoryPreset (1);
        host = std::make_unique<Host> (*processor, 48000.0, blockSize);
        for (auto* engine : { referenceA.get(), referenceB.get() })
        {
            engine->prepare (48000.0, blockSize);
            for (int slot = 0; slot < tolvane::numBodies; ++slot)
                engine->stagePart (slot, processor->held.parts[slot / 2][slot % 2].part);
            engine->stagePattern (processor->held.pattern);
        }
        processor->engineA.running = true;
    }

    // One block. Afterwards a, b and out hold engine A's, engine B's and the heard output,
    // and from and share engine B's share before the first sample and at the last.
    void block()
    {
        const bool hadFade = processor->hasLastFade;
        const float fadeBefore = processor->lastFade;
        const double clock = processor->engineA.clockPosition;
        const bool running = processor->engineA.running;

        processor->processBlock (host->buffer, host->midi);
        EXPECT_TRUE (processor->hasLastFade) << "a block rendered by engine A alone";
        share = processor->lastFade;
        from = hadFade ? fadeBefore : share;

        const tolvane::Transport standalone;
        const juce::MidiBuffer noMidi;
        for (auto [engine, values, rendered] : { std::tuple { referenceA.get(), &processor->values, &a },
                                                 std::tuple { referenceB.get(), &processor->valuesB, &b } })
        {
            engine->clockPosition = clock;
            engine->running = running;
            engine->process (values->data(), *rendered, noMidi, standalone);
        }
        out = host->buffer;
    }

    // Engine B's share of sample i of the last block.
    float weight (int i) const { return from + (share - from) / (float) blockSize * (float) (i + 1); }

    std::unique_ptr<VeskTolvaneProcessor> processor = makeProcessor (true);
    std::unique_ptr<Host> host;
    std::unique_ptr<tolvane::Engine> referenceA = std::make_unique<tolvane::Engine>();
    std::unique_ptr<tolvane::Engine> referenceB = std::make_unique<tolvane::Engine>();
    juce::AudioBuffer<float> a { 2, blockSize }, b { 2, blockSize }, out { 2, blockSize };
    float from = 0.0f, share = 0.0f;
};

} // namespace vesk::test
