// The panel's keys: what a fresh panel shows, what each click changes through the engine,
// the touch each click closes or leaves open, RESET, RANDOM and the SIZE slider.
#include "tests/pad/panel/PanelRig.h"

#include "tests/support/MenuWalker.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using namespace vesk::test;
using vesk::pad::Panel;

// Gathers the texts in key order, so one comparison covers the row and a failure prints it whole.
juce::StringArray textsOf (const std::array<juce::TextButton, 4>& keys)
{
    juce::StringArray texts;
    for (const auto& key : keys)
        texts.add (key.getButtonText());
    return texts;
}

// Gives the stored text, not what the engine makes of it. A property that was never set reads as
// empty.
juce::String setting (PanelRig& rig, const juce::String& key)
{
    return rig.pad.pad()[juce::Identifier (key)].toString();
}

// Reads one family of four settings: "t" gives t0 to t3 for the axes, "c" the corner targets and
// "d" the directions.
juce::StringArray settings (PanelRig& rig, const char* letter)
{
    juce::StringArray values;
    for (int i = 0; i < 4; ++i)
        values.add (setting (rig, letter + juce::String (i)));
    return values;
}

std::vector<juce::Button*> everyKey (Panel& p)
{
    std::vector<juce::Button*> keys { &p.onKey, &p.modeKey, &p.holdKey, &p.resetKey, &p.templatesKey,
                                      &p.randomKey, &p.closeKey, &p.driveKey, &p.shapeKey, &p.rateKey };
    // Adds the target and pull keys in pairs to the ten single ones, eighteen in total.
    for (size_t i = 0; i < 4; ++i)
        keys.insert (keys.end(), { &p.targetKeys[i], &p.pullKeys[i] });
    return keys;
}

TEST (PanelKeys, AFreshPanelShowsTheFirstTemplateAndTheDriveDefaults)
{
    PanelRig rig;
    auto& p = *rig;

    EXPECT_EQ (textsOf (p.targetKeys), (juce::StringArray { "X   1 A SIZE", "Y   1 A DECAY", "Z   1 A MATERIAL", "W   1 A BRIGHT" }));
    EXPECT_EQ (p.targetKeys[2].getTooltip(), "What Z moves (click to choose; MIDI LEARN is in the same menu)");
    // Directions belong to corners, so the pull keys stay hidden while the pad is in AXES.
    for (const auto& pull : p.pullKeys)
        EXPECT_FALSE (pull.isVisible());

    EXPECT_EQ (p.onKey.getButtonText(), "ON");
    EXPECT_TRUE (p.onKey.getToggleState());
    EXPECT_EQ (p.modeKey.getButtonText(), "AXES");
    EXPECT_FALSE (p.holdKey.getToggleState());
    EXPECT_EQ (p.driveKey.getButtonText(), "DRIVE");
    EXPECT_FALSE (p.driveKey.getToggleState());
    EXPECT_EQ (p.shapeKey.getButtonText(), "CIRCLE");
    EXPECT_EQ (p.rateKey.getButtonText(), "1 BAR");
    // The slider's value has passed through a float, and 0.7f widened to double is not equal to
    // 0.7, hence the cast.
    EXPECT_EQ (p.sizeSlider.getValue(), (double) 0.7f);
    EXPECT_EQ (p.sizeSlider.getMinimum(), 0.1);
    EXPECT_EQ (p.sizeSlider.getMaximum(), 1.0);
    EXPECT_EQ (p.sizeSlider.getTextBoxWidth(), 0);
    EXPECT_EQ (p.sizeSlider.getTooltip(), "DRIVE SIZE: how far the shape reaches from where the dot was");
    EXPECT_TRUE (p.randomKey.isVisible());
    EXPECT_EQ (p.closeKey.getTooltip(), "Close the pad (ESC). It keeps working: MIDI and the DAW still move it");
    EXPECT_TRUE (p.getWantsKeyboardFocus());

    // Lit only by refresh: no key flips itself, and none asks for a face of its own.
    for (auto* key : everyKey (p))
    {
        EXPECT_FALSE (key->getClickingTogglesState()) << key->getButtonText();
        EXPECT_FALSE (key->getProperties().contains ("style")) << key->getButtonText();
    }
    // The eighteen keys of everyKey and the size slider make nineteen. A component added to the
    // panel changes this number.
    EXPECT_EQ (p.getNumChildComponents(), 19);
}

