// The editor's keys: the Esc chain one rung per press and in its order, undo and redo by
// their exact modifiers (Command is Control here), Space, and the pad digits.
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/Presses.h"
#include "tests/editor/support/StandInDocks.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;
using Mods = juce::ModifierKeys;

// Hands key presses straight to the editor's keyPressed and checks two things: whether the key was
// used, which is the return value, and what it changed in the editor and the processor. The
// rungs() table describes the Esc chain once and serves two tests, one with everything open at the
// same time and one with a single rung on a fresh editor. The other tests cover modifiers, the
// undo step Esc leaves behind, and the keys for undo, redo, the clock and the pads.
const juce::KeyPress esc (juce::KeyPress::escapeKey);


// done must be false once setUp has run and true after the rung's own press; the chain test checks
// it on both sides of the press. says is compared in full, so "" demands that the press leaves the
// status line empty.
struct Rung
{
    const char* name;
    std::function<void (VeskTolvaneEditor&, VeskTolvaneProcessor&)> setUp;
    std::function<bool (VeskTolvaneEditor&, VeskTolvaneProcessor&)> done; // the rung has backed out
    const char* says;                                                     // "" for nothing
};

// The chain from its top: each rung set up, and how it shows that it has backed out.
const std::vector<Rung>& rungs()
{
    // The order of the rows is the expected order of the chain, so moving a row changes what is
    // tested. The set-ups mostly write the state directly, without going through the keys that
    // normally open these things.
    static const std::vector<Rung> all {
        { "MIDI learn", [] (auto&, auto& p) { p.midiMap->learnTarget = padParam (0, slot::hard); },
          [] (auto&, auto& p) { return p.midiMap->learnTarget.load() == -1; }, "MIDI LEARN CANCELLED" },
        { "REC IN armed", [] (auto&, auto& p) { p.takeState = 1; }, [] (auto&, auto& p) { return p.takeState.load() == 0; },
          "REC IN  |  STOPPED BEFORE ANY SOUND CAME IN" },
        { "RANDOM", [] (auto& e, auto&) { e.randomDock = ui::makeRandomDock(); }, [] (auto& e, auto&) { return e.randomDock == nullptr; }, "" },
        { "RESET", [] (auto& e, auto&) { e.resetDock = ui::makeResetDock(); }, [] (auto& e, auto&) { return e.resetDock == nullptr; }, "" },
        { "WXYZ", [] (auto& e, auto&) { e.wxyzPanel = plainWxyzPanel (e); },
          [] (auto& e, auto&) { return e.wxyzPanel == nullptr; }, "" },
        { "VAIVEN", [] (auto& e, auto&) { e.vaivenDock = plainVaivenDock (e); },
          [] (auto& e, auto&) { return e.vaivenDock == nullptr; }, "" },
        { "HISTORY", [] (auto& e, auto&) { e.historyPanel = std::make_unique<ui::HistoryPanel> (e.processor.undoManager); },
          [] (auto& e, auto&) { return e.historyPanel == nullptr; }, "" },
        { "credits", [] (auto& e, auto&) { e.showThanks(); }, [] (auto& e, auto&) { return ! e.thanksPage.isVisible(); }, "" },
        { "clock", [] (auto&, auto& p) { p.engineA.running = true; }, [] (auto&, auto& p) { return ! p.engineA.running.load(); }, "" },
        { "DRIVE and HOLD",
          [] (auto&, auto& p) {
              // Both are switched on because one press has to take both off, with a single
              // message.
              p.padEngine->setDrive (true);
              p.padEngine->setHold (true);
          },
          [] (auto&, auto& p) { return ! p.padEngine->isDriveOn() && ! p.padEngine->isHold(); }, "WXYZ  |  DRIVE AND HOLD OFF" },
    };
    return all;
}

// Everything is open at once, and each press may close just one thing. At i = 2, for example,
// RANDOM must go while RESET and all the rungs below it stay.
TEST (Keys, EscBacksOutOfOneThingPerPressInOrder)
{
    EditorRig rig;
    auto& e = *rig;
    auto& p = *rig.processor;

    // Set up from the bottom, so the credits come up before the docks that close them.
    for (auto r = rungs().rbegin(); r != rungs().rend(); ++r)
        r->setUp (e, p);

    for (size_t i = 0; i < rungs().size(); ++i)
    {
        SCOPED_TRACE (rungs()[i].name);
        for (size_t k = i; k < rungs().size(); ++k)
            ASSERT_FALSE (rungs()[k].done (e, p)) << rungs()[k].name << " before its press";
        // The text of an earlier rung would otherwise remain: REC IN's message would fail the
        // RANDOM rung, which says nothing.
        e.statusText = {};
        EXPECT_TRUE (e.keyPressed (esc));
        EXPECT_TRUE (rungs()[i].done (e, p));
        for (size_t k = i + 1; k < rungs().size(); ++k)
            EXPECT_FALSE (rungs()[k].done (e, p)) << rungs()[k].name << " went with it";
        EXPECT_EQ (e.statusText, rungs()[i].says);
    }

    // Nothing left: still used, and nothing changes.
    const auto steps = p.undoManager.getUndoDescriptions();
    e.statusText = {};
    // One press more than there are rungs. Esc is still reported as used, but it must neither
    // speak nor add an undo step.
    EXPECT_TRUE (e.keyPressed (esc));
    EXPECT_TRUE (e.statusText.isEmpty());
    EXPECT_EQ (p.undoManager.getUndoDescriptions(), steps);
}

