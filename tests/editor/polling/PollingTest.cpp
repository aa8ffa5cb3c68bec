// The 33 ms poll, one tick at a time: the lamps and texts of the keys, the A MODES label,
// the KIT and SEQ refresh with the preset tooltip, the pad binding and the drawer's mark;
// and selecting a pad.
#include "core/factory/FactoryParts.h"
#include "editor/polling/KeyTexts.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/Presses.h"
#include "tests/editor/support/StandInDocks.h"

#include <gtest/gtest.h>


namespace
{

using namespace vesk::tolvane;
using vesk::test::controlOf;
using vesk::test::EditorRig;
using vesk::test::plainVaivenDock;
using vesk::test::plainWxyzPanel;
using vesk::test::setReal;

// The tip the key has before a kit or sequence change. Finding it unchanged is how the test knows
// the poll has not rewritten it, so it must match the editor's text letter for letter.
constexpr const char* constructorTip = "PRESETS: a preset is the whole brask: every build, its parts and THE PATTERN. "
                                       "KITS, BUILDS (from the keys), WIRED, BOWED. One undo step: UNDO brings back "
                                       "what you had";
constexpr const char* tipTail = ". A preset is the whole brask: every build, its parts and THE PATTERN. One undo step";

// Looks the label up by the knob's address, since the text is the thing that changes. A missing
// knob gives "(none)", which fails the comparison with a readable message.
juce::String modesLabelOf (VeskTolvaneEditor& e)
{
    for (const auto& [knob, label] : e.knobLabels)
        if (knob == e.modesKnob)
            return label;
    return "(none)";
}

TEST (Polling, RecInShowsTheTakeState)
{
    // While state is 2 the text is frames divided by rate: 72000 / 48000 gives "1.5 S". State 3
    // goes back to "REC IN" and unlit although frames are there. The different rate in one row
    // shows that the take's own rate is used.
    const struct
    {
        int state, frames;
        double rate;
        const char* text;
        bool lit;
    } rows[] = {
        { 0, 0, 48000.0, "REC IN", false },
        { 1, 0, 48000.0, "WAIT", true },
        { 2, 0, 48000.0, "0.0 S", true },
        { 2, 72000, 48000.0, "1.5 S", true },
        { 2, 44100 * 59, 44100.0, "59.0 S", true },
        { 3, 96000, 48000.0, "REC IN", false },
    };
    // One rig serves all rows, so the last one also checks that a lit key showing a time is put
    // back.
    EditorRig rig;
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.text);
        rig.processor->takeState = r.state;
        rig.processor->takeWritten = r.frames;
        rig.processor->takeRate = r.rate;
        rig->timerCallback();
        EXPECT_EQ (rig->recInKey.getButtonText(), r.text);
        EXPECT_EQ (rig->recInKey.getToggleState(), r.lit);
    }
}

TEST (Polling, TheModesLabelSaysHowManyReallyRing)
{
    // The rows with 8 stand for the part as it is at the start; if the factory part changes, this
    // fails first and says why.
    ASSERT_EQ (getFactoryParts()[0].part.count, 8); // the part on every body at start
    EditorRig rig;
    ASSERT_NE (rig->modesKnob, nullptr);
    // The count appears only when the knob asks for more modes than the part has: 32 and 9 against
    // 8 both give "8/8", while 8 against 8 gives the plain label. A part with 0 modes counts as
    // having 1, so a knob at 2 gives "1/1".
    const struct
    {
        int partModes;
        float knob;
        const char* label;
    } rows[] = {
        { 8, 32.0f, "MODES 8/8" }, { 8, 9.0f, "MODES 8/8" }, { 8, 8.0f, "MODES" },
        { 8, 1.0f, "MODES" },      { 0, 2.0f, "MODES 1/1" }, { 0, 1.0f, "MODES" },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.label);
        rig.processor->held.parts[0][0].part.count = r.partModes;
        setReal (*rig.processor, padParam (0, slot::aModes), r.knob);
        rig->timerCallback();
        EXPECT_EQ (modesLabelOf (*rig), r.label);
    }
    // 3.99 becomes 3, which is no more than the part's 3. Rounded to 4 it would give "MODES 3/3".
    EXPECT_EQ (modesLabel (3, 3.99f), "MODES"); // the knob's value is cut to a whole count
}

