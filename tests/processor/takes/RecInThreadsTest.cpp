// REC IN with the audio running on a thread of its own while the message thread arms,
// stops and lands takes at any moment: the take state is their only hand-over.
#include "tests/processor/takes/TakeRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

TEST (RecInThreads, ArmingStoppingAndLandingWhileTheAudioRuns)
{
    const vesk::test::FreshMusicFolder music;
    auto processor = vesk::test::makeProcessor();
    processor->setRateAndBufferSizeDetails (8000.0, 256);
    processor->prepareToPlay (8000.0, 256);

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int block = 0; running.load(); ++block)
        {
            // Sound and silence in turns, so takes start at any point of a block.
            const bool loud = (block / 37) % 2 == 0;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, loud && i >= block % 256 ? 0.4f * std::sin (0.07f * (float) (block * 256 + i)) : 0.0f);
            processor->processBlock (buffer, midi);
        }
    });

    juce::Random random (21);
    for (int press = 0; press < 120; ++press)
    {
        processor->toggleRecIn (press % 2);
        vesk::test::pump (random.nextInt (8)); // the 100 ms timer lands what is finished
        if (random.nextInt (4) == 0)
            processor->landTake();
    }
    running = false;
    audio.join();

    if (processor->takeState.load() != 0)
        processor->toggleRecIn (0);
    processor->landTake();
    EXPECT_TRUE (vesk::test::pumpUntil ([&] { return ! processor->listening.load(); }, 60000));

    const auto takes = vesk::test::takeFiles();
    EXPECT_GT (takes.size(), 0); // how many depends on the scheduler
    for (const auto& take : takes)
    {
        const auto reader = vesk::test::readTake (take);
        ASSERT_NE (reader, nullptr) << take.getFileName();
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_GE (reader->lengthInSamples, 1);
        EXPECT_LE (reader->lengthInSamples, 480000);
    }
}
