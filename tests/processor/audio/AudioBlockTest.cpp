/*
 * Checks how the processor turns each block's MIDI, transport and parameters into sound, and what
 * it tells a host about buses and programs. A test makes its own headless processor; Host prepares
 * it and pushes blocks through processBlock, while BlockCheck gathers the peak and looks for bad
 * samples. MIDI queued in the host is consumed by the next block, so one queued note is heard over
 * all the blocks of a run. Hosted and standalone processors take their clock from different
 * places, which is why some tests build the standalone kind. Engine state is read directly between
 * blocks.
 */
#include "tests/processor/ProcessorRig.h"
#include "processor/audio/MidiFilter.h"
#include "core/factory/FactoryPresets.h"

#include <gtest/gtest.h>

using namespace vesk::tolvane;
using vesk::test::FakePlayHead;
using vesk::test::Host;
using vesk::test::makeProcessor;

namespace
{
    // A factory kit, used wherever notes from 36 up have to strike pads.
    constexpr int kitProgram = 1;

    // Joins the raw bytes of all messages in order and leaves out their sample positions, so two
    // buffers compare equal when they hold the same messages in the same order.
    std::vector<juce::uint8> bytesOf (const juce::MidiBuffer& midi)
    {
        std::vector<juce::uint8> bytes;
        for (const auto event : midi)
            bytes.insert (bytes.end(), event.data, event.data + event.numBytes);
        return bytes;
    }
} // namespace

// Channel 0 listens to all channels. The clock message has no channel and passes in every case,
// even for channel 16, where nothing else matches. Program changes must match the channel and also
// be allowed.
TEST (MidiFilter, KeepsTheListenedChannelSystemMessagesAndProgramChangesWhenAllowed)
{
    const auto noteOn = [] (int channel) { return juce::MidiMessage::noteOn (channel, 60, (juce::uint8) 100); };
    juce::MidiBuffer source;
    source.addEvent (noteOn (2), 0);
    source.addEvent (noteOn (3), 1);
    source.addEvent (juce::MidiMessage::midiClock(), 2);
    source.addEvent (juce::MidiMessage::programChange (3, 5), 3);
    source.addEvent (juce::MidiMessage::programChange (1, 6), 4);

    struct Case { int channel; bool programs; std::vector<juce::MidiMessage> kept; };
    const Case cases[] = {
        { 0, true, { noteOn (2), noteOn (3), juce::MidiMessage::midiClock(), juce::MidiMessage::programChange (3, 5), juce::MidiMessage::programChange (1, 6) } },
        { 3, true, { noteOn (3), juce::MidiMessage::midiClock(), juce::MidiMessage::programChange (3, 5) } },
        { 3, false, { noteOn (3), juce::MidiMessage::midiClock() } },
        { 0, false, { noteOn (2), noteOn (3), juce::MidiMessage::midiClock() } },
        { 16, true, { juce::MidiMessage::midiClock() } },
    };
    for (const auto& c : cases)
    {
        // filterMidi changes the buffer it is given, so each case starts from a fresh copy of the
        // source.
        juce::MidiBuffer midi (source), scratch;
        filterMidi (midi, scratch, c.channel, c.programs);
        juce::MidiBuffer expected;
        // All at position 0: messages at the same position keep the order they were added in, and
        // the comparison ignores positions.
        for (const auto& m : c.kept)
            expected.addEvent (m, 0);
        EXPECT_EQ (bytesOf (midi), bytesOf (expected)) << c.channel << " " << c.programs;
    }

    // With nothing to filter the buffer is not touched at all.
    juce::MidiBuffer midi (source), scratch;
    // Comparing the storage address shows more than comparing the contents: a buffer that had been
    // rebuilt or swapped with scratch would hold the same bytes at another address.
    const auto* data = midi.data.begin();
    filterMidi (midi, scratch, 0, true);
    EXPECT_EQ (midi.data.begin(), data);
}

// Uses a new processor for each pad, so no pad is still ringing from the previous round and the
// level check can demand that the struck pad alone is above zero.
TEST (AudioBlock, NotesThirtySixToFortyThreePlayPadsOneToEight)
{
    for (int pad = 0; pad < numPads; ++pad)
    {
        auto processor = makeProcessor();
        processor->loadFactoryPreset (kitProgram);
        Host host (*processor);
        host.midi.addEvent (juce::MidiMessage::noteOn (1, 36 + pad, (juce::uint8) 110), 0);
        // Eight blocks of 512 are about 85 ms at 48 kHz, enough for the hit to be heard and its
        // level to show.
        const auto check = host.run (8);
        EXPECT_TRUE (check.clean);
        EXPECT_GT (check.peak, 1.0e-3f) << pad;
        for (int other = 0; other < numPads; ++other)
            EXPECT_EQ (processor->engineA.view.padLevel[other] > 0.0f, other == pad) << pad << " " << other;
    }
}