TEST (PanelKeys, CornersWithNoTargetsShowDashesAndThePullKeysAndAxesTakeTheRowBack)
{
    PanelRig rig;
    auto& p = *rig;
    rig.click (p.modeKey); // THE BODY names no corner

    // The letters depend on the mode: index 0 is X in AXES but W in CORNERS. Code that labels or
    // picks keys by index must take the mode into account.
    EXPECT_EQ (textsOf (p.targetKeys), (juce::StringArray { "W   -", "X   -", "Y   -", "Z   -" }));
    EXPECT_EQ (p.targetKeys[0].getTooltip(), "What W moves (click to choose; MIDI LEARN is in the same menu)");
    EXPECT_EQ (p.modeKey.getButtonText(), "CORNERS");
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (p.pullKeys[i].isVisible());
        EXPECT_EQ (p.pullKeys[i].getButtonText(), "+");
        // The target key gives up 28 pixels of its 196 while a pull key shares its row.
        EXPECT_EQ (p.targetKeys[i].getWidth(), 168);
    }
    EXPECT_EQ (rig.engine().templateName(), "THE BODY"); // the mode alone keeps the name

    rig.click (p.modeKey);
    // The axis targets were kept while the pad was in CORNERS, so switching back needs no
    // template.
    EXPECT_EQ (textsOf (p.targetKeys)[0], "X   1 A SIZE");
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FALSE (p.pullKeys[i].isVisible());
        EXPECT_EQ (p.targetKeys[i].getWidth(), 196);
    }
}

TEST (PanelKeys, StoredDriveNumbersShowAndTickAsTheEngineReadsThemClamped)
{
    // Stored numbers are indexes from 0 to 5. A 9 or 7 is held to 5, the last entry, and negatives
    // to 0. Values that are not finite fall back to the defaults, shape 0 and rate 2, instead of
    // being clamped.
    const struct
    {
        juce::var shape, rate;
        const char* shapeText;
        const char* rateText;
    } rows[] = {
        { 9, 7, "DRIFT", "8 BARS" },
        { -2, -1, "CIRCLE", "1/4" },
        { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), "CIRCLE", "1 BAR" }, // defaults
        { 3, 4, "BOUNCE", "4 BARS" },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.shapeText);
        PanelRig rig;
        // Written straight into the settings tree, so the out-of-range number is really stored and
        // the clamping has to happen on reading.
        rig.pad.pad().setProperty ("shape", r.shape, nullptr);
        rig.pad.pad().setProperty ("rate", r.rate, nullptr);
        // Called by hand because the change did not come from one of the panel's keys.
        rig->refresh();
        EXPECT_EQ (rig->shapeKey.getButtonText(), r.shapeText);
        EXPECT_EQ (rig->rateKey.getButtonText(), r.rateText);

        // The choice ticks what the key shows.
        const auto shapes = walk (rig->shapeMenu());
        const auto rates = walk (rig->rateMenu());
        ASSERT_NE (find (shapes, r.shapeText), nullptr);
        EXPECT_TRUE (find (shapes, r.shapeText)->ticked);
        EXPECT_TRUE (find (rates, r.rateText)->ticked);
        // With the raw number, a stored 9 would match no entry and leave the menu without a tick.
        EXPECT_EQ (std::count_if (shapes.begin(), shapes.end(), [] (auto& e) { return e.ticked; }), 1);
    }
}

