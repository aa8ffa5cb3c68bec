/*
 * Sends MIDI messages through a fresh engine for each case and reads its voices directly, to check
 * which voice a note takes, when it starts and what releases or chokes it. Messages are handed
 * over with the block they belong to, and the voice fields are read once that block has returned.
 * Pad voices sit at the pad's own index, while notes played as keys go to a pool that begins at
 * voice 8. Pad notes count up from 36, so note 38 strikes voice 2.
 */
#include "tests/core/engine/EngineRig.h"

#include "core/factory/FactoryParts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vesk::tolvane;
using vesk::tolvane::testing::EngineRig;

namespace
{
    // Equal temperament from note 69 at 440 Hz: note 36 lies 33 semitones lower, so it gives 440 *
    // 2^(-33/12) = 65.406 Hz.
    float noteFrequency (int note) { return 440.0f * std::exp2 (((float) note - 69.0f) / 12.0f); }

    juce::MidiBuffer message (const juce::MidiMessage& m, int sample = 0)
    {
        juce::MidiBuffer midi;
        midi.addEvent (m, sample);
        return midi;
    }
} // namespace

TEST (Midi, NotesPlayPadsInKitModeAndTheSelectedPadAtItsPitchOtherwise)
{
    // The voice index and the pad it plays are checked apart because they differ for keys: note 44
    // takes voice 8 but sounds pad 2.
    struct Case { bool keysMode; int keysPad; int note; int voice; bool keys; int pad; };
    const Case cases[] = {
        { false, 2, 36, 0, false, 0 },
        { false, 2, 43, 7, false, 7 },  // note 43 plays pad 8
        { false, 2, 44, 8, true, 2 },   // off the pads: the selected pad as a KEYS voice
        { false, 5, 35, 8, true, 5 },
        { true, 2, 36, 8, true, 2 },    // KEYS: the selected pad at C2
        { true, 0, 43, 8, true, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << (c.keysMode ? "KEYS" : "KIT") << ", pad " << c.keysPad << ", note " << c.note);
        EngineRig rig;
        rig.engine->stagePart (c.keysPad, 0, makeIdeal (idealBar, 440.0f));
        rig.param (global::playMode) = c.keysMode ? 1.0f : 0.0f;
        rig.engine->keysPad = c.keysPad;
        rig.block (512, rig.noteOn (c.note, 0, 127, 10)); // any channel

        // Counting over all voices catches a note that starts a pad voice and a pool voice
        // together, which a look at the expected index alone would miss.
        int sounding = 0;
        for (const auto& voice : rig.engine->voices)
            sounding += voice.active ? 1 : 0;
        EXPECT_EQ (sounding, 1);

        const auto& voice = rig.engine->voices[c.voice];
        ASSERT_TRUE (voice.active);
        EXPECT_EQ (voice.keys, c.keys);
        EXPECT_EQ (voice.pad, c.pad);
        EXPECT_EQ (voice.note, c.note);
        EXPECT_TRUE (voice.held);
        EXPECT_EQ (voice.amp, 1.0f); // velocity 127 is 1
        if (c.keys)
        {
            // Body A sounds at the note, whatever the part's own pitch.
            EXPECT_NEAR (voice.noteHz, noteFrequency (c.note), 1e-3f);
            // The part staged at (keysPad, 0) is read back from live[2 * keysPad], as each pad has
            // two entries there.
            const Part& bar = rig.engine->live[2 * c.keysPad];
            EXPECT_NEAR (voice.bodyA.frequency[0], noteFrequency (c.note) * bar.ratio[0], 1e-2f);
        }
    }

    EXPECT_NEAR (noteFrequency (36), 65.406f, 1e-3f);
}