TEST (Polling, LampsFollowTheProcessor)
{
    EditorRig rig;
    auto& e = *rig;
    auto& p = *rig.processor;
    e.timerCallback();
    // The casts give the braced list a single element type, which the loop needs.
    for (auto* key : { (juce::Button*) &e.wxyzKey, (juce::Button*) &e.vaivenKey, (juce::Button*) &e.playKey,
                       (juce::Button*) &e.midiKey })
        EXPECT_FALSE (key->getToggleState()) << key->getButtonText();
    EXPECT_EQ (e.playKey.getButtonText(), "PLAY");

    // Each lamp has its own source: the running engine for PLAY, a learn target for MIDI and the
    // parameter for VAIVEN. A learn target of -1 means that nothing is being learned.
    p.engineA.running = true;
    p.midiMap->learnTarget = padParam (0, slot::aDecay);
    setReal (p, global::vaivenOn, 1.0f);
    e.timerCallback();
    EXPECT_TRUE (e.playKey.getToggleState());
    EXPECT_EQ (e.playKey.getButtonText(), "STOP");
    EXPECT_TRUE (e.midiKey.getToggleState());
    EXPECT_TRUE (e.vaivenKey.getToggleState());

    p.engineA.running = false;
    p.midiMap->learnTarget = -1;
    setReal (p, global::vaivenOn, 0.0f);
    e.vaivenDock = plainVaivenDock (e); // the dock alone lights it too
    e.timerCallback();
    EXPECT_FALSE (e.playKey.getToggleState());
    EXPECT_EQ (e.playKey.getButtonText(), "PLAY");
    EXPECT_FALSE (e.midiKey.getToggleState());
    EXPECT_TRUE (e.vaivenKey.getToggleState());

    // Lighting a lamp never runs its key.
    int clicks = 0;
    // In JUCE, setting a toggle state with notification counts as a click. The poll must set it
    // silently, or starting playback would press PLAY again. The engine goes from stopped to
    // running here so that the lamp really changes.
    e.playKey.onClick = [&] { ++clicks; };
    p.engineA.running = true;
    e.timerCallback();
    EXPECT_EQ (clicks, 0);
}

TEST (Polling, TheWxyzKeyShowsThePadAtWork)
{
    // The key is lit when the dock is open, or when the pad is on and also driven or held. "driven
    // but off" has both drive and hold, but with the pad off and the dock closed it stays dark.
    const struct
    {
        const char* name;
        bool open, on, drive, hold, lit;
    } rows[] = {
        { "idle", false, true, false, false, false },
        { "dock open", true, true, false, false, true },
        { "driven", false, true, true, false, true },
        { "held", false, true, false, true, true },
        { "driven but off", false, false, true, true, false },
        { "open and off", true, false, false, false, true },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        // A new rig for each row, so that an opened dock doesn't light the rows after it.
        EditorRig rig;
        auto& pe = *rig.processor->padEngine;
        pe.set ("on", r.on);
        pe.setDrive (r.drive);
        pe.setHold (r.hold);
        if (r.open)
            rig->wxyzPanel = plainWxyzPanel (*rig);
        rig->timerCallback();
        EXPECT_EQ (rig->wxyzKey.getToggleState(), r.lit);
    }
}

TEST (Polling, KitAndSequenceRefreshTheirKeysAndThePresetTip)
{
    EditorRig rig;
    auto& e = *rig;
    auto& held = rig.processor->held;

    e.timerCallback();
    EXPECT_EQ (e.presetKey.getButtonText(), "INIT");
    EXPECT_EQ (e.presetKey.getTooltip(), constructorTip); // nothing to refresh yet
    // A new preset name changes the key's text at once, but the tip waits until a kit or sequence
    // name changes.
    held.presetName = "DEEP WELL";
    e.timerCallback();
    EXPECT_EQ (e.presetKey.getButtonText(), "DEEP WELL");
    EXPECT_EQ (e.presetKey.getTooltip(), constructorTip);

    held.kitName = "TIN ROOF";
    e.timerCallback();
    EXPECT_TRUE (e.kitKey.getToggleState());
    EXPECT_FALSE (e.seqKey.getToggleState());
    EXPECT_EQ (e.kitKey.getProperties()["shown"].toString(), "TIN ROOF");
    EXPECT_EQ (e.presetKey.getTooltip(), juce::String ("PRESET  DEEP WELL  + KIT TIN ROOF") + tipTail);

    held.sequenceName = "SHUFFLE";
    e.timerCallback();
    EXPECT_TRUE (e.seqKey.getToggleState());
    EXPECT_EQ (e.presetKey.getTooltip(), juce::String ("PRESET  DEEP WELL  + KIT TIN ROOF  + SEQ SHUFFLE") + tipTail);

    // Once the tip names a preset, a new preset name alone renames it too.
    held.presetName = "INIT";
    e.timerCallback();
    EXPECT_EQ (e.presetKey.getTooltip(), juce::String ("PRESET  INIT  + KIT TIN ROOF  + SEQ SHUFFLE") + tipTail);

    // With both names gone the tip loses both additions but still names the preset; it does not
    // return to the constructor's text.
    held.kitName = {};
    held.sequenceName = {};
    e.timerCallback();
    EXPECT_FALSE (e.kitKey.getToggleState());
    EXPECT_FALSE (e.seqKey.getToggleState());
    EXPECT_EQ (e.seqKey.getProperties()["shown"].toString(), "");
    EXPECT_EQ (e.presetKey.getTooltip(), juce::String ("PRESET  INIT") + tipTail);

    // A lamp set by hand against the names is put right.
    e.kitKey.setToggleState (true, juce::dontSendNotification);
    e.timerCallback();
    EXPECT_FALSE (e.kitKey.getToggleState());
}