TEST (PanelKeys, TheShapeAndRateChoicesListTheirSixAndWriteThePick)
{
    PanelRig rig;
    auto& engine = rig.engine();

    const auto shapes = walk (rig->shapeMenu());
    // One header and six choices, so choice i sits at position i + 1.
    ASSERT_EQ (shapes.size(), 7u);
    EXPECT_TRUE (shapes[0].header);
    EXPECT_EQ (shapes[0].text, "DRIVE SHAPE");
    const char* shapeNames[] { "CIRCLE", "FIGURE 8", "SWEEP", "BOUNCE", "SQUARE", "DRIFT" };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (shapes[(size_t) i + 1].text, shapeNames[i]);
        // Menu ids start at 1 because 0 is what a dismissed JUCE menu returns. The pick handlers
        // subtract one again to get the stored index.
        EXPECT_EQ (shapes[(size_t) i + 1].id, i + 1);
        EXPECT_TRUE (shapes[(size_t) i + 1].enabled);
        EXPECT_EQ (shapes[(size_t) i + 1].ticked, i == 0);
    }
    const auto rates = walk (rig->rateMenu());
    EXPECT_EQ (rates[0].text, "ONE TURN TAKES");
    EXPECT_EQ (rates[1].text, "1/4");
    EXPECT_EQ (rates[6].text, "8 BARS");
    // Position 3 is stored index 2, the default of 1 BAR.
    EXPECT_TRUE (rates[3].ticked);

    // Picking the shape already ticked writes it again and restarts DRIFT's glide.
    engine.driftStep = 5;
    rig->shapePicked (1);
    EXPECT_EQ (engine.driveShape(), 0);
    // The planted 5 has to be gone: picking a shape resets the drift step to -1 even when the
    // shape stays the same.
    EXPECT_EQ (engine.driftStep, -1);
    rig->shapePicked (6);
    EXPECT_EQ (rig->shapeKey.getButtonText(), "DRIFT");

    engine.driftStep = 5;
    rig->ratePicked (5);
    EXPECT_EQ (engine.driveRate(), 4);
    EXPECT_EQ (rig->rateKey.getButtonText(), "4 BARS");
    // A new rate, unlike a new shape, leaves the glide where it was.
    EXPECT_EQ (engine.driftStep, 5);

    // A dismissed choice changes nothing.
    const auto changes = engine.changes;
    // Zero and negative results both stand for no choice. Taken as picks, they would become
    // indexes below 0.
    rig->shapePicked (0);
    rig->ratePicked (-1);
    EXPECT_EQ (engine.changes, changes);
}

TEST (PanelKeys, HoldLeavesAnOpenTouchOpenAndEveryOtherSettingKeyClosesIt)
{
    const struct
    {
        const char* name;
        // A function rather than a reference, since the panel it picks the key from is created
        // anew for each row.
        juce::Button& (*key) (Panel&);
        bool closes;
    } rows[] = {
        { "ON", [] (Panel& p) -> juce::Button& { return p.onKey; }, true },
        { "AXES / CORNERS", [] (Panel& p) -> juce::Button& { return p.modeKey; }, true },
        { "HOLD", [] (Panel& p) -> juce::Button& { return p.holdKey; }, false },
        { "pull key", [] (Panel& p) -> juce::Button& { return p.pullKeys[2]; }, true },
        { "RESET", [] (Panel& p) -> juce::Button& { return p.resetKey; }, true },
        { "RANDOM", [] (Panel& p) -> juce::Button& { return p.randomKey; }, true },
    };
    // A fresh rig for each row keeps a touch closed by one key from hiding what the next key does.
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        PanelRig rig;
        rig.pad.moveAxis (0, 0.8f);
        rig.pad.tick();
        ASSERT_TRUE (rig.engine().touchOpen);
        ASSERT_EQ (rig.pad.host.open ("p1ASize"), 1);

        rig.click (r.key (*rig));
        EXPECT_EQ (rig.engine().touchOpen, ! r.closes);
        // Checks the host's side too: when the flag clears, the target's gesture must have ended,
        // and under HOLD it must still be running.
        EXPECT_EQ (rig.pad.host.open ("p1ASize"), r.closes ? 0 : 1);
    }
}

