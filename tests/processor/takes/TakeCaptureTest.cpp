// The audio thread's half of REC IN, through processBlock: the inputs summed into two
// channels, the input level, and the take from its first loud frame on.
#include "tests/processor/takes/TakeRig.h"
#include "tests/support/AllocationCounter.h"
#include "core/dsp/Clones.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using vesk::test::Host;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

void fill (juce::AudioBuffer<float>& buffer, float value)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, buffer.getNumSamples());
}
} // namespace

// |left| + |right| must rise above 0.004; a frame at exactly 0.004, or one that is
// not a number, leaves REC IN waiting.
TEST (TakeCapture, StartsOnTheFirstFrameAboveTheThreshold)
{
    auto processor = vesk::test::makeProcessor();
    Host host (*processor);
    processor->toggleRecIn (0);

    auto& in = host.buffer;
    in.clear();
    for (int i = 100; i < 300; ++i)
    {
        const bool even = i < 200;
        in.setSample (0, i, even ? 0.004f : 0.002f);
        in.setSample (1, i, even ? 0.0f : -0.002f);
    }
    in.setSample (0, 50, notANumber);
    in.setSample (0, 300, 0.0041f);
    for (int i = 301; i < 512; ++i)
    {
        in.setSample (0, i, 0.1f);
        in.setSample (1, i, -0.1f);
    }
    processor->processBlock (in, host.midi);

    EXPECT_EQ (processor->takeState.load(), 2);
    EXPECT_EQ (processor->takeWritten.load(), 212);
    EXPECT_EQ (processor->takeBuffer.getSample (0, 0), 0.0041f);
    EXPECT_EQ (processor->takeBuffer.getSample (1, 0), 0.0f);
    EXPECT_EQ (processor->takeBuffer.getSample (0, 1), 0.1f);
    EXPECT_EQ (processor->takeBuffer.getSample (1, 211), -0.1f);
    EXPECT_EQ (in.getMagnitude (0, 512), 0.0f); // the input never reaches the output
}

// The main input and, when it is on, the side input are added; a mono bus feeds both
// sides, and channels that belong to no enabled input are never read. REC IN armed or
// not, the meter shows the sum.
TEST (TakeCapture, AddsTheInputBusesIntoTwoChannels)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* label;
        Set main, side;
        std::vector<float> channels; // the value on each channel of the block's buffer
        float left, right;
    };
    const std::vector<Case> cases = {
        { "stereo main", Set::stereo(), Set::disabled(), { 0.1f, 0.2f }, 0.1f, 0.2f },
        { "mono main", Set::mono(), Set::disabled(), { 0.1f, 0.7f }, 0.1f, 0.1f },
        { "main and side", Set::stereo(), Set::stereo(), { 0.1f, 0.2f, 0.05f, 0.3f }, 0.15f, 0.5f },
        { "mono side", Set::stereo(), Set::mono(), { 0.1f, 0.2f, 0.05f }, 0.15f, 0.25f },
        { "side alone", Set::disabled(), Set::stereo(), { 0.05f, 0.3f }, 0.05f, 0.3f },
    };
    for (const auto& c : cases)
        for (const bool armed : { true, false })
        {
            SCOPED_TRACE (juce::String (c.label) + (armed ? ", armed" : ""));
            auto processor = vesk::test::makeProcessor();
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (c.main);
            layout.inputBuses.add (c.side);
            layout.outputBuses.add (Set::stereo());
            ASSERT_TRUE (processor->setBusesLayout (layout));

            processor->setRateAndBufferSizeDetails (48000.0, 256);
            processor->prepareToPlay (48000.0, 256);
            if (armed)
                processor->toggleRecIn (0);
            juce::AudioBuffer<float> buffer ((int) c.channels.size(), 256);
            juce::MidiBuffer midi;
            for (int block = 0; block < 2; ++block)
            {
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), c.channels[(size_t) ch], 256);
                processor->processBlock (buffer, midi);
            }

            ASSERT_EQ (processor->takeWritten.load(), armed ? 512 : 0);
            for (const int frame : { 0, 511 })
                if (armed)
                {
                    EXPECT_FLOAT_EQ (processor->takeBuffer.getSample (0, frame), c.left);
                    EXPECT_FLOAT_EQ (processor->takeBuffer.getSample (1, frame), c.right);
                }
            EXPECT_FLOAT_EQ (processor->inputLevel.load(), std::max (c.left, c.right));
            EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
        }
}

