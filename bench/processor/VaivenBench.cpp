// VAIVEN's price: the processor crossing two engines against one engine alone. The
// factory kit MACHINE ROOM plays its pattern on the standalone clock while a one-bar
// SINE tide carries the sound along a route of three shores (the knobs and two other
// kits), so both engines sound and the blend moves in every block. Each block renders
// once through processBlock and once through Engine::process alone, each timed on its
// own, so both figures and their ratio share the machine's load. The engine alone is
// handed the values engine A was given in the processor's block.
#include "tests/support/EngineScenes.h"
#include "bench/processor/SideBySide.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vesk::tolvane;
namespace scenes = vesk::test::scenes;

namespace
{
    constexpr double rate = 48000.0;

    struct Crossing
    {
        explicit Crossing (int blockSizeToUse)
            : blockSize (blockSizeToUse), processorBuffer (2, blockSize), engineBuffer (2, blockSize)
        {
            const auto& kit = scenes::factoryPreset ("MACHINE ROOM");
            processor = vesk::bench::standaloneWith (kit.name);

            vesk::bench::crossThreeShores (*processor, kit.name);

            processor->setRateAndBufferSizeDetails (rate, blockSize);
            processor->prepareToPlay (rate, blockSize);
            processor->engineA.running = true;

            engine->prepare (rate, blockSize);
            scenes::loadPreset (*engine, values, kit);
        }

        // One block each way; returns the nanoseconds of each.
        std::pair<double, double> renderBoth()
        {
            midi.clear();
            return vesk::bench::renderSideBySide (*processor, processorBuffer, midi, *engine, values, engineBuffer, midi,
                                                  standaloneClock);
        }

        int blockSize;
        std::unique_ptr<VeskTolvaneProcessor> processor;
        std::unique_ptr<Engine> engine = std::make_unique<Engine>();
        std::vector<float> values = scenes::defaultValues();
        juce::AudioBuffer<float> processorBuffer, engineBuffer;
        juce::MidiBuffer midi;
        const Transport standaloneClock; // not host-driven: the engine's own PLAY
    };

    void vaivenCrossing (benchmark::State& state)
    {
        // The processor's timers need a message manager, though no message is ever pumped.
        const juce::ScopedJuceInitialiser_GUI messageManager;
        const int blockSize = (int) state.range (0);
        Crossing scene (blockSize);

        for (int done = 0; done < 96000; done += blockSize)
            scene.renderBoth();
        if (! scene.processor->hasLastFade || scene.processor->engineB.view.activeVoices == 0
            || scene.engine->view.activeVoices == 0)
            state.SkipWithError ("the crossing does not sound both engines");

        const auto [processorNs, engineNs] = vesk::bench::nanosecondsPerSample (state, scene, blockSize);
        state.counters["crossing_ns_per_sample"] = processorNs;
        state.counters["engine_ns_per_sample"] = engineNs;
        state.counters["crossing_over_engine"] = processorNs / engineNs;
    }
} // namespace

BENCHMARK (vaivenCrossing)->ArgName ("block")->Arg (64)->Arg (512)->MinTime (2.0);