TEST (PanelKeys, OnHoldDriveAndThePullKeysFlipTheirSettingAndTheKeysFollow)
{
    PanelRig rig;
    auto& p = *rig;
    auto& engine = rig.engine();

    rig.click (p.onKey);
    EXPECT_FALSE (engine.isOn());
    EXPECT_EQ (p.onKey.getButtonText(), "OFF");
    EXPECT_FALSE (p.onKey.getToggleState());
    rig.click (p.onKey);
    EXPECT_TRUE (engine.isOn());

    rig.click (p.holdKey);
    EXPECT_TRUE (engine.isHold());
    EXPECT_TRUE (p.holdKey.getToggleState());

    // Moves the dot off the middle first, so the centre captured when DRIVE comes on can be told
    // from a default of 0.5.
    rig.pad.moveAxis (0, 0.3f);
    rig.pad.moveAxis (1, 0.9f);
    rig.click (p.driveKey);
    EXPECT_TRUE (engine.isDriveOn());
    EXPECT_EQ (p.driveKey.getButtonText(), "DRIVE ON");
    EXPECT_TRUE (p.driveKey.getToggleState());
    EXPECT_EQ (engine.centreX, 0.3f);
    EXPECT_EQ (engine.centreY, 0.9f);
    rig.click (p.driveKey);
    EXPECT_FALSE (engine.isDriveOn());
    EXPECT_EQ (p.driveKey.getButtonText(), "DRIVE");

    // A pull key flips its own corner and leaves the template behind; the rest stays.
    engine.applyTemplate (engine.setup.factoryTemplates[8], false); // FOUR OBJECTS: W X Z up, Y down
    // The template went in through the engine, so the keys have to be brought up to date before
    // their texts are read.
    p.refresh();
    const auto axesBefore = settings (rig, "t");
    const auto cornersBefore = settings (rig, "c");
    EXPECT_EQ (p.pullKeys[2].getButtonText(), "-");
    rig.click (p.pullKeys[1]);
    EXPECT_TRUE (engine.cornerDown (1));
    EXPECT_TRUE (engine.cornerDown (2));
    EXPECT_FALSE (engine.cornerDown (0));
    EXPECT_FALSE (engine.cornerDown (3));
    EXPECT_EQ (p.pullKeys[1].getButtonText(), "-");
    // With one direction changed the pad no longer matches the template, so its name is cleared.
    EXPECT_EQ (engine.templateName(), "");
    EXPECT_EQ (settings (rig, "t"), axesBefore);
    EXPECT_EQ (settings (rig, "c"), cornersBefore);
}

TEST (PanelKeys, ResetCentresTheDotZerosZAndWAndTurnsDriveOffFirst)
{
    // RESET moves the axes whether the pad is on or off. What differs is whether the targets
    // follow.
    for (const bool on : { true, false })
    {
        SCOPED_TRACE (on ? "pad on" : "pad off");
        PanelRig rig;
        auto& engine = rig.engine();
        engine.set ("on", on);
        const float moved[] { 0.9f, 0.1f, 0.8f, 0.7f };
        for (int i = 0; i < 4; ++i)
            rig.pad.moveAxis (i, moved[i]);
        rig.pad.tick();
        // The first tick opens the touch, ageing makes it look idle, and the second tick closes
        // it. In another order the touch would still be open when RESET is clicked.
        rig.pad.ageTouch();
        rig.pad.tick(); // the touch of those moves closes by idle
        engine.setDrive (true);
        const auto material = rig.pad.value ("p1AMaterial");
        const auto size = rig.pad.value ("p1ASize");
        // With the pad off the moves never reached the target, so its value says nothing about the
        // axis.
        if (on)
        {
            ASSERT_EQ (size, 0.9f);
        }

        rig.click (rig->resetKey);
        // A drive left running could carry the dot away from the middle on the next tick.
        EXPECT_FALSE (engine.isDriveOn());
        EXPECT_FALSE (rig->driveKey.getToggleState());
        // The same values the processor gives the four axes as defaults.
        const float home[] { 0.5f, 0.5f, 0.0f, 0.0f };
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (rig.pad.axis (i).getValue(), home[i]) << i;
        EXPECT_EQ (rig.said.joinIntoString ("\n"), "PAD  |  RESET  |  THE DOT IN THE MIDDLE, Z / W AT 0, DRIVE OFF");
        EXPECT_EQ (engine.templateName(), "THE BODY"); // the targets stay

        // The engine takes the new axes on its next tick, and maps them only with the pad on.
        rig.pad.tick();
        // Z feeds the material and X the size under THE BODY. With the pad on they become 0.0 and
        // 0.5; with it off they keep the values read before RESET.
        EXPECT_EQ (rig.pad.value ("p1AMaterial"), on ? 0.0f : material);
        EXPECT_EQ (rig.pad.value ("p1ASize"), on ? 0.5f : size);
    }
}