// A fresh editor per rung shows that a rung does not need the ones above it to have been open. A
// new editor's status text is empty, so it needs no clearing here.
TEST (Keys, EachRungAloneIsUsedAndTheRestOfTheChainStays)
{
    for (const auto& r : rungs())
    {
        SCOPED_TRACE (r.name);
        EditorRig rig;
        r.setUp (*rig, *rig.processor);
        EXPECT_TRUE (rig->keyPressed (esc));
        EXPECT_TRUE (r.done (*rig, *rig.processor));
        EXPECT_EQ (rig->statusText, r.says);
    }
}

TEST (Keys, EscWithAModifierIsNotTheChain)
{
    EditorRig rig;
    // Gives Esc something to cancel: if a modifier were ignored, the target would drop to -1.
    rig.processor->midiMap->learnTarget = padParam (0, slot::tune);
    for (const int mods : { Mods::shiftModifier, Mods::ctrlModifier, Mods::altModifier })
        EXPECT_FALSE (rig->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, Mods (mods), 0)));
    EXPECT_EQ (rig.processor->midiMap->learnTarget.load(), padParam (0, slot::tune));
}

// Esc has to begin a transaction of its own. If it joined the knob's step, which is still open,
// one undo would take back both the knob and the switch-off.
TEST (Keys, DriveAndHoldGoOffAsAStepOfTheirOwn)
{
    EditorRig rig;
    auto& p = *rig.processor;
    p.padEngine->setDrive (true);

    // The user's last step: a knob turned, named at its release and still open when
    // Esc comes.
    const auto level = padParam (0, slot::level);
    auto& knob = knobFor (*rig, slot::level);
    press (*rig, knob);
    move (p, level, 0.2f);
    release (*rig, knob);
    ASSERT_TRUE (undoLabels (p.undoManager)[0].startsWith ("1 LEVEL  "));

    ASSERT_TRUE (rig->keyPressed (esc));
    EXPECT_FALSE (p.padEngine->isDriveOn());
    EXPECT_EQ (undoLabels (p.undoManager)[0], "WXYZ  DRIVE AND HOLD OFF");

    // One UNDO brings DRIVE back and keeps the knob; the next takes the knob back.
    p.undoManager.undo();
    EXPECT_TRUE (p.padEngine->isDriveOn());
    EXPECT_FLOAT_EQ (realValue (p, level), 0.2f);
    p.undoManager.undo();
    EXPECT_NE (realValue (p, level), 0.2f);
}

// With the pad off, DRIVE does not count as something to back out of, so Esc is used but leaves
// the flag as it was.
TEST (Keys, DriveAndHoldStayWhenThePadIsOff)
{
    EditorRig rig;
    auto& p = *rig.processor;
    p.padEngine->setDrive (true);
    p.padEngine->set ("on", false);
    EXPECT_TRUE (rig->keyPressed (esc));
    EXPECT_TRUE (p.padEngine->isDriveOn());
}