// Listening to 3 drops a note on 2 and plays one on 3; listening to 0 plays a note on any channel,
// here 9.
TEST (AudioBlock, TheListenChannelKeepsOtherChannelsFromTheEngines)
{
    struct Case { int listen; int channel; bool sounds; };
    const Case cases[] = { { 3, 2, false }, { 3, 3, true }, { 0, 9, true } };
    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        processor->loadFactoryPreset (kitProgram);
        processor->listenChannel = c.listen;
        Host host (*processor);
        host.midi.addEvent (juce::MidiMessage::noteOn (c.channel, 36, (juce::uint8) 110), 0);
        EXPECT_EQ (host.run (4).peak > 1.0e-3f, c.sounds) << c.listen << " " << c.channel;
    }
}

TEST (AudioBlock, InputNeverReachesTheOutputAndNoMidiLeaves)
{
    auto processor = makeProcessor();
    Host host (*processor, 48000.0, 256);
    for (int b = 0; b < 8; ++b)
    {
        // processBlock writes its output over its input, so the buffer is filled again before
        // every block.
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (host.buffer.getWritePointer (c), 0.5f, 256);
        // A controller and a note-off start no sound, so the output must be exactly zero and any
        // trace of the 0.5 input would show.
        host.midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 3);
        host.midi.addEvent (juce::MidiMessage::noteOff (1, 36), 5);
        processor->processBlock (host.buffer, host.midi);
        EXPECT_EQ (host.buffer.getMagnitude (0, 256), 0.0f);
        // The host reads the same buffer back as the plugin's MIDI output, so it has to be left
        // empty.
        EXPECT_TRUE (host.midi.isEmpty());
    }
}

TEST (AudioBlock, EveryFactoryPresetSounds)
{
    const int numPresets = (int) getFactoryPresets().size();
    ASSERT_EQ (numPresets, 39);
    for (int program = 0; program < numPresets; ++program)
    {
        // INIT and the kits play their patterns on the standalone clock; the builds are
        // played as KEYS from note 60.
        auto processor = makeProcessor (true);
        processor->loadFactoryPreset (program);
        // Loading a preset makes exactly one undo step, however many parameters it changes.
        EXPECT_EQ (processor->undoManager.getUndoDescriptions().size(), 1) << program;
        Host host (*processor);
        // Programs 0 to 10 play their own pattern once the clock runs; 11 to 38 need a note to
        // sound.
        if (program <= 10)
            processor->engineA.running = true;
        else
            host.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        // 120 blocks of 512 are 1.28 seconds at 48 kHz, which leaves time for a pattern to reach
        // its hits and for slow sounds to rise.
        const auto check = host.run (120);
        EXPECT_TRUE (check.clean) << program;
        EXPECT_GT (check.peak, 1.0e-3f) << getFactoryPresets()[(size_t) program].name;
        EXPECT_LE (check.peak, 1.0f) << program;
    }
}

// Pattern and played note run together at 18 combinations of rate and block size, from a single
// sample per block to sizes that do not divide evenly into the half second.
TEST (AudioBlock, StaysCleanAtEveryRateAndBlockSize)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int blockSize : { 1, 32, 64, 250, 512, 1024 })
        {
            auto processor = makeProcessor (true);
            processor->loadFactoryPreset (kitProgram);
            processor->engineA.running = true;
            Host host (*processor, rate, blockSize);
            host.midi.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 127), 0);
            // The cast applies before the division, so this is whole blocks within half a second:
            // 24000 / 250 = 96, and 22050 / 1024 = 21, dropping the remainder.
            const auto check = host.run ((int) (0.5 * rate) / blockSize);
            EXPECT_TRUE (check.clean) << rate << " " << blockSize;
            EXPECT_GT (check.peak, 1.0e-3f) << rate << " " << blockSize;
        }
}

// Calls processBlock directly, because Host's blocks match the size it prepared.
TEST (AudioBlock, ABlockLongerThanPreparedStillRendersEngineA)
{
    auto processor = makeProcessor();
    processor->loadFactoryPreset (kitProgram);
    processor->prepareToPlay (48000.0, 256);
    // Preparing for 256 still gives 8192 samples here. The block of 20000 must be longer than this
    // as well, or the test would not reach the case it is about.
    ASSERT_EQ (processor->capture.getNumSamples(), 8192);

    juce::AudioBuffer<float> buffer (2, 20000);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 120), 0);
    processor->processBlock (buffer, midi);
    vesk::test::BlockCheck check;
    check.add (buffer);
    EXPECT_TRUE (check.clean);
    EXPECT_GT (check.peak, 1.0e-3f);
    // Looks at the last 1000 samples, so a render that stopped at 256 or at 8192 would fail even
    // though its peak was loud enough.
    EXPECT_GT (buffer.getMagnitude (19000, 1000), 0.0f); // to the end of the block
}

