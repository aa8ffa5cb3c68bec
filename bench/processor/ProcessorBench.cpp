// What the processor adds to the engine: REC IN's input meter, the parameter snapshot,
// the MIDI filter, the MIDI stage with the moves it overlays on the snapshot, and the
// pad clock. A factory kit plays its pattern on the standalone clock while eight
// controllers, each linked to a parameter, send 100 messages a second each (a fast
// sweep of every knob at once); no message is pumped, so the moves are never told and
// every block overlays all eight. The same scene renders through processBlock and
// through Engine::process alone, block by block in turn, each timed on its own, so
// both figures and their ratio come from one run on the same machine load. The engine
// alone gets the values the processor's last block used, so both render the same sound.
#include "tests/support/EngineScenes.h"
#include "bench/processor/SideBySide.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vesk::tolvane;
namespace scenes = vesk::test::scenes;

namespace
{
    constexpr double rate = 48000.0;

    struct Scene
    {
        explicit Scene (int blockSizeToUse)
            : blockSize (blockSizeToUse), processorBuffer (2, blockSize), engineBuffer (2, blockSize)
        {
            const auto& kit = scenes::factoryPreset ("MACHINE ROOM");
            processor = vesk::bench::standaloneWith (kit.name);
            processor->setRateAndBufferSizeDetails (rate, blockSize);
            processor->prepareToPlay (rate, blockSize);
            processor->engineA.running = true;

            vesk::bench::linkControllers (*processor);

            engine->prepare (rate, blockSize);
            scenes::loadPreset (*engine, values, kit);
        }

        // The controllers' messages that fall into the next block, at their sample offsets.
        void fillMidi (juce::MidiBuffer& midi)
        {
            midi.clear();
            controllers.addTo (midi, samplesDone, blockSize);
            samplesDone += blockSize;
        }

        // One block each way; returns the nanoseconds of each.
        std::pair<double, double> renderBoth()
        {
            fillMidi (processorMidi);
            engineMidi = processorMidi;
            return vesk::bench::renderSideBySide (*processor, processorBuffer, processorMidi, *engine, values, engineBuffer, engineMidi,
                                                  standaloneClock);
        }

        int blockSize;
        std::unique_ptr<VeskTolvaneProcessor> processor;
        std::unique_ptr<Engine> engine = std::make_unique<Engine>();
        std::vector<float> values = scenes::defaultValues();
        juce::AudioBuffer<float> processorBuffer, engineBuffer;
        juce::MidiBuffer processorMidi, engineMidi;
        const Transport standaloneClock; // not host-driven: the engine's own PLAY
        long long samplesDone = 0;
        vesk::bench::ControllerSweep controllers { rate };
    };

    void kitWithControllers (benchmark::State& state)
    {
        // The processor's timers need a message manager, though no message is ever pumped.
        const juce::ScopedJuceInitialiser_GUI messageManager;
        const int blockSize = (int) state.range (0);
        Scene scene (blockSize);

        for (int done = 0; done < 96000; done += blockSize)
            scene.renderBoth();
        if (scene.processor->engineA.view.activeVoices == 0 || scene.engine->view.activeVoices == 0)
            state.SkipWithError ("the kit does not play");

        const auto [processorNs, engineNs] = vesk::bench::nanosecondsPerSample (state, scene, blockSize);
        state.counters["processor_ns_per_sample"] = processorNs;
        state.counters["engine_ns_per_sample"] = engineNs;
        state.counters["overhead_percent"] = 100.0 * (processorNs / engineNs - 1.0);
    }
} // namespace

BENCHMARK (kitWithControllers)->ArgName ("block")->Arg (64)->Arg (512)->MinTime (2.0);
