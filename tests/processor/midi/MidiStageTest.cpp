// The MIDI stage as a host drives it: events through processBlock, after the channel
// filter, turned into parameter changes, actions and program requests.
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

using namespace vesk::tolvane;
using vesk::test::ccLink;
using vesk::test::Host;
using vesk::test::noteLink;

namespace
{
    constexpr int level = padParam (0, slot::level); // 0..1, linear
    constexpr int wireOn = padParam (0, slot::wireOn);

    struct MidiStage : ::testing::Test
    {
        std::unique_ptr<VeskTolvaneProcessor> processor = vesk::test::makeProcessor();
        Host host { *processor, 48000.0, 64 };

        float normalised (int index) { return processor->params[(size_t) index]->getValue(); }

        void send (const juce::MidiMessage& message)
        {
            host.midi.addEvent (message, 0);
            host.run (1);
        }
        void cc (int number, int value, int channel = 1) { send (juce::MidiMessage::controllerEvent (channel, number, value)); }
    };
} // namespace

TEST_F (MidiStage, AnAbsoluteControllerCoversItsLinksRange)
{
    struct Case { bool invert; int value; float expected; };
    const Case cases[] = { { false, 127, 0.8f }, { false, 0, 0.2f }, { true, 127, 0.2f }, { true, 0, 0.8f } };
    for (const auto& c : cases)
    {
        vesk::test::setLinks (*processor, { ccLink (1, 7, level, 0.2f, 0.8f, c.invert) });
        cc (7, c.value);
        EXPECT_NEAR (normalised (level), c.expected, 1.0e-3f) << c.invert << " " << c.value;
    }
}

TEST_F (MidiStage, AChangeReachesTheEnginesFromTheNextBlock)
{
    vesk::test::setLinks (*processor, { ccLink (1, 7, level) });
    cc (7, 0);
    EXPECT_FLOAT_EQ (normalised (level), 0.0f);
    EXPECT_FLOAT_EQ (processor->values[(size_t) level], 0.75f); // this block's snapshot came first
    host.run (1);
    EXPECT_FLOAT_EQ (processor->values[(size_t) level], 0.0f);
}

TEST_F (MidiStage, PickupWaitsUntilTheControlMeetsTheValue)
{
    vesk::test::setReal (*processor, level, 0.5f);
    vesk::test::setLinks (*processor, { ccLink (1, 7, level, 0.0f, 1.0f, false, true) });
    cc (7, 13); // 0.102: far off
    EXPECT_FLOAT_EQ (normalised (level), 0.5f);
    cc (7, 66); // 0.520: within reach
    EXPECT_NEAR (normalised (level), 66.0f / 127.0f, 1.0e-4f);
}

TEST_F (MidiStage, ASwitchTogglesOnEachUpwardCrossing)
{
    vesk::test::setLinks (*processor, { ccLink (1, 20, wireOn) });
    const std::pair<int, float> steps[] = { { 0, 0.0f }, { 127, 1.0f }, { 127, 1.0f }, { 0, 1.0f }, { 127, 0.0f } };
    for (const auto& [value, expected] : steps)
    {
        cc (20, value);
        EXPECT_EQ (normalised (wireOn), expected) << value;
    }
}

TEST_F (MidiStage, ALinkedNotePostsItsActionAndStillPlays)
{
    processor->loadFactoryPreset (1);
    vesk::test::setLinks (*processor, { noteLink (1, 36, vesk::MidiMap::firstAction + 6) });
    host.midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 110), 0);
    const auto check = host.run (4);
    EXPECT_EQ (processor->midiMap->postedAction.load(), 6);
    EXPECT_GT (check.peak, 1.0e-3f);
}

TEST_F (MidiStage, ProgramChangesPassOnlyWhenAllowed)
{
    struct Case { int listen; bool programs; int channel; int posted; };
    const Case cases[] = { { 0, true, 5, 9 }, { 3, true, 3, 9 }, { 3, true, 2, -1 }, { 0, false, 1, -1 } };
    for (const auto& c : cases)
    {
        processor->midiMap->postedProgram = -1;
        processor->listenChannel = c.listen;
        processor->programChange = c.programs;
        send (juce::MidiMessage::programChange (c.channel, 9));
        EXPECT_EQ (processor->midiMap->postedProgram.load(), c.posted) << c.listen << " " << c.programs << " " << c.channel;
    }
}

TEST_F (MidiStage, ANewSetOfValuesMakesPickupLinksWaitAgain)
{
    const int before = processor->midiMap->version.load();
    VeskTolvaneProcessor::Values values;
    for (int i = 0; i < numParams; ++i)
        values[(size_t) i] = vesk::test::realValue (*processor, i);
    processor->setValues (values, "SAME");
    EXPECT_EQ (processor->midiMap->version.load(), before + 1);
}