// The position counts quarter notes, and four steps of 1/16 fit in each, so 2.0 is step 8. A step
// of -1 means the pattern is not running.
TEST (AudioBlock, AHostDrivesThePatternClockButTheStandaloneKeepsItsOwn)
{
    FakePlayHead head;
    head.info.setBpm (120.0);
    head.info.setPpqPosition (2.0); // step 8 at 1/16
    head.info.setIsPlaying (true);

    auto hosted = makeProcessor();
    hosted->setPlayHead (&head);
    Host hostedHost (*hosted);
    hostedHost.run (1);
    EXPECT_EQ (hosted->engineA.currentStep, 8);

    head.info.setIsPlaying (false);
    hostedHost.run (1);
    EXPECT_EQ (hosted->engineA.currentStep, -1);

    // The standalone ignores what a play head says and runs on its own PLAY.
    head.info.setIsPlaying (true);
    auto standalone = makeProcessor (true);
    standalone->setPlayHead (&head);
    Host standaloneHost (*standalone);
    standaloneHost.run (1);
    EXPECT_EQ (standalone->engineA.currentStep, -1);
    standalone->engineA.running = true;
    standaloneHost.run (1);
    // Starts from its own beginning at step 0, not at step 8 where the play head stands.
    EXPECT_EQ (standalone->engineA.currentStep, 0);
    // The processors keep a plain pointer to the play head and do not own it, so it is taken back
    // before the test ends.
    hosted->setPlayHead (nullptr);
    standalone->setPlayHead (nullptr);
}

// Each block hands the pad's engine a tempo, a position and whether the transport runs. The checks
// read them after a block, as the drive would.
TEST (AudioBlock, ThePadDriveFollowsTheBlocksClock)
{
    FakePlayHead head;
    head.info.setBpm (90.0);
    head.info.setPpqPosition (4.5);
    head.info.setIsPlaying (true);

    auto hosted = makeProcessor();
    hosted->setPlayHead (&head);
    Host hostedHost (*hosted, 48000.0, 64);
    hostedHost.run (1);
    EXPECT_EQ (hosted->padEngine->bpm.load(), 90.0);
    EXPECT_EQ (hosted->padEngine->ppq.load(), 4.5);
    EXPECT_TRUE (hosted->padEngine->playing.load());

    head.present = false; // a host that gives no position: its tempo counts as 120
    // The values from the block before, 90 and 4.5, must not linger once the host stops giving a
    // position.
    hostedHost.run (1);
    EXPECT_EQ (hosted->padEngine->bpm.load(), 120.0);
    EXPECT_EQ (hosted->padEngine->ppq.load(), 0.0);
    EXPECT_FALSE (hosted->padEngine->playing.load());
    hosted->setPlayHead (nullptr);

    // The standalone: its own TEMPO and engine A's pattern clock, whatever a play head says.
    head.present = true;
    auto standalone = makeProcessor (true);
    standalone->setPlayHead (&head);
    vesk::test::setReal (*standalone, global::tempo, 130.0f);
    standalone->engineA.running = true;
    Host standaloneHost (*standalone, 48000.0, 64);
    // Ten blocks of 64 are about 13 ms, enough to move the clock off zero.
    standaloneHost.run (10);
    // Compared as floats within rounding, because the tempo passed through the parameter's 0 to 1
    // range and back.
    EXPECT_FLOAT_EQ ((float) standalone->padEngine->bpm.load(), 130.0f);
    EXPECT_GT (standalone->padEngine->ppq.load(), 0.0);
    EXPECT_EQ (standalone->padEngine->ppq.load(), standalone->engineA.clockPosition);
    EXPECT_TRUE (standalone->padEngine->playing.load());
    standalone->setPlayHead (nullptr);
}

// A strike is queued in engine B as well. The next block empties both queues even though B makes
// no sound; a hit left behind would go off whenever B was next heard.
TEST (AudioBlock, HitsStruckWhileEngineBIsSilentAreNeverPlayedLater)
{
    auto processor = makeProcessor();
    Host host (*processor);
    processor->strike (2, 0.8f);
    EXPECT_EQ (processor->engineB.hitCount, 1);
    host.run (1);
    EXPECT_EQ (processor->engineB.hitCount, 0);
    EXPECT_EQ (processor->engineA.hitCount, 0);
}