// Samples that are not finite go into the take as silence and cannot pin the meter.
TEST (TakeCapture, NonFiniteSamplesAreStoredAsZeroAndOnlyLetTheLevelDecay)
{
    auto processor = vesk::test::makeProcessor();
    Host host (*processor);
    processor->toggleRecIn (0);

    fill (host.buffer, 0.5f);
    processor->processBlock (host.buffer, host.midi);
    ASSERT_EQ (processor->takeState.load(), 2);
    EXPECT_FLOAT_EQ (processor->inputLevel.load(), 0.5f);

    fill (host.buffer, 0.9f);
    host.buffer.setSample (0, 10, notANumber);
    host.buffer.setSample (1, 20, infinity);
    host.buffer.setSample (0, 30, -infinity);
    processor->processBlock (host.buffer, host.midi);
    EXPECT_NEAR (processor->inputLevel.load(), 0.5f * std::exp2 (-512.0f / 4800.0f), 1.0e-6f);

    const auto& take = processor->takeBuffer;
    EXPECT_EQ (take.getSample (0, 512 + 10), 0.0f);
    EXPECT_EQ (take.getSample (1, 512 + 10), 0.9f);
    EXPECT_EQ (take.getSample (1, 512 + 20), 0.0f);
    EXPECT_EQ (take.getSample (0, 512 + 30), 0.0f);
    EXPECT_EQ (take.getSample (0, 512 + 31), 0.9f);
}

// The level is the largest magnitude on either side; one sample that is not finite,
// whatever its sign, leaves the level to decay. Blocks of lengths that are not a
// multiple of four or as long as the last, and peaks on their first and last frames.
TEST (TakeCapture, TheLevelIsTheLargestFiniteMagnitudeOnEitherSide)
{
    constexpr float largest = std::numeric_limits<float>::max();
    struct Sample { int channel, frame; float value; };
    struct Case
    {
        const char* label;
        int length;
        std::vector<Sample> samples; // on silence
        float level;                 // 0.5: the level of the block before, decayed
    };
    const std::vector<Case> cases = {
        { "silence", 64, {}, 0.5f },
        { "the last right frame", 37, { { 0, 3, 0.6f }, { 1, 36, -0.7f } }, 0.7f },
        { "the first left frame", 37, { { 0, 0, -0.9f }, { 1, 5, 0.6f } }, 0.9f },
        { "one frame", 1, { { 1, 0, 0.75f } }, 0.75f },
        { "below the level", 64, { { 0, 10, -0.25f } }, 0.5f },
        { "the largest number", 64, { { 0, 7, 0.6f }, { 1, 8, -largest } }, largest },
        { "just below infinity next to a larger frame", 63, { { 0, 60, largest }, { 1, 61, 0.9f } }, largest },
        { "infinity", 64, { { 0, 7, 0.9f }, { 1, 8, infinity } }, 0.5f },
        { "minus infinity", 64, { { 0, 7, 0.9f }, { 0, 9, -infinity } }, 0.5f },
        { "not a number", 64, { { 1, 63, notANumber }, { 0, 1, 0.9f } }, 0.5f },
        { "minus not a number", 64, { { 0, 2, -notANumber }, { 1, 1, 0.9f } }, 0.5f },
    };
    for (const auto& c : cases)
      for (const bool armed : { true, false })
    {
        SCOPED_TRACE (juce::String (c.label) + (armed ? ", armed" : ""));
        auto processor = vesk::test::makeProcessor();
        Host host (*processor, 48000.0, 64);
        host.buffer.clear();
        host.buffer.setSample (0, 0, 0.5f);
        processor->processBlock (host.buffer, host.midi);
        ASSERT_EQ (processor->inputLevel.load(), 0.5f);

        juce::AudioBuffer<float> block (2, c.length); // the decay follows the length
        block.clear();
        for (const auto& sample : c.samples)
            block.setSample (sample.channel, sample.frame, sample.value);
        processor->processBlock (block, host.midi);
        const float decayed = 0.5f * (float) std::exp2 (-c.length / 4800.0);
        EXPECT_EQ (processor->inputLevel.load(), c.level == 0.5f ? decayed : c.level);
    }
}

