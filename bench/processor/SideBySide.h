#pragma once

// What the processor's benchmarks share besides their scenes: one block rendered through processBlock and then through an engine alone, each timed on
// its own so both figures share the machine's load.
#include "bench/processor/Scenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace vesk::bench
{

// The engine alone is handed the values the processor's engine A rendered with, so both
// render the same sound. Returns the nanoseconds of each.
inline std::pair<double, double> renderSideBySide (VeskTolvaneProcessor& processor, juce::AudioBuffer<float>& processorBuffer,
                                                   juce::MidiBuffer& processorMidi, tolvane::Engine& engine,
                                                   std::vector<float>& values, juce::AudioBuffer<float>& engineBuffer,
                                                   const juce::MidiBuffer& engineMidi, const tolvane::Transport& transport)
{
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    processor.processBlock (processorBuffer, processorMidi);
    const auto middle = clock::now();
    std::copy (processor.values.begin(), processor.values.end(), values.begin());
    const auto engineStart = clock::now();
    engine.process (values.data(), engineBuffer, engineMidi, transport);
    const auto end = clock::now();

    benchmark::DoNotOptimize (processorBuffer.getReadPointer (0));
    benchmark::DoNotOptimize (engineBuffer.getReadPointer (0));
    benchmark::ClobberMemory();
    return { std::chrono::duration<double, std::nano> (middle - start).count(),
             std::chrono::duration<double, std::nano> (end - engineStart).count() };
}

// The benchmark's iterations, each one block of scene.renderBoth(); the nanoseconds per
// sample of the processor and of the engine alone.
template <typename Scene>
std::pair<double, double> nanosecondsPerSample (benchmark::State& state, Scene& scene, int blockSize)
{
    double processorNs = 0.0, engineNs = 0.0;
    for (auto _ : state)
    {
        const auto [p, e] = scene.renderBoth();
        processorNs += p;
        engineNs += e;
    }
    const double samples = (double) state.iterations() * blockSize;
    return { processorNs / samples, engineNs / samples };
}

} // namespace vesk::bench