TEST (Midi, NoteOffsAndControllersRelease)
{
    struct Case { const char* what; juce::MidiMessage message; bool padReleased; bool keyReleased; };
    // Both notes start on channel 1 but some of the releases arrive on channels 3, 5 and 16, so
    // the channel must not matter.
    const Case cases[] = {
        { "note-off of the pad", juce::MidiMessage::noteOff (1, 38), true, false },
        { "note-on at velocity 0", juce::MidiMessage (0x90, 38, 0), true, false },
        { "note-off of the key", juce::MidiMessage::noteOff (3, 60), false, true },
        { "all notes off", juce::MidiMessage::allNotesOff (5), true, true },
        { "all sound off", juce::MidiMessage::allSoundOff (16), true, true },
        { "another controller", juce::MidiMessage::controllerEvent (1, 7, 0), false, false },
        { "a note that plays nothing", juce::MidiMessage::noteOff (1, 61), false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EngineRig rig;
        juce::MidiBuffer notes;
        notes.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 90), 0);
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0);
        rig.block (64, notes);
        rig.block (64, message (c.message));

        const auto& pad = rig.engine->voices[2];
        const auto& key = rig.engine->voices[Engine::firstPoolVoice];
        // A released voice still decays, so both must be active after these 64 samples; the flags
        // of an ended voice would prove nothing.
        ASSERT_TRUE (pad.active && key.active);
        EXPECT_EQ (pad.released, c.padReleased);
        EXPECT_EQ (pad.held, ! c.padReleased);
        EXPECT_EQ (key.released, c.keyReleased);
        EXPECT_EQ (key.held, ! c.keyReleased);
    }
}

TEST (Midi, ANoteSoundsFromItsSubBlockAndNothingPastTheBlockIsRead)
{
    // A note starts at the head of its 64-sample sub-block: offset 100 falls back to 64 and 511 to
    // 448, which gives ages of 448 and 64 at the end of the block.
    EngineRig rig;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 100);
    midi.addEvent (juce::MidiMessage::noteOn (1, 37, (juce::uint8) 100), 511);
    midi.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 100), 512); // beyond the block
    rig.block (512, midi);

    EXPECT_EQ (rig.engine->voices[0].age, 512 - 64);
    EXPECT_EQ (rig.engine->voices[1].age, 512 - 448);
    EXPECT_FALSE (rig.engine->voices[2].active);
}

TEST (Midi, ChangingKeysModeOrTheKeysPadChokesThePool)
{
    struct Case { const char* what; bool toKeys; int newPad; };
    const Case cases[] = { { "KIT to KEYS", true, 0 }, { "another pad selected", false, 3 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EngineRig rig;
        rig.dry();
        rig.param (0, slot::aDecay) = 4.0f;
        rig.engine->stagePart (0, 0, getFactoryParts()[(size_t) findFactoryPart ("GLASS BOWL")].part);

        // Notes 50 and 57 lie off the pads and take pool voices 8 and 9. Note 36 takes pad voice
        // 0, the control that the choke must leave alone.
        juce::MidiBuffer notes;
        notes.addEvent (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 100), 0);
        notes.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
        notes.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0); // pad 1 itself
        rig.block (512, notes);
        rig.render (4800);

        rig.param (global::playMode) = c.toKeys ? 1.0f : 0.0f;
        rig.engine->keysPad = c.newPad;
        rig.block (512);

        // Every pool voice rings 0.08 s at most: no mode's pole lies further out.
        const float longest = std::exp (-6.9078f / (0.08f * 48000.0f));
        // 6.9078 is ln 1000, so a pole of this radius, about 0.9982, falls by 60 dB in 0.08 *
        // 48000 = 3840 samples, and a smaller radius dies sooner. The factor 1.000001 leaves room
        // for float rounding.
        for (const int index : { 8, 9 })
        {
            const auto& voice = rig.engine->voices[index];
            ASSERT_TRUE (voice.active);
            EXPECT_TRUE (voice.choked);
            EXPECT_FALSE (voice.held);
            for (int i = 0; i < voice.bodyA.count; ++i)
                EXPECT_LE (std::hypot (voice.bodyA.poleRe[i], voice.bodyA.poleIm[i]), longest * 1.000001f) << i;
        }
        EXPECT_FALSE (rig.engine->voices[0].choked);

        // 24000 samples are more than six times the 3840 of the choke, time enough for the pool
        // voices to end.
        rig.render (24000);
        EXPECT_FALSE (rig.engine->voices[8].active);
        EXPECT_FALSE (rig.engine->voices[9].active);
        EXPECT_TRUE (rig.engine->voices[0].active); // the pad's own voice rings on
    }
}
