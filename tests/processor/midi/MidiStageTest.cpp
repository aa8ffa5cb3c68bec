// The MIDI stage as a host drives it: events through processBlock, after the channel
// filter, turned into parameter changes, actions and program requests.
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <set>

using namespace vesk::tolvane;
using vesk::test::ccLink;
using vesk::test::Host;
using vesk::test::noteLink;

namespace
{
    constexpr int level = padParam (0, slot::level); // 0..1, linear
    constexpr int wireOn = padParam (0, slot::wireOn);

    // Every test gets a fresh processor and a host that drives it at 48 kHz in blocks of 64
    // samples. The processor is declared first because the host is built from a reference to it,
    // and so it is also destroyed after the host.
    struct MidiStage : ::testing::Test
    {
        std::unique_ptr<VeskTolvaneProcessor> processor = vesk::test::makeProcessor();
        Host host { *processor, 48000.0, 64 };

        float normalised (int index) { return processor->params[(size_t) index]->getValue(); }

        void cc (int number, int value, int channel = 1) { host.play (juce::MidiMessage::controllerEvent (channel, number, value)); }
    };
} // namespace

TEST_F (MidiStage, AnAbsoluteControllerCoversItsLinksRange)
{
    struct Case { bool invert; int value; float expected; };
    // The controller value is scaled onto the link's range: 127 gives 0.2 + 0.6 * 1 = 0.8 and 0
    // gives 0.2. Inverting swaps the ends without leaving the range.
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
    // A block with no events is enough, as each block takes its own snapshot of the parameters.
    // Level is linear from 0 to 1, so its normalised and real values can be compared directly.
    host.run (1);
    EXPECT_FLOAT_EQ (processor->values[(size_t) level], 0.0f);
}

// Until the listeners are told, the block renders a moved parameter as the parameter
// holds it: the last move, or whatever set it since; once told, as the tree holds it.
// A move back to the value MIDI set before the knob was turned is a move again.
TEST_F (MidiStage, AMovedValueIsRenderedAsItsParameterHoldsItUntilTheListenersAreTold)
{
    // Finds a parameter by its properties, so the test does not depend on fixed indices. The -1
    // for no match is caught by the ASSERT_GE in the loop.
    const auto first = [] (auto&& wanted)
    {
        for (int i = 0; i < numParams; ++i)
            if (wanted (getParamSpec (i)))
                return i;
        return -1;
    };
    struct Target { const char* label; int index; };
    // One parameter for each way of converting a normalised value: straight, skewed, and rounded
    // to steps. The stepped ones need more than two values, or most moves would land on the same
    // one.
    const Target targets[] = {
        { "linear", level },
        { "skewed", first ([] (const ParamSpec& s) { return s.kind == ParamSpec::realKind && skewOf (s) != 1.0; }) },
        { "integer", first ([] (const ParamSpec& s) { return s.kind == ParamSpec::integerKind && s.max - s.min >= 2.0f; }) },
        { "choice", first ([] (const ParamSpec& s) { return s.kind == ParamSpec::choiceKind && s.choices.size() > 2; }) },
    };
    for (const auto& target : targets)
    {
        SCOPED_TRACE (target.label);
        ASSERT_GE (target.index, 0);
        auto* parameter = processor->params[(size_t) target.index];
        const auto rendered = [&] { host.run (1); return processor->values[(size_t) target.index]; };
        const auto held = [&] { return parameter->convertFrom0to1 (parameter->getValue()); };

        vesk::test::setLinks (*processor, { ccLink (1, 7, target.index) });
        // Controller values run from 0 to 127, so negative numbers can stand for the other two
        // kinds of step.
        constexpr int byHand = -1, tell = -2;
        std::set<float> seen;
        // The second 30 repeats the first with nothing in between, while the last 30 follows a
        // turn by hand to 0.25 and so has to move the parameter again, to 30 / 127 = 0.236.
        for (const int step : { 0, 127, 90, byHand, 30, 30, tell, byHand, 30, tell })
        {
            // A turn by hand tells the parameter's listeners at once, while a move by MIDI leaves
            // that to midiMoves.tell().
            if (step >= 0)
                cc (7, step);
            else if (step == byHand)
                parameter->setValueNotifyingHost (0.25f);
            else
                processor->midiMoves.tell();
            const float now = rendered();
            EXPECT_EQ (now, held()) << step;
            seen.insert (now);
        }
        // Without this a parameter that never moved would pass, as the rendered and held values
        // would agree at every step.
        EXPECT_GE (seen.size(), 4u) << "the steps hardly move the parameter";
        processor->midiMoves.tell();
        EXPECT_EQ (rendered(), vesk::test::realValue (*processor, target.index));
        EXPECT_EQ (rendered(), held());
    }
}

