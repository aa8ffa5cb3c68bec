// The cost of one voice: the render of a sub-block with its per-sub-block setup, for
// every striker, with 32-mode bodies on both sides, and the setup alone.
#include "core/engine/Engine.h"
#include "core/factory/FactoryParts.h"
#include "core/params/ParamSpec.h"
#include "tests/support/EngineScenes.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace vesk::tolvane;

namespace
{
    // Wire off: body B rests. Wire on: LEAN into body B, which then steps too. WIRE BACK:
    // the loop closes, and both bodies step sample by sample.
    enum Wire { wireOff = 0, wireOn = 1, wireBack = 2 };

    struct Bench
    {
        explicit Bench (int striker, int wire)
        {
            engine->prepare (48000.0, 512);

            // 32 modes on both bodies, none of them out of range.
            engine->live[0] = makeIdeal (idealString, 110.0f);
            engine->live[1] = makeIdeal (idealString, 160.0f);
            values[(size_t) padParam (0, slot::striker)] = (float) striker;
            values[(size_t) padParam (0, slot::strTime)] = 4000.0f;
            values[(size_t) padParam (0, slot::wireOn)] = wire != wireOff ? 1.0f : 0.0f;
            values[(size_t) padParam (0, slot::wireBack)] = wire == wireBack ? 0.3f : 0.0f;

            // A held note, so BOW and BREATH keep acting.
            engine->trigger (values.data(), 0, 0.9f, 36, false, -1.0f, false, 0.0f);
            start = engine->voices[0];
        }

        enum Restart { untilTheStrikerStops, untilTheVoiceEnds };

        // Renders voice 0 a sub-block per iteration, with its per-sub-block setup; when
        // it would stop doing what is measured, it goes back to its state at the start.
        void run (benchmark::State& state, Restart restart)
        {
            auto& voice = engine->voices[0];
            for (auto _ : state)
            {
                if (! voice.active || (restart == untilTheStrikerStops && ! voice.striking))
                    voice = start;
                engine->setupVoice (voice, values.data());
                engine->renderVoice (voice, values.data(), left, right, space, echo, padPeak, Engine::subBlock);
                benchmark::DoNotOptimize (left);
            }
            state.counters["perVoiceSample"] = benchmark::Counter ((double) state.iterations() * Engine::subBlock,
                                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        }

        std::unique_ptr<Engine> engine = std::make_unique<Engine>();
        std::vector<float> values = vesk::test::scenes::defaultValues();
        Engine::Voice start;
        float left[Engine::subBlock] {}, right[Engine::subBlock] {};
        Engine::SendBuffer space {}, echo {};
        float padPeak[8] {};
    };

    // The striker is kept acting: when it stops, the voice goes back to its state
    // right after the strike, which costs a copy rather than a trigger.
    void voiceWithStriker (benchmark::State& state)
    {
        const juce::ScopedNoDenormals noDenormals;
        Bench bench ((int) state.range (0), (int) state.range (1));
        bench.run (state, Bench::untilTheStrikerStops);
    }

    // Both bodies ringing with the striker done: most of a voice's life.
    void voiceRinging (benchmark::State& state)
    {
        const juce::ScopedNoDenormals noDenormals;
        Bench bench (EngineVoice::hit, (int) state.range (0));
        auto& voice = bench.engine->voices[0];
        voice.striking = false;
        bench.start = voice;

        bench.run (state, Bench::untilTheVoiceEnds);
    }

    // The same ringing voice through the sub-block path (no wire) and through the
    // sample path it would take without that shortcut (a wire into an empty body B
    // with a vanishing WIRE BACK, which sounds the same).
    void ringingPath (benchmark::State& state)
    {
        const juce::ScopedNoDenormals noDenormals;
        const bool bySample = state.range (0) == 1;
        Bench bench (EngineVoice::hit, bySample ? wireOn : wireOff);
        if (bySample)
        {
            bench.engine->live[1] = Part();
            bench.values[(size_t) padParam (0, slot::wireBack)] = 1.0e-30f;
        }
        auto& voice = bench.engine->voices[0];
        voice.striking = false;
        bench.start = voice;

        bench.run (state, Bench::untilTheVoiceEnds);
    }

    // Unchanged settings cost a comparison; a change (here TUNE, every call) recomputes
    // both bodies' 64 modes.
    void setupVoice (benchmark::State& state)
    {
        const bool changing = state.range (0) == 1;
        Bench bench (EngineVoice::hit, wireOn);
        auto& voice = bench.engine->voices[0];
        auto& tune = bench.values[(size_t) padParam (0, slot::tune)];
        for (auto _ : state)
        {
            if (changing)
                tune = tune == 0.0f ? 0.01f : 0.0f;
            bench.engine->setupVoice (voice, bench.values.data());
            benchmark::DoNotOptimize (voice.bodyA.poleRe);
            benchmark::DoNotOptimize (voice.bodyB.poleRe);
        }
    }
} // namespace

namespace
{
    // The machines these run on are shared: the fastest of several runs is the figure
    // least disturbed by other work.
    double fastest (const std::vector<double>& runs)
    {
        return *std::min_element (runs.begin(), runs.end());
    }
} // namespace

BENCHMARK (voiceWithStriker)
    ->ComputeStatistics ("min", fastest)
    ->ArgNames ({ "striker", "wire" })
    ->ArgsProduct ({ benchmark::CreateDenseRange (EngineVoice::hit, EngineVoice::touch, 1), { wireOff, wireOn, wireBack } });
BENCHMARK (voiceRinging)->ComputeStatistics ("min", fastest)->ArgName ("wire")->Arg (wireOff)->Arg (wireOn)->Arg (wireBack);
BENCHMARK (ringingPath)->ComputeStatistics ("min", fastest)->ArgName ("bySample")->Arg (0)->Arg (1);
BENCHMARK (setupVoice)->ComputeStatistics ("min", fastest)->ArgName ("changing")->Arg (0)->Arg (1);