TEST (TakeCapture, TheLevelHalvesEveryTenthOfASecondWithoutNewPeaks)
{
    auto processor = vesk::test::makeProcessor();
    Host host (*processor, 48000.0, 480);
    host.buffer.clear();
    host.buffer.setSample (1, 100, -0.8f); // not armed: the meter runs all the same
    processor->processBlock (host.buffer, host.midi);
    EXPECT_FLOAT_EQ (processor->inputLevel.load(), 0.8f);

    vesk::test::silence (host, 10);
    EXPECT_NEAR (processor->inputLevel.load(), 0.4f, 1.0e-5f);
    vesk::test::silence (host, 10);
    EXPECT_NEAR (processor->inputLevel.load(), 0.2f, 1.0e-5f);

    fill (host.buffer, 0.1f); // quieter than the level: it keeps decaying
    processor->processBlock (host.buffer, host.midi);
    EXPECT_NEAR (processor->inputLevel.load(), 0.2f * std::exp2 (-0.1f), 1.0e-5f);
    EXPECT_EQ (processor->takeState.load(), 0);
}

// A block the capture buffer cannot hold is skipped whole: the take and the meter
// stay as they were.
TEST (TakeCapture, ABlockLargerThanTheCaptureBufferRecordsNothing)
{
    auto processor = vesk::test::makeProcessor();
    Host host (*processor, 48000.0, 512);
    ASSERT_EQ (processor->capture.getNumSamples(), 8192);
    processor->toggleRecIn (0);
    fill (host.buffer, 0.3f);
    processor->processBlock (host.buffer, host.midi);
    ASSERT_EQ (processor->takeWritten.load(), 512);

    juce::AudioBuffer<float> large (2, 8193);
    fill (large, 0.9f);
    processor->processBlock (large, host.midi);
    EXPECT_EQ (processor->takeWritten.load(), 512);
    EXPECT_FLOAT_EQ (processor->inputLevel.load(), 0.3f);
    EXPECT_EQ (processor->takeState.load(), 2);
}

// A new device drops whatever REC IN was doing.
TEST (TakeCapture, PreparingAgainDropsTheTake)
{
    const vesk::test::FreshMusicFolder music;
    for (const bool recording : { false, true })
    {
        SCOPED_TRACE (recording ? "recording" : "armed");
        auto processor = vesk::test::makeProcessor();
        Host host (*processor);
        processor->toggleRecIn (0);
        fill (host.buffer, recording ? 0.5f : 0.0f);
        processor->processBlock (host.buffer, host.midi);
        ASSERT_EQ (processor->takeState.load(), recording ? 2 : 1);

        processor->prepareToPlay (44100.0, 256);
        EXPECT_EQ (processor->takeState.load(), 0);
        EXPECT_EQ (processor->takeWritten.load(), 0);
        EXPECT_EQ (processor->takeBuffer.getNumSamples(), 44100 * 60);
        processor->landTake();
        EXPECT_TRUE (vesk::test::takeFiles().isEmpty());
    }
}