TEST (Polling, ANewlySelectedPadIsBoundAndMarked)
{
    EditorRig rig;
    auto& e = *rig;
    e.timerCallback();
    // The mark is the name of the part shown in the drawer followed by the pad's index, counted
    // from 0.
    EXPECT_EQ (e.drawerMark, getFactoryParts()[0].name + "0");

    // Written directly and not through selectPad, so the poll itself has to notice that the
    // selected pad is no longer the bound one.
    rig.processor->held.selectedPad = 5; // as a MIDI action or an undo would leave it
    rig.processor->held.parts[5][1].name = "BELL";
    e.timerCallback();
    EXPECT_EQ (e.boundPad, 5);
    const auto& level = controlOf (e, slot::level);
    EXPECT_EQ ((int) level.knob->getProperties()["midiTarget"], padParam (5, slot::level));
    // Pads 0 and 5 hold the same factory part on this side, so the name alone would not show the
    // change; the index in the mark does.
    EXPECT_EQ (e.drawerMark, getFactoryParts()[0].name + "5");

    // Side 1 shows the pad's second part, the one renamed above. The pad stays the same, so here
    // it is the name that changes the mark.
    e.drawerSide = 1;
    e.timerCallback();
    EXPECT_EQ (e.drawerMark, "BELL5");
}

TEST (SelectPad, SelectsBindsAndHandsThePadToBothEngines)
{
    EditorRig rig;
    auto& e = *rig;
    auto& p = *rig.processor;
    // Both counts are taken because an unwanted action could join the transaction already open or
    // start a new one.
    const auto steps = p.undoManager.getNumActionsInCurrentTransaction();
    const auto descriptions = p.undoManager.getUndoDescriptions().size();

    e.selectPad (3);
    EXPECT_EQ (p.held.selectedPad, 3);
    EXPECT_EQ (p.engineA.keysPad.load(), 3);
    EXPECT_EQ (p.engineB.keysPad.load(), 3);
    EXPECT_EQ (e.boundPad, 3);
    EXPECT_EQ ((int) e.padControls[0].toggle->getProperties()["midiTarget"], padParam (3, e.padControls[0].slot));
    EXPECT_EQ (p.undoManager.getNumActionsInCurrentTransaction(), steps); // no undo step
    EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), descriptions);

    // An index beyond the last pad is held to 7 and not refused, and the binding follows the held
    // value, not the 11.
    e.selectPad (11);
    EXPECT_EQ (p.held.selectedPad, 7);
    EXPECT_EQ (e.boundPad, 7);
}

TEST (SelectPad, ThePadAlreadySelectedAndBoundIsLeftAlone)
{
    EditorRig rig;
    auto& e = *rig;
    e.selectPad (2);
    // The same knob is used through all the binds below, so binding must attach the existing
    // controls to another pad and not build new ones.
    auto* tune = controlOf (e, slot::tune).knob;

    // A value the attachment has not seen: binding again would put the parameter's back.
    const auto stray = tune->getValue() + 3.0;
    tune->setValue (stray, juce::dontSendNotification);
    e.selectPad (2);
    EXPECT_EQ (tune->getValue(), stray);

    e.bindPad (5); // selected 2 but bound 5: selecting 2 binds it again
    e.selectPad (2);
    EXPECT_EQ (e.boundPad, 2);
    // The stray value is gone because binding attached the knob again and took the parameter's
    // value. Comparing the selected pad alone would have skipped this call and left the knobs on
    // pad 5.
    EXPECT_NE (tune->getValue(), stray);
}

} // namespace