TEST (PanelKeys, RandomPicksFourSteplessTargetsForTheModeInForceAndNamesThem)
{
    for (const bool corners : { false, true })
    {
        SCOPED_TRACE (corners ? "CORNERS" : "AXES");
        PanelRig rig;
        auto& engine = rig.engine();
        if (corners)
            engine.applyTemplate (engine.setup.factoryTemplates[8], false);
        rig->refresh();
        // The other mode's targets are recorded because RANDOM may write only the set in force.
        const auto untouched = settings (rig, corners ? "t" : "c");
        const auto directions = settings (rig, "d");

        rig.click (rig->randomKey);
        const auto picked = settings (rig, corners ? "c" : "t");
        juce::StringArray names;
        std::set<juce::String> distinct;
        for (const auto& id : picked)
        {
            const auto t = rig.pad.targetOf (id);
            // Stops the test on an id outside the target list, because the position is used as an
            // index just below.
            ASSERT_GE (t, 0) << id;
            // A continuous JUCE parameter reports a huge step count and a switch reports 2, so a
            // bound of 17 separates them.
            EXPECT_GE (engine.setup.targets[(size_t) t]->getNumSteps(), 17);
            names.add (engine.setup.targets[(size_t) t]->getName (40).toUpperCase());
            distinct.insert (id);
        }
        EXPECT_EQ (distinct.size(), 4u);
        EXPECT_EQ (settings (rig, corners ? "t" : "c"), untouched);
        // Directions have to stay put only in AXES. In CORNERS the test leaves open whether RANDOM
        // changes them.
        if (! corners)
        {
            EXPECT_EQ (settings (rig, "d"), directions);
        }
        EXPECT_EQ (engine.templateName(), "");
        EXPECT_EQ (rig.said[rig.said.size() - 1], "PAD  |  RANDOM  |  " + names.joinIntoString (" / "));
        // The first key belongs to W in CORNERS and X in AXES, and in both it shows the first name
        // drawn.
        EXPECT_EQ (rig->targetKeys[0].getButtonText(), juce::String (corners ? "W" : "X") + "   " + names[0]);
    }
}

TEST (PanelKeys, RandomWithExactlyFourCandidatesShufflesThemAndWithFewerDoesNothing)
{
    // Stepped parameters (a switch, a choice) are no candidates.
    const auto only = [] (juce::StringArray ids) {
        // Captures the ids by value, because the returned function runs after the outer call and
        // its argument are gone.
        return [ids] (vesk::pad::Engine::Setup& setup) {
            std::vector<juce::RangedAudioParameter*> kept;
            for (auto* p : setup.targets)
                if (ids.contains (p->getParameterID()))
                    kept.push_back (p);
            setup.targets = kept;
        };
    };

    const juce::StringArray candidates { "p1ASize", "p1ADecay", "p1AMaterial", "p1ABright" };
    PanelRig rig ({}, only (candidates));
    // The rig collects only real-valued targets, so the stepped ones are added to the finished
    // engine to give RANDOM something to reject.
    rig.engine().setup.targets.push_back (&rig.pad.param ("p1On"));
    rig.engine().setup.targets.push_back (&rig.pad.param ("p1Striker"));
    // A fixed seed makes the twelve draws the same on each run, so the check on their order cannot
    // fail by chance.
    rig->random.setSeed (7);

    std::set<juce::String> orders;
    for (int n = 0; n < 12; ++n)
    {
        rig.click (rig->randomKey);
        auto picked = settings (rig, "t");
        orders.insert (picked.joinIntoString (","));
        // Sorted only after the drawn order has been recorded. From here on the comparison is
        // about which ids were picked, not where they landed.
        picked.sort (false);
        auto expected = candidates;
        expected.sort (false);
        EXPECT_EQ (picked, expected);
    }
    EXPECT_GT (orders.size(), 1u); // the order is drawn, not the list's

    PanelRig few ({}, only ({ "p1ASize", "p1ADecay", "p1AMaterial" }));
    // Brings the list to four targets of which three qualify, so a check on the list's length
    // alone would wrongly go ahead.
    few.engine().setup.targets.push_back (&few.pad.param ("p1On"));
    const auto before = settings (few, "t");
    const auto changes = few.engine().changes;
    few.click (few->randomKey);
    EXPECT_EQ (settings (few, "t"), before);
    // The unchanged counter shows that nothing was written at all, not even the old values again.
    EXPECT_EQ (few.engine().changes, changes);
    EXPECT_TRUE (few.said.isEmpty());
}