// Capturing, the meter and a whole take up to its end allocate nothing on the audio
// thread, with the side input on.
TEST (TakeCapture, NeverAllocates)
{
    auto processor = vesk::test::makeProcessor();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor->setBusesLayout (layout));
    processor->setRateAndBufferSizeDetails (8000.0, 512);
    processor->prepareToPlay (8000.0, 512);

    juce::AudioBuffer<float> buffer (4, 512);
    juce::MidiBuffer midi;
    long allocations = 0;
    int phase = 0;
    for (int block = 0; block < 1000; ++block)
    {
        if (block == 10)
            processor->toggleRecIn (0); // on the message thread, between blocks
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, block < 20 ? 0.0f : 0.3f * std::sin (0.05f * (float) (phase + i)) * (c % 2 == 0 ? 1.0f : -1.0f));
        phase += 512;
        const vesk::test::AllocationCounter counter;
        processor->processBlock (buffer, midi);
        allocations += counter.count();
    }
    EXPECT_EQ (processor->takeState.load(), 3); // the take ran to its end
    EXPECT_EQ (processor->takeWritten.load(), 480000);
    EXPECT_EQ (allocations, 0);
}

// The inputs' sum and its peak run in vector lanes, on the widest clone the processor
// runs: every clone leaves the same bits in the meter and the take, whatever the
// input holds (minus zero, denormals, the largest numbers, infinities, not a number)
// and at lengths that leave tails in every lane width, with one input and with two.
TEST (TakeCapture, EveryCloneLeavesTheSameLevelAndTake)
{
    using vesk::dsp::Clone;
    struct RestoreClone // whatever fails below, the clone before comes back
    {
        ~RestoreClone() { vesk::dsp::useClone (before); }
        const Clone before = vesk::dsp::activeClone();
    } const restore;
    constexpr float denormal = std::numeric_limits<float>::denorm_min() * 3.0f;
    const float specials[] = { -0.0f, denormal, -denormal, std::numeric_limits<float>::max(), infinity, -infinity, notANumber };
    struct Rendered
    {
        std::vector<std::uint32_t> bits; // each block's peak, then the take
    };
    // Noise at two levels in blocks of each length in turn, each block with one special
    // value put in: the finite ones in every block, the others in one block in nine.
    const auto render = [&] (Clone clone, bool side)
    {
        vesk::dsp::useClone (clone);
        auto processor = vesk::test::makeProcessor();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.inputBuses.add (side ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::disabled());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        EXPECT_TRUE (processor->setBusesLayout (layout));
        processor->setRateAndBufferSizeDetails (48000.0, 100);
        processor->prepareToPlay (48000.0, 100);

        Rendered rendered;
        juce::Random random (7);
        juce::MidiBuffer midi;
        int special = 0;
        for (int block = 0; block < 40; ++block)
        {
            if (block == 20)
                processor->toggleRecIn (0);
            const int length = std::array { 1, 3, 7, 15, 17, 33, 64, 100 }[(size_t) block % 8];
            juce::AudioBuffer<float> buffer (side ? 3 : 2, length);
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (c, i, (random.nextFloat() - 0.5f) * (block % 3 == 0 ? 1.0e-3f : 2.0f));
            const float value = specials[(size_t) special++ % std::size (specials)];
            if (block % 9 == 4 || std::isfinite (value))
                buffer.setSample (random.nextInt (buffer.getNumChannels()), random.nextInt (length), value);
            processor->inputLevel.store (0.0f); // the level is then this block's peak alone
            processor->processBlock (buffer, midi);
            rendered.bits.push_back (std::bit_cast<std::uint32_t> (processor->inputLevel.load()));
        }
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < processor->takeWritten.load(); ++i)
                rendered.bits.push_back (std::bit_cast<std::uint32_t> (processor->takeBuffer.getSample (c, i)));
        return rendered;
    };
    for (const bool side : { false, true })
    {
        SCOPED_TRACE (side ? "with a mono side input" : "the main input alone");
        const auto baseline = render (Clone::baseline, side);
        ASSERT_GT (baseline.bits.size(), 40u + 400u) << "the take hardly ran";
        for (const auto clone : { Clone::avx2, Clone::avx512 })
        {
            if (! vesk::dsp::processorRuns (clone))
                continue;
            SCOPED_TRACE ((int) clone);
            EXPECT_EQ (render (clone, side).bits, baseline.bits);
        }
    }
}
