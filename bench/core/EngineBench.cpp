// The whole engine, block by block as a host would call it, at 48 kHz: the heaviest
// load (all 17 voices, both bodies wired, SPRING and REVERSE; and the same voices with
// SPACE and ECHO off), a factory kit playing
// its pattern, and an engine with nothing to play. Each reports the real-time factor
// (seconds of audio rendered per second of CPU) and the time per sample.
#include "tests/support/EngineScenes.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vesk::tolvane;
namespace scenes = vesk::test::scenes;

namespace
{
    constexpr double rate = 48000.0;

    void countAudio (benchmark::State& state, int blockSize)
    {
        const double samples = (double) state.iterations() * blockSize;
        state.counters["realTimeFactor"] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate);
        state.counters["ns_per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    struct Host
    {
        explicit Host (int blockSize) : buffer (2, blockSize)
        {
            engine->prepare (rate, blockSize);
        }

        void render (const float* values, const juce::MidiBuffer& midi)
        {
            engine->process (values, buffer, midi, transport);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        std::unique_ptr<Engine> engine = std::make_unique<Engine>();
        juce::AudioBuffer<float> buffer;
        Transport transport; // the standalone's own clock
    };

    void worstCaseWith (benchmark::State& state, bool effects)
    {
        const int blockSize = (int) state.range (0);
        Host host (blockSize);
        scenes::WorstCase scene (*host.engine);
        if (! effects)
        {
            scene.values[global::spaceOn] = 0.0f;
            scene.values[global::echoOn] = 0.0f;
        }

        // Half a second first, so every tail and delay line carries signal.
        for (int done = 0; done < 24000; done += blockSize)
            host.render (scene.values.data(), scene.nextBlock (blockSize));
        if (host.engine->view.activeVoices != Engine::numVoices)
            state.SkipWithError ("not every voice sounds");

        for (auto _ : state)
            host.render (scene.values.data(), scene.nextBlock (blockSize));

        if (host.engine->view.activeVoices != Engine::numVoices)
            state.SkipWithError ("a voice stopped sounding during the run");
        countAudio (state, blockSize);
    }

    void worstCase (benchmark::State& state) { worstCaseWith (state, true); }

    // The voices alone: SPACE and ECHO switched off, so they have faded out and rest.
    void worstCaseDry (benchmark::State& state) { worstCaseWith (state, false); }

    void kitPattern (benchmark::State& state)
    {
        const int blockSize = (int) state.range (0);
        Host host (blockSize);
        auto values = scenes::defaultValues();
        scenes::loadPreset (*host.engine, values, scenes::factoryPreset ("MACHINE ROOM"));
        const juce::MidiBuffer noMidi;

        for (int done = 0; done < 96000; done += blockSize)
            host.render (values.data(), noMidi);
        if (host.engine->view.activeVoices == 0)
            state.SkipWithError ("the kit does not play");

        for (auto _ : state)
            host.render (values.data(), noMidi);
        countAudio (state, blockSize);
    }

    void idle (benchmark::State& state)
    {
        const int blockSize = (int) state.range (0);
        Host host (blockSize);
        const auto values = scenes::defaultValues();
        const juce::MidiBuffer noMidi;

        for (auto _ : state)
            host.render (values.data(), noMidi);
        countAudio (state, blockSize);
    }
} // namespace

// No "min" statistic here: it would pair the fastest time with the smallest real-time
// factor, that of the slowest run. With --benchmark_repetitions the medians of the two
// belong together.
BENCHMARK (worstCase)->ArgName ("block")->Arg (16)->Arg (64)->Arg (512);
BENCHMARK (worstCaseDry)->ArgName ("block")->Arg (64);
BENCHMARK (kitPattern)->ArgName ("block")->Arg (64)->Arg (512);
BENCHMARK (idle)->ArgName ("block")->Arg (64)->Arg (512);