// Every case gets a fresh editor in the same prepared state, and all the possible effects are
// checked each time. A key thus has to do its own job and nothing else.
TEST (Keys, UndoRedoSpaceAndDigitsByTheirExactModifiers)
{
    constexpr int command = Mods::commandModifier, shift = Mods::shiftModifier, alt = Mods::altModifier,
                  ctrl = Mods::ctrlModifier;
    // The rows named Ctrl use the command modifier, which is a separate bit on macOS; there the
    // build stops here instead of the rows failing.
    static_assert (command == ctrl, "Command is Control off macOS");

    enum class Does
    {
        nothing,
        undo,
        redo,
        flipsClock,
        playsPad
    };
    const struct
    {
        const char* name;
        int code, mods;
        juce::juce_wchar text;
        Does does;
        // Counted from 0 while the digits count from 1, so '8' strikes pad 7. '9' and '0' lie
        // outside the eight pads and are not used.
        int pad; // for playsPad
    } cases[] = {
        { "Ctrl+Z", 'z', command, 'z', Does::undo, 0 },
        { "Ctrl+Z by its capital", 'Z', command, 'z', Does::undo, 0 },
        { "Ctrl+Shift+Z", 'z', command | shift, 'Z', Does::redo, 0 },
        { "Ctrl+Y", 'y', command, 'y', Does::redo, 0 },
        { "Ctrl+Shift+Y", 'y', command | shift, 'Y', Does::nothing, 0 },
        { "Ctrl+Alt+Z", 'z', command | alt, 'z', Does::nothing, 0 },
        { "Z", 'z', 0, 'z', Does::nothing, 0 },
        { "Space", ' ', 0, ' ', Does::flipsClock, 0 },
        { "Shift+Space", ' ', shift, ' ', Does::nothing, 0 },
        { "1", '1', 0, '1', Does::playsPad, 0 },
        { "8", '8', 0, '8', Does::playsPad, 7 },
        { "Alt+1", '1', alt, '1', Does::playsPad, 0 },
        { "Shift+3 typing 3", '3', shift, '3', Does::playsPad, 2 },
        { "Ctrl+1 (Command)", '1', command, '1', Does::nothing, 0 },
        { "9", '9', 0, '9', Does::nothing, 0 },
        { "0", '0', 0, '0', Does::nothing, 0 },
        { "A", 'a', 0, 'a', Does::nothing, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig;
        auto& p = *rig.processor;
        // No row plays pad 5, so a selection that moves, or wrongly stays, always shows.
        rig->selectPad (5);

        // Two steps, one undone: undo and redo each have one to take.
        const auto level = padParam (0, slot::level);
        for (const float v : { 0.3f, 0.6f })
        {
            p.undoManager.beginNewTransaction (ui::HistoryPanel::name ("LEVEL"));
            setReal (p, level, v);
            // Makes the tree record the change now, inside the transaction just begun; left to its
            // timer, it could land in another step.
            p.parameters.copyState();
        }
        // The level now stands at 0.3, with its default one undo back and 0.6 one redo ahead, so
        // the value alone tells which of the three happened.
        p.undoManager.undo();
        ASSERT_FLOAT_EQ (realValue (p, level), 0.3f);
        // Drops any hit queued by the set-up, so the count below comes from the key alone.
        p.engineA.hitCount = 0;

        const bool used = rig->keyPressed (juce::KeyPress (c.code, Mods (c.mods), c.text));
        EXPECT_EQ (used, c.does != Does::nothing);

        const auto start = getParamSpec (level).def;
        EXPECT_FLOAT_EQ (realValue (p, level), c.does == Does::undo ? start : c.does == Does::redo ? 0.6f : 0.3f);
        EXPECT_EQ (p.engineA.running.load(), c.does == Does::flipsClock);
        EXPECT_EQ (p.held.selectedPad, c.does == Does::playsPad ? c.pad : 5);
        // An ASSERT, because the lines below read the first entry of the queue, which means
        // nothing if no hit was queued.
        ASSERT_EQ (p.engineA.hitCount, c.does == Does::playsPad ? 1 : 0);
        if (c.does == Does::playsPad)
        {
            EXPECT_EQ (p.engineA.hitQueue[0].pad, c.pad);
            EXPECT_FLOAT_EQ (p.engineA.hitQueue[0].velocity, 0.8f);
            // A digit strikes the pad in both engines, not just in the one the drawer works on.
            EXPECT_EQ (p.engineB.hitCount, 1);
            EXPECT_EQ (rig->boundPad, c.pad);
        }
    }
}

// Returning false passes Space on, so the host can use it for its own transport.
TEST (Keys, SpaceInAHostIsTheHosts)
{
    EditorOptions hosted;
    hosted.standalone = false;
    EditorRig rig (hosted);
    EXPECT_FALSE (rig->keyPressed (juce::KeyPress (' ', Mods(), ' ')));
    EXPECT_FALSE (rig.processor->engineA.running.load());
}

TEST (Keys, TheSelectedPadsDigitStrikesItAgainWithoutRebinding)
{
    EditorRig rig;
    auto& p = *rig.processor;
    rig->selectPad (2);
    // Binding the controls to a pad makes new attachments, so the same address after the key press
    // shows that the strike left them in place.
    const auto* attachment = rig->padSliderAttachments.front().get();
    p.engineA.hitCount = 0;
    EXPECT_TRUE (rig->keyPressed (juce::KeyPress ('3', Mods(), '3')));
    EXPECT_EQ (p.engineA.hitCount, 1);
    EXPECT_EQ (rig->padSliderAttachments.front().get(), attachment);
}

} // namespace
