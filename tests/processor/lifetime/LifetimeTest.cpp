/*
 * Builds real processors and checks what the constructor leaves behind, that repeated building and
 * destroying works, and that destruction copes with jobs still on the thread pool. The
 * construction tests read the processor's and engines' own fields before any audio has been sent.
 * The destruction test works through two shared objects, the liveness flag and a set of counters,
 * which the jobs and the test hold as well as the processor or the job itself, so both can still
 * be read once the processor is gone.
 */
#include "tests/processor/ProcessorRig.h"
#include "tests/support/MessagePump.h"
#include "tests/support/Parts.h"
#include "core/factory/FactoryParts.h"

#include <gtest/gtest.h>

using namespace vesk::tolvane;
using vesk::test::samePart;

TEST (Construction, HoldsInitWithCardboardOnEveryBodyAndHandsItToBothEngines)
{
    auto processor = vesk::test::makeProcessor();
    const auto& held = processor->held;
    EXPECT_EQ (held.presetName, "INIT");
    EXPECT_EQ (held.program, 0);
    EXPECT_EQ (held.factory, -1);
    EXPECT_EQ (held.selectedPad, 0);
    EXPECT_TRUE (held.kitName.isEmpty() && held.sequenceName.isEmpty());
    EXPECT_TRUE (held.pattern == Pattern());

    const auto& cardboard = getFactoryParts().front();
    ASSERT_EQ (cardboard.name, "CARDBOARD BOX");
    // The engines number the bodies in one flat run while the held state keeps them in pairs, so
    // slot 5 is held.parts[2][1].
    for (int slot = 0; slot < numBodies; ++slot)
    {
        const auto& body = held.parts[slot / 2][slot % 2];
        EXPECT_EQ (body.name, "CARDBOARD BOX");
        EXPECT_EQ (body.family, cardboard.family);
        EXPECT_TRUE (samePart (body.part, cardboard.part));
        for (auto* engine : { &processor->engineA, &processor->engineB })
        {
            // The part is staged with its flag still raised: this test makes no processBlock call
            // that could pick it up.
            EXPECT_TRUE (engine->partDirty[slot]);
            EXPECT_TRUE (samePart (engine->staged[slot], cardboard.part));
        }
    }
    for (auto* engine : { &processor->engineA, &processor->engineB })
    {
        EXPECT_TRUE (engine->patternDirty);
        EXPECT_TRUE (engine->stagedPattern == Pattern());
        EXPECT_EQ (engine->keysPad.load(), 0);
    }

    EXPECT_FALSE (processor->dragSnapshot.has_value());
    for (const auto& shore : processor->shores)
        EXPECT_FALSE (shore.has_value());
    EXPECT_EQ (processor->knobsNorm.size(), 290u);
    EXPECT_EQ (processor->normA.size(), 290u);
    EXPECT_EQ (processor->normB.size(), 290u);
    // One check covers four fields and fails if any of them is set.
    EXPECT_FALSE (processor->preRollValues || processor->preRollHeld || processor->liveRoll || processor->amountStartHeld);
    EXPECT_EQ (processor->listenChannel.load(), 0);
    EXPECT_EQ (processor->outChannel.load(), 1);
    EXPECT_TRUE (processor->programChange.load());
    EXPECT_FALSE (processor->thru.load());
    EXPECT_EQ (processor->takeRate, 48000.0);
    EXPECT_EQ (processor->takeState.load(), 0);
    EXPECT_TRUE (processor->alive->load());
    EXPECT_FALSE (processor->listening.load());
    // This count is also 0 when a new transaction has been begun on top of older ones, so the
    // canUndo check is needed to show that construction left no step in the history.
    EXPECT_EQ (processor->undoManager.getNumActionsInCurrentTransaction(), 0);
    EXPECT_FALSE (processor->undoManager.canUndo());
    EXPECT_TRUE (processor->isTimerRunning());
    EXPECT_EQ (processor->getTimerInterval(), 100);
}