// With the three knobs set to different values, a mix-up between the position and the puck's two
// coordinates would show.
TEST (AudioBlock, TheViewsFollowTheKnobsWhileVaivenIsOff)
{
    auto processor = makeProcessor();
    vesk::test::setReal (*processor, global::vaivenPos, 0.4f);
    vesk::test::setReal (*processor, global::vaivenPadX, 0.25f);
    vesk::test::setReal (*processor, global::vaivenPadY, 0.75f);
    Host host (*processor, 48000.0, 64);
    host.run (1);
    EXPECT_FLOAT_EQ (processor->ferry.vaivenPosition.load(), 0.4f);
    EXPECT_FLOAT_EQ (processor->ferry.vaivenPuck[0].load(), 0.25f);
    EXPECT_FLOAT_EQ (processor->ferry.vaivenPuck[1].load(), 0.75f);
}

TEST (Layouts, MainBusesMonoOrStereoAndTheSideInputOffMonoOrStereo)
{
    auto processor = makeProcessor();
    using Set = juce::AudioChannelSet;
    // Builds a layout with the main bus first and the side input second; an empty list means that
    // there are no buses on that side.
    const auto layout = [] (std::vector<Set> ins, std::vector<Set> outs)
    {
        juce::AudioProcessor::BusesLayout l;
        for (auto& s : ins) l.inputBuses.add (s);
        for (auto& s : outs) l.outputBuses.add (s);
        return l;
    };
    struct Case { juce::AudioProcessor::BusesLayout layout; bool accepted; };
    // Inputs may be missing or disabled, but the main output has to exist and be mono or stereo.
    // Any bus wider than stereo is refused, on the side input too.
    const Case cases[] = {
        { layout ({ Set::stereo(), Set::disabled() }, { Set::stereo() }), true },
        { layout ({ Set::disabled(), Set::mono() }, { Set::stereo() }), true },
        { layout ({ Set::mono(), Set::stereo() }, { Set::mono() }), true },
        { layout ({}, { Set::stereo() }), true },
        { layout ({ Set::stereo() }, { Set::createLCR() }), false },
        { layout ({ Set::stereo(), Set::quadraphonic() }, { Set::stereo() }), false },
        { layout ({ Set::quadraphonic() }, { Set::stereo() }), false },
        { layout ({ Set::stereo() }, {}), false },
        { layout ({ Set::stereo() }, { Set::disabled() }), false },
    };
    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_EQ (processor->isBusesLayoutSupported (cases[i].layout), cases[i].accepted) << i;
}

TEST (Programs, AreTheFactoryPresets)
{
    auto processor = makeProcessor();
    const auto& presets = getFactoryPresets();
    EXPECT_EQ (processor->getNumPrograms(), (int) presets.size());
    EXPECT_EQ (processor->getProgramName (0), "INIT");
    EXPECT_EQ (processor->getProgramName (5), presets[5].name);
    // An index outside the list, just below or just past the end, gives an empty name and reads no
    // preset.
    EXPECT_EQ (processor->getProgramName (-1), "");
    EXPECT_EQ (processor->getProgramName ((int) presets.size()), "");
    EXPECT_EQ (processor->getName(), "VESK BRASK");
    EXPECT_EQ (processor->getTailLengthSeconds(), 6.0);
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi() || processor->isMidiEffect());

    processor->setCurrentProgram (7);
    EXPECT_EQ (processor->getCurrentProgram(), 7);
    EXPECT_EQ (processor->held.presetName, presets[7].name);
}

TEST (Programs, AHostSendingBackTheCurrentProgramChangesNothing)
{
    // After a kit (factory -1, program kept) or a user preset (program 0, factory -1), the
    // program a host was told is current must not reload a factory preset over the sound.
    struct Case { int program; int factory; };
    for (const auto c : { Case { 3, 3 }, Case { 3, -1 }, Case { 0, -1 } })
    {
        auto processor = makeProcessor();
        processor->loadFactoryPreset (3);
        // Loading leaves an undo step of its own. With the history cleared, a step found later can
        // only come from the program being set again.
        processor->undoManager.clearUndoHistory();
        processor->held.program = c.program;
        processor->held.factory = c.factory;
        // A name no preset would write: if a preset were reloaded, it would be replaced.
        processor->held.presetName = "MINE";

        processor->setCurrentProgram (processor->getCurrentProgram());
        EXPECT_FALSE (processor->undoManager.canUndo()) << c.program << " " << c.factory;
        EXPECT_EQ (processor->held.presetName, "MINE");
    }
}

// Controllers have to work even when the host passes no audio channels, so the MIDI is handled
// before or apart from any rendering.
TEST (AudioBlock, AHostBufferWithoutChannelsRendersNothingAndStillTakesTheMidi)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 64);
    // Links controller 7 on channel 1 to the first pad's level over the full range, so a
    // controller value of 0 must arrive as a parameter value of exactly 0.
    vesk::test::setLinks (*processor, { vesk::test::ccLink (1, 7, padParam (0, slot::level)) });
    juce::AudioBuffer<float> none (0, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 0), 0);
    processor->processBlock (none, midi);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (processor->params[(size_t) padParam (0, slot::level)]->getValue(), 0.0f);
}