TEST (PanelKeys, RandomIsHiddenAndDoesNothingWhenTheSetupOffersNone)
{
    PanelRig rig ({}, [] (vesk::pad::Engine::Setup& setup) { setup.showRandom = false; });
    EXPECT_FALSE (rig->randomKey.isVisible());
    const auto before = settings (rig, "t");
    // Clicked although hidden: the setting has to block the action as well as the key.
    rig.click (rig->randomKey);
    EXPECT_EQ (settings (rig, "t"), before);
    EXPECT_TRUE (rig.said.isEmpty());
}

TEST (PanelKeys, OneClickIsOneUndoStepThePanelOpensNoTransactionOfItsOwn)
{
    PanelRig rig;
    auto& undo = rig.pad.processor.undoManager;
    auto& engine = rig.engine();
    // Applied without undo, so the template itself leaves no step below the one under test. FOUR
    // OBJECTS is at index 8 in this rig, not 2 as in testTemplates().
    engine.applyTemplate (engine.setup.factoryTemplates[8], false);
    rig->refresh();
    const auto corners = settings (rig, "c");
    const auto directions = settings (rig, "d");

    // The test plays the owner's part by opening the transaction. If RANDOM began its own, a
    // single undo might bring back only part of the pad.
    undo.beginNewTransaction ("RANDOM");
    rig.click (rig->randomKey);
    // Without a real change here the comparisons after the undo would pass even if it did nothing.
    ASSERT_NE (settings (rig, "c"), corners);
    undo.undo();
    EXPECT_EQ (settings (rig, "c"), corners);
    EXPECT_EQ (settings (rig, "d"), directions);
    EXPECT_EQ (engine.templateName(), "FOUR OBJECTS");
}

TEST (PanelKeys, TheSizeSliderWritesTheSizeAndAnUndoMovesItBackWithoutAWrite)
{
    PanelRig rig;
    auto& undo = rig.pad.processor.undoManager;
    auto& engine = rig.engine();

    undo.beginNewTransaction ("SIZE");
    // Synchronous notification runs the slider's callback before setValue returns, so the engine
    // can be read on the next line.
    rig->sizeSlider.setValue (0.4, juce::sendNotificationSync);
    // The slider writes a float, so the engine returns 0.4f widened to double.
    EXPECT_EQ (engine.driveSize(), (double) 0.4f);
    rig->sizeSlider.setValue (0.02, juce::sendNotificationSync); // the slider's own range stops it
    EXPECT_EQ (engine.driveSize(), (double) 0.1f);

    // Both slider moves fell into one transaction, so a single undo goes past 0.1 and 0.4 to the
    // starting size.
    undo.undo();
    EXPECT_EQ (engine.driveSize(), 0.7);
    rig->timerCallback(); // the change counter moved: the keys and the slider follow
    EXPECT_EQ (rig->sizeSlider.getValue(), (double) 0.7f);
    // Any new undoable write would discard the redo step, so this fails if moving the slider back
    // also wrote its value.
    EXPECT_TRUE (undo.canRedo()); // nothing was written on the way back
}

TEST (PanelKeys, CloseAsksTheOwnerAndNothingElse)
{
    PanelRig rig;
    int asked = 0;
    // Calls the handler while onClose is still empty. Invoking an empty std::function would throw,
    // so the handler has to test it first.
    rig->closeKey.onClick(); // no hook yet: nothing
    rig->onClose = [&] { ++asked; };
    const auto changes = rig.engine().changes;
    rig.click (rig->closeKey);
    EXPECT_EQ (asked, 1);
    // Closing asks the owner to act and leaves the pad's settings as they were.
    EXPECT_EQ (rig.engine().changes, changes);
}

} // namespace