TEST (Construction, GivesTheBusesInOrderWithTheSideInputOff)
{
    auto processor = vesk::test::makeProcessor();
    // These must stop the test on failure, because getBus returns null for an index out of range
    // and the lines below dereference it.
    ASSERT_EQ (processor->getBusCount (true), 2);
    ASSERT_EQ (processor->getBusCount (false), 1);
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Input");
    EXPECT_TRUE (processor->getBus (true, 0)->isEnabled());
    EXPECT_EQ (processor->getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor->getBus (true, 1)->getName(), "Side In");
    EXPECT_FALSE (processor->getBus (true, 1)->isEnabled());
    // A bus that is off has an empty current layout, so the stereo width it would get when
    // switched on is read from the default layout.
    EXPECT_EQ (processor->getBus (true, 1)->getDefaultLayout(), juce::AudioChannelSet::stereo());
}

TEST (Construction, TwentyProcessorsComeAndGo)
{
    for (int i = 0; i < 20; ++i)
    {
        // Declared inside the loop, so each pass destroys its processor before the next one is
        // built.
        auto processor = vesk::test::makeProcessor();
        processor->prepareToPlay (48000.0, 256);
        // Two channels are enough: stereo input and output share them, and the side input is off.
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        vesk::test::pump (5);
    }
}

namespace
{
    // Stands in for an analysis that takes its time: it runs until it is asked to stop,
    // then does what a finished analysis does, testing the liveness flag first.
    struct SlowJob : juce::ThreadPoolJob
    {
        // Held by shared pointer because the posted completion can run after the job and the
        // processor are gone, and atomic because the pool thread and the message thread both write
        // here.
        struct Counts
        {
            std::atomic<int> started { 0 };
            std::atomic<int> touchedProcessor { 0 };
            std::atomic<int> completionsRun { 0 };
        };

        SlowJob (std::shared_ptr<std::atomic<bool>> aliveFlag, std::shared_ptr<Counts> countsToUse)
            : juce::ThreadPoolJob ("slow"), alive (std::move (aliveFlag)), counts (std::move (countsToUse)) {}

        JobStatus runJob() override
        {
            ++counts->started;
            // The job never ends by itself, so it is certain to be running when the processor is
            // destroyed.
            while (! shouldExit())
                juce::Thread::sleep (2);

            if (alive->load())
                ++counts->touchedProcessor;
            // Copies of the two pointers are captured instead of this, since the pool deletes the
            // job once it has finished, possibly before the message is delivered.
            juce::MessageManager::callAsync ([alive = alive, counts = counts]
            {
                ++counts->completionsRun;
                if (alive->load())
                    ++counts->touchedProcessor;
            });
            return jobHasFinished;
        }

        std::shared_ptr<std::atomic<bool>> alive;
        std::shared_ptr<Counts> counts;
    };
} // namespace

TEST (Destruction, StopsARunningJobDropsAQueuedOneAndNothingFollows)
{
    auto counts = std::make_shared<SlowJob::Counts>();
    auto processor = vesk::test::makeProcessor();
    const auto alive = processor->alive;
    EXPECT_EQ (processor->pool.getNumThreads(), 1);

    // The pool owns both jobs. With its single thread, the second has to wait in the queue while
    // the first runs.
    processor->pool.addJob (new SlowJob (alive, counts), true);
    processor->pool.addJob (new SlowJob (alive, counts), true);
    // Without this wait the processor could be destroyed before either job had begun, and started
    // would stay at 0.
    while (counts->started.load() == 0)
        juce::Thread::sleep (1);

    processor.reset();
    EXPECT_FALSE (alive->load()); // the flag outlives the processor while jobs hold it

    // Delivers the completion that the stopped job posted. It still runs, hence the count of 1,
    // but both of its tests of the flag must find it lowered, so the flag has to go down before
    // the job is told to stop.
    vesk::test::pump (100);
    EXPECT_EQ (counts->started.load(), 1);
    EXPECT_EQ (counts->completionsRun.load(), 1);
    EXPECT_EQ (counts->touchedProcessor.load(), 0);
}
