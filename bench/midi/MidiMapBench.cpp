#include "tests/midi/support/MapRig.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

// MidiMap::process over a block of 64 controller messages, as the audio block calls it.
// linkedCc: every message drives an absolute link on a real parameter of the rig's
// tree, with the framework's notification. Its peers: unlinkedCc, the same messages on
// controls with no link (the floor of walking the block), and directSet, the same 64
// parameters set straight through the framework with the values the links compute (the
// cost the map cannot avoid). The figures that matter are the ratios.

namespace
{
    using vesk::test::MapRig;

    // Two blocks of 64 CCs on channel 1 with different values, played in turn, so each
    // message really changes its parameter.
    std::array<juce::MidiBuffer, 2> blocks()
    {
        std::array<juce::MidiBuffer, 2> result;
        for (int b = 0; b < 2; ++b)
            for (int i = 0; i < 64; ++i)
                result[(size_t) b].addEvent (juce::MidiMessage::controllerEvent (1, i, b == 0 ? i : 127 - i), i);
        return result;
    }

    void run (benchmark::State& state, bool linked)
    {
        // The parameter tree starts a timer; JUCE is up for this run and shut down in
        // order before the next, never at exit after its own shutdown lists are gone.
        const juce::ScopedJuceInitialiser_GUI messageManager;

        MapRig rig;
        if (linked)
            for (int i = 0; i < 64; ++i)
                MapRig::linkCc (rig.map->user, 1, i, i * 4); // real, switch and choice targets alike

        const auto midi = blocks();
        int turn = 0;
        for (auto _ : state)
        {
            rig.map->process (midi[(size_t) turn]);
            turn ^= 1;
        }

        state.counters["per_event"] = benchmark::Counter ((double) state.iterations() * 64.0,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void linkedCc (benchmark::State& state) { run (state, true); }
    void unlinkedCc (benchmark::State& state) { run (state, false); }

    void directSet (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI messageManager;

        MapRig rig;
        int turn = 0;
        for (auto _ : state)
        {
            for (int i = 0; i < 64; ++i)
            {
                auto* parameter = rig.processor.targets[(size_t) i * 4];
                const int value = turn == 0 ? i : 127 - i;
                // What the map does per message: switches toggle on a rise, the rest scale.
                if (parameter->isBoolean() || parameter->getNumSteps() == 2)
                {
                    if (value >= 64 && (turn == 0 ? 127 - i : i) < 64)
                        parameter->setValueNotifyingHost (parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
                }
                else
                {
                    parameter->setValueNotifyingHost ((float) value / 127.0f);
                }
            }
            turn ^= 1;
        }

        state.counters["per_event"] = benchmark::Counter ((double) state.iterations() * 64.0,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
} // namespace

BENCHMARK (linkedCc);
BENCHMARK (unlinkedCc);
BENCHMARK (directSet);
