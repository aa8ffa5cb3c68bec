#include "tests/midi/support/MapRig.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <tuple>

namespace vesk::test
{
namespace
{
    using Source = MidiMap::Source;

    juce::ValueTree link (int channel, int number, const char* param, std::initializer_list<std::pair<const char*, juce::var>> extra = {})
    {
        juce::ValueTree tree ("LINK");
        tree.setProperty ("channel", channel, nullptr);
        tree.setProperty ("cc", number, nullptr);
        tree.setProperty ("param", param, nullptr);
        for (const auto& [name, value] : extra)
            tree.setProperty (name, value, nullptr);
        return tree;
    }

    juce::ValueTree group (const char* type, std::initializer_list<juce::ValueTree> children)
    {
        juce::ValueTree tree (type);
        for (const auto& child : children)
            tree.appendChild (child, nullptr);
        return tree;
    }

    // Two maps that link the same controls to different targets and ranges, so a
    // reader that paired one map's target with the other's slot would show it.
    juce::ValueTree mapA()
    {
        auto tree = group ("MIDI_MAP", { link (1, 7, "p1Level", { { "min", 0.2 }, { "max", 0.4 } }),
                                         link (1, 1, "p2Level", { { "mode", "14bit" } }),
                                         group ("NOTES", { link (1, 36, "p1On") }),
                                         group ("NRPNS", { link (1, 130, "spaceSize", { { "min", 0.1 }, { "max", 0.3 } }) }),
                                         group ("CONTROLLER_MAP", { link (1, 8, "output", { { "pickup", true } }),
                                                                    link (1, 37, "p1AOn", { { "source", "note" } }) }) });
        tree.getChildWithName ("CONTROLLER_MAP").setProperty ("name", "A", nullptr);
        return tree;
    }

    juce::ValueTree mapB()
    {
        auto tree = group ("MIDI_MAP", { link (1, 7, "p2Level", { { "min", 0.6 }, { "max", 0.8 } }),
                                         link (1, 8, "p1Level", { { "mode", "relative" } }),
                                         group ("NOTES", { link (1, 37, "p1On") }),
                                         group ("NRPNS", { link (1, 130, "output"), link (1, 131, "p1Pan") }) });
        return tree;
    }
} // namespace

// The audio thread's pass runs against every message-thread change at once: whole maps
// replaced, links learned and forgotten, learns armed. Every link either side sees is
// one that some map made, every value it sets lies in 0..1, it never allocates, and
// once both threads are quiet the map is exactly the last one read. The ThreadSanitizer
// build (scripts/tsan.sh) runs this test to prove there is no data race.
TEST (MidiMapThreads, ProcessAgainstMessageThreadChangesNeverTears)
{
    MapRig rig;
    auto& map = *rig.map;
    const auto a = mapA(), b = mapB();

    // Every (kind, channel, number, target) a link may have in this run.
    std::set<std::tuple<int, int, int, int>> allowed;
    for (const auto& tree : { a, b })
    {
        map.fromTree (tree, false);
        for (const auto& l : map.getLinks())
            allowed.insert ({ (int) l.source, l.channel, l.number, l.target });
    }
    for (int n = 0; n < 128; ++n)
        allowed.insert ({ (int) Source::cc, 2, n, targets::p1Pan });

    juce::MidiBuffer block;
    int at = 0;
    for (const auto& m : { juce::MidiMessage::controllerEvent (1, 7, 127), juce::MidiMessage::controllerEvent (1, 1, 90),
                           juce::MidiMessage::controllerEvent (1, 33, 40), juce::MidiMessage::controllerEvent (1, 8, 1),
                           juce::MidiMessage::noteOn (1, 36, 1.0f), juce::MidiMessage::noteOn (1, 37, 1.0f),
                           juce::MidiMessage::controllerEvent (1, 99, 1), juce::MidiMessage::controllerEvent (1, 98, 2),
                           juce::MidiMessage::controllerEvent (1, 6, 99), juce::MidiMessage::controllerEvent (1, 38, 3),
                           juce::MidiMessage::controllerEvent (1, 7, 0), juce::MidiMessage::programChange (1, 4) })
        block.addEvent (m, at++);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, badValues { 0 };
    std::atomic<long> allocations { 0 };

    std::thread audio ([&]
    {
        AllocationCounter counter;
        while (! stop.load())
        {
            map.process (block);
            for (auto* parameter : rig.processor.targets)
            {
                const float v = parameter->getValue();
                if (! (v >= 0.0f && v <= 1.0f))
                    badValues.fetch_add (1);
            }
            blocks.fetch_add (1);
        }
        allocations = counter.count();
    });

    while (blocks.load() == 0)
        std::this_thread::yield();

    int badLinks = 0;
    for (int i = 0; i < 400; ++i)
    {
        map.fromTree (i % 2 == 0 ? a : b, i % 50 == 0);
        map.linkUser (Source::cc, 2, i % 128, targets::p1Pan);
        if (i % 7 == 0)
            map.learnTarget = targets::vaivenPos;
        if (i % 10 == 0)
            map.forget (targets::vaivenPos);

        for (const auto& l : map.getLinks())
        {
            const bool known = allowed.count ({ (int) l.source, l.channel, l.number, l.target }) > 0
                            || l.target == targets::vaivenPos; // learned from whatever came first
            const bool sane = l.mode >= 0 && l.mode <= 4 && l.min >= 0.0f && l.min <= 1.0f && l.max >= 0.0f && l.max <= 1.0f;
            badLinks += known && sane ? 0 : 1;
        }
    }

    map.learnTarget = -1;
    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 1);
    EXPECT_EQ (badLinks, 0);
    EXPECT_EQ (badValues.load(), 0);
    EXPECT_EQ (allocations.load(), 0);

    // Quiet again, the map is the one last read and plays as it says.
    map.fromTree (a, false);
    MidiMap fresh (rig.processor.targets);
    fresh.fromTree (a, false);
    EXPECT_EQ (map.toTree().toXmlString(), fresh.toTree().toXmlString());
    EXPECT_EQ (map.getLinks().size(), 6u);
    rig.cc (1, 7, 127);
    EXPECT_NEAR (rig.value (targets::p1Level), (float) LinkFlags::rangeField (0.4f) / 4095.0f, 1.0e-5f);
}

} // namespace vesk::test