TEST_F (MidiStage, PickupWaitsUntilTheControlMeetsTheValue)
{
    vesk::test::setReal (*processor, level, 0.5f);
    // The last argument turns pickup on. Without it the first message would make the level jump
    // from 0.5 to 0.102.
    vesk::test::setLinks (*processor, { ccLink (1, 7, level, 0.0f, 1.0f, false, true) });
    cc (7, 13); // 0.102: far off
    EXPECT_FLOAT_EQ (normalised (level), 0.5f);
    cc (7, 66); // 0.520: within reach
    // Once picked up, the parameter takes the control's own position, 0.520, and not the 0.5 it
    // was waiting at.
    EXPECT_NEAR (normalised (level), 66.0f / 127.0f, 1.0e-4f);
}

TEST_F (MidiStage, ASwitchTogglesOnEachUpwardCrossing)
{
    vesk::test::setLinks (*processor, { ccLink (1, 20, wireOn) });
    // Only a rise from low to high toggles. The first 127 switches on, the repeated 127 and the
    // fall to 0 change nothing, and the next 127 switches off.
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
    vesk::test::setLinks (*processor, { noteLink (1, 36, target::recIn) });
    // Added by hand at the first sample so that the peak is measured over all four blocks, 256
    // samples, giving the sound time to rise.
    host.midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 110), 0);
    const auto check = host.run (4);
    // The action is posted as an offset from firstAction and is carried out later by runMidi. No
    // messages are pumped here, so it is still waiting.
    EXPECT_EQ (processor->midiMap->postedAction.load(), target::recIn - target::firstAction);
    EXPECT_GT (check.peak, 1.0e-3f);
}

TEST_F (MidiStage, ProgramChangesPassOnlyWhenAllowed)
{
    struct Case { int listen; bool programs; int channel; int posted; };
    // Listening to 0 accepts every channel, so channel 5 passes; listening to 3 drops channel 2.
    // In the last case the channel is fine but program changes are switched off.
    const Case cases[] = { { 0, true, 5, 9 }, { 3, true, 3, 9 }, { 3, true, 2, -1 }, { 0, false, 1, -1 } };
    for (const auto& c : cases)
    {
        // A post stays until something takes it, so it is cleared or a case that should post
        // nothing would see the 9 from the case before.
        processor->midiMap->postedProgram = -1;
        processor->listenChannel = c.listen;
        processor->programChange = c.programs;
        host.play (juce::MidiMessage::programChange (c.channel, 9));
        EXPECT_EQ (processor->midiMap->postedProgram.load(), c.posted) << c.listen << " " << c.programs << " " << c.channel;
    }
}

TEST_F (MidiStage, ANewSetOfValuesMakesPickupLinksWaitAgain)
{
    const int before = processor->midiMap->version.load();
    // The values are the ones already in place, so the version goes up because of the call itself
    // and not because something differs.
    processor->setValues (vesk::test::realValues (*processor), "SAME");
    EXPECT_EQ (processor->midiMap->version.load(), before + 1);
}

TEST_F (MidiStage, RelativeFourteenBitAndNrpnLinksMoveAsTheirModesSay)
{
    using vesk::LinkFlags;
    const auto withMode = [] (vesk::MidiMap::Link link, int mode) { link.mode = mode; return link; };
    const float step = 1.0f / 128.0f;

    struct Case { int mode; int value; float delta; };
    // The same byte means different things in each mode. Two's complement reads 127 as -1; offset
    // counts from 64, so 65 is +1 and 63 is -1; sign bit takes 64 as the minus sign, so 65 is -1.
    const Case relative[] = {
        { LinkFlags::relativeTwos, 1, step }, { LinkFlags::relativeTwos, 127, -step },
        { LinkFlags::relativeOffset, 65, step }, { LinkFlags::relativeOffset, 63, -step },
        { LinkFlags::relativeSignBit, 1, step }, { LinkFlags::relativeSignBit, 65, -step },
    };
    for (const auto& c : relative)
    {
        // Each case starts again from 0.5, so the steps do not add up.
        vesk::test::setReal (*processor, level, 0.5f);
        vesk::test::setLinks (*processor, { withMode (ccLink (1, 7, level), c.mode) });
        cc (7, c.value);
        EXPECT_NEAR (normalised (level), 0.5f + c.delta, 1.0e-5f) << c.mode << " " << c.value;
    }

    // Never past the link's range.
    vesk::test::setReal (*processor, level, 0.0f);
    vesk::test::setLinks (*processor, { withMode (ccLink (1, 7, level), LinkFlags::relativeTwos) });
    cc (7, 127);
    EXPECT_EQ (normalised (level), 0.0f);

    // 14-bit: the coarse value alone, then the fine half on controller 39.
    vesk::test::setLinks (*processor, { withMode (ccLink (1, 7, level), LinkFlags::fine14Bit) });
    cc (7, 64);
    // The coarse value fills the upper seven bits: 64 * 128 = 8192, out of a full scale of 16383.
    EXPECT_NEAR (normalised (level), 8192.0f / 16383.0f, 1.0e-5f);
    cc (39, 127);
    // The fine half adds to the coarse value kept from before, 8192 + 127 = 8319. Controller 39 is
    // 7 + 32, the standard partner of controller 7, and needs no link of its own.
    EXPECT_NEAR (normalised (level), 8319.0f / 16383.0f, 1.0e-5f);

    // NRPN 130 (CC 99 = 1, CC 98 = 2), Data Entry 64.
    auto nrpn = ccLink (1, 130, level);
    nrpn.source = vesk::MidiMap::Source::nrpn;
    vesk::test::setLinks (*processor, { nrpn });
    // The order matters: 99 and 98 select the parameter, 1 * 128 + 2 = 130, and only then does
    // Data Entry on 6 have something to set.
    for (const auto& [number, value] : { std::pair { 99, 1 }, { 98, 2 }, { 6, 64 } })
        cc (number, value);
    EXPECT_NEAR (normalised (level), 8192.0f / 16383.0f, 1.0e-5f);
}

TEST_F (MidiStage, WithNoNrpnLinkDataEntryIsAPlainController)
{
    vesk::test::setLinks (*processor, { ccLink (1, 6, level) });
    cc (6, 127);
    // Exactly 1.0 shows a plain seven-bit reading, 127 / 127. Taken as the coarse half of a 14-bit
    // value it would be 16256 / 16383, about 0.992.
    EXPECT_EQ (normalised (level), 1.0f);
}

TEST_F (MidiStage, ALearnCompletesOnTheFirstControlThatCanDriveItsTarget)
{
    auto& map = *processor->midiMap;

    // A continuous target: a key is counted, not learned; a controller completes it.
    map.learnTarget = level;
    host.play (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100));
    EXPECT_EQ (map.keysSeen.load(), 1);
    EXPECT_EQ (map.learnTarget.load(), level);
    cc (11, 20);
    EXPECT_EQ (map.learnTarget.load(), -1);
    // The index is stored plus one, so even a control with index 0 reads as something other than
    // 0.
    EXPECT_EQ (map.learned.load(), vesk::MidiMap::controlIndex (1, 11) + 1);
    ASSERT_EQ (map.getLinks().size(), 1u);
    EXPECT_EQ (map.getLinks()[0].target, level);

    // A switch: the note that completes the learn does not also toggle it.
    map.learnTarget = wireOn;
    host.play (juce::MidiMessage::noteOn (1, 41, (juce::uint8) 100));
    EXPECT_EQ (map.learnTarget.load(), -1);
    EXPECT_EQ (normalised (wireOn), 0.0f);
    // No note-off is sent between the two presses; the second note-on toggles the switch all the
    // same.
    host.play (juce::MidiMessage::noteOn (1, 41, (juce::uint8) 100));
    EXPECT_EQ (normalised (wireOn), 1.0f);
}
