// The face's module zones, the controls found in each, the module menu walked as built
// and each of its choices carried out, and the one-step flip of a pad's module switch.
#include "editor/modules/ModuleMenu.h"
#include "editor/params/LiveValues.h"

#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/ShownMenu.h"
#include "tests/support/MenuWalker.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;
using Zone = VeskTolvaneEditor::ModuleZone;

// Turns slots counted within one pad into the parameter indexes used across the whole processor.
// The order given is kept, and the tests compare whole vectors, so slots must be listed in the
// order collectModule finds the controls.
std::vector<int> onPad (int pad, std::initializer_list<int> slots)
{
    std::vector<int> params;
    for (const auto s : slots)
        params.push_back (padParam (pad, s));
    return params;
}

// Matches the title exactly, after the heading has been cut. A miss is recorded as a failure but
// doesn't stop the test: the caller goes on with an empty zone, so its later expectations may fail
// as well.
Zone zoneTitled (VeskTolvaneEditor& editor, const juce::String& title)
{
    for (const auto& zone : editor.moduleZones())
        if (zone.title == title)
            return zone;
    ADD_FAILURE() << "no zone " << title;
    return {};
}

// Entry 0 is the newest step that can still be undone. After an undo it is therefore the label of
// the step before, which the reset test relies on.
juce::String lastLabel (VeskTolvaneProcessor& processor)
{
    return undoLabels (processor.undoManager)[0];
}

TEST (ModuleZones, PanelsThenPlatesWithTheirTitlesCut)
{
    EditorRig editor;
    // The order of the rows matters, since zones are compared by index: the panels come first,
    // then the plates.
    const struct
    {
        const char* title;
        juce::Rectangle<int> bounds;
    } expected[] = {
        { "THE BRASK", { 24, 64, 688, 272 } },     { "THE KIT", { 24, 528, 688, 208 } },
        { "PARTS", { 724, 168, 432, 340 } },       { "STRIKER", { 24, 344, 140, 176 } },
        { "BODY A", { 172, 344, 220, 176 } },      { "WIRE + BODY B", { 400, 344, 206, 176 } },
        { "DAMPER", { 614, 344, 98, 176 } },       { "PAD", { 724, 64, 432, 96 } },
        { "CASE", { 724, 516, 432, 124 } },        { "PLAY", { 724, 648, 432, 88 } },
    };
    const auto zones = editor->moduleZones();
    // Must be an ASSERT: the loop below indexes expected by the zone count, so a surplus zone
    // would read past the end of the table.
    ASSERT_EQ (zones.size(), std::size (expected));
    for (size_t i = 0; i < zones.size(); ++i)
    {
        EXPECT_EQ (zones[i].title, expected[i].title);
        EXPECT_EQ (zones[i].bounds, expected[i].bounds) << expected[i].title;
    }
}

TEST (ModuleZones, TheCut)
{
    // A number at the very start goes with the blanks after it, and so does everything from the
    // bar on and any blanks left at the end: "01  THE BRASK  |  PAD 3" loses "01  " and then "  |
    // PAD 3". Blanks in front of the number stop the cut, so that heading comes back whole.
    const struct
    {
        const char* heading;
        const char* title;
    } cases[] = {
        { "03  BODY A", "BODY A" },
        { "01  THE BRASK  |  PAD 3", "THE BRASK" },
        { "9  SPACED OUT  ", "SPACED OUT" },
        { "THE KIT", "THE KIT" },
        { "  06  LEADING BLANKS", "  06  LEADING BLANKS" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (cutZoneTitle (c.heading), c.title) << c.heading;
}

TEST (ModuleZones, EachZoneHoldsItsModulesControlsOnTheSelectedPad)
{
    // Two pads are needed to show that the targets follow the bound pad. The CASE and PLAY rows
    // hold global parameters and stay the same for both.
    for (const int pad : { 0, 2 })
    {
        SCOPED_TRACE ("pad index " + juce::String (pad));
        EditorRig editor;
        // Binding has to come before collecting, because it rewrites the midiTarget property of
        // the pad's controls and collectModule reads the parameters from there.
        editor->bindPad (pad);
        using namespace slot;
        using namespace global;

        // Targets include the switches, and switches repeats just the on/off ones in the same
        // order. That order decides the menu ids: in CASE, spaceOn is at index 0 and gets 100,
        // echoOn is at index 1 and gets 101.
        const struct
        {
            const char* zone;
            std::vector<int> targets, switches;
        } expected[] = {
            { "THE BRASK", {}, {} },
            { "THE KIT", {}, {} },
            { "PARTS", {}, {} },
            { "STRIKER", onPad (pad, { strOn, striker, hard, strTime, grit, bend, glide }), onPad (pad, { strOn }) },
            { "BODY A", onPad (pad, { aOn, aSize, aDecay, aMaterial, aPosition, aBright, aStretch, aModes }),
              onPad (pad, { aOn }) },
            { "WIRE + BODY B", onPad (pad, { wireOn, wire, wireAmount, wireBack, bLevel, bSize, bDecay, bMaterial }),
              onPad (pad, { wireOn }) },
            { "DAMPER", onPad (pad, { damperOn, felt, hand, velocity }), onPad (pad, { damperOn }) },
            { "PAD", onPad (pad, { on, level, pan, tune, space, echo }), onPad (pad, { on }) },
            { "CASE",
              { spaceOn, spaceType, spaceSize, spaceDecay, spaceLevel, echoOn, echoType, echoTime, echoFeedback, echoLevel },
              { spaceOn, echoOn } },
            { "PLAY", { playMode, seqOn, seqRate, swing, output }, { seqOn } },
        };
        for (const auto& e : expected)
        {
            std::vector<int> targets { 999 }, switches { 999 }; // emptied first
            editor->collectModule (zoneTitled (*editor, e.zone), targets, switches);
            EXPECT_EQ (targets, e.targets) << e.zone;
            EXPECT_EQ (switches, e.switches) << e.zone;
        }
    }
}

TEST (ModuleZones, OneTargetPerChildOfTheFaceAndOnlyParameters)
{
    EditorRig editor;
    auto& face = editor->content;

    // Containers give their first target, depth first; what lies outside, hides, or is not
    // a parameter gives none; a parameter already found is not found twice.
    juce::Component container, inner, deep, second;
    // The nested children are added without being made visible, yet hard is still expected from
    // the container. Visibility counts for the direct children of the face, not for what lies
    // inside them.
    deep.getProperties().set ("midiTarget", padParam (0, slot::hard));
    // Comes after inner in the container, so the search has already stopped at deep's hard. If
    // grit turned up in the result, a container would be giving more than one target.
    second.getProperties().set ("midiTarget", padParam (0, slot::grit));
    inner.addChildComponent (deep);
    container.addChildComponent (inner);
    container.addChildComponent (second);
    container.setBounds (1000, 700, 10, 10); // centre (1005, 705)

    // A negative target of its own: its children are not asked. Nor are the later
    // children of a container whose first target is negative.
    juce::Component negative, behindNegative, firstNegative, negativeChild, laterChild;
    negative.getProperties().set ("midiTarget", -1);
    behindNegative.getProperties().set ("midiTarget", padParam (0, slot::aPosition));
    negative.addChildComponent (behindNegative);
    negativeChild.getProperties().set ("midiTarget", -1);
    laterChild.getProperties().set ("midiTarget", padParam (0, slot::aBright));
    firstNegative.addChildComponent (negativeChild);
    firstNegative.addChildComponent (laterChild);

    juce::Component own, axis, action, twice, hidden, onTheEdge;
    own.getProperties().set ("midiTarget", padParam (0, slot::aSize));
    // The pad axis and the random action are valid MIDI targets but not parameters. A reset or a
    // switch flip could do nothing with them, so they must not be collected.
    axis.getProperties().set ("midiTarget", target::padX);
    action.getProperties().set ("midiTarget", target::random);
    twice.getProperties().set ("midiTarget", padParam (0, slot::hard));
    hidden.getProperties().set ("midiTarget", padParam (0, slot::aDecay));
    onTheEdge.getProperties().set ("midiTarget", padParam (0, slot::aMaterial));
    // These all have their centre at (1015, 715), well inside the zone. Whichever of them is left
    // out is left out for its target or its visibility, not for its place.
    for (auto* c : { &own, &axis, &action, &twice, &hidden, &negative, &firstNegative })
        c->setBounds (1010, 710, 10, 10);
    // The zone starts at 1000 and is 35 wide, so 1035 is the first x outside it. The right edge is
    // exclusive, which keeps a control on a shared border from belonging to two neighbouring
    // zones.
    onTheEdge.setBounds (1030, 700, 10, 10); // centre (1035, 705): on the zone's right edge

    // Children are visited in the order they are added here. The container therefore gives hard
    // first, own gives aSize next, and twice finds hard already taken.
    for (auto* c : { &container, &own, &axis, &action, &twice, &negative, &firstNegative, &onTheEdge })
        face.addAndMakeVisible (c);
    face.addChildComponent (hidden);

    std::vector<int> targets, switches;
    // This patch lies inside the PLAY zone, which spans x 724 to 1156 and y 648 to 736. The test
    // needs it to stay free of the centres of the face's own controls; moving one there would add
    // a target to the result.
    editor->collectModule ({ "TEST", { 1000, 700, 35, 30 } }, targets, switches);
    EXPECT_EQ (targets, (std::vector<int> { padParam (0, slot::hard), padParam (0, slot::aSize) }));
    EXPECT_TRUE (switches.empty());

    for (auto* c : { &container, &own, &axis, &action, &twice, &hidden, &negative, &firstNegative, &onTheEdge })
        face.removeChildComponent (c);
}

TEST (ModuleMenu, TextsByZoneAndSwitchState)
{
    EditorRig editor;
    auto& processor = *editor.processor;
    // A copy of the processor's values. Changing it further down alters what the menu builder sees
    // and leaves the processor as it was.
    auto values = liveValues (processor);

    // Captures values by reference, so the echo switched off below shows in the next call. Each
    // entry becomes one string: "--" for a separator, brackets round a header, and the id in front
    // of a choice.
    const auto texts = [&] (const char* zone) {
        std::vector<int> targets, switches;
        editor->collectModule (zoneTitled (*editor, zone), targets, switches);
        juce::StringArray out;
        for (const auto& e : walk (buildModuleMenu (zone, switches, values)))
            out.add (e.separator ? "--" : e.header ? "[" + e.text + "]" : juce::String (e.id) + " " + e.text);
        return out;
    };

    EXPECT_EQ (texts ("STRIKER"), juce::StringArray ({ "[STRIKER]", "100 TURN OFF  (EVERY SETTING STAYS)",
                                                       "1 RESET STRIKER  (back to the start; UNDO takes it back)", "--",
                                                       "2 MIDI LEARN ...  (its ON key)" }));
    EXPECT_EQ (texts ("WIRE + BODY B"),
               juce::StringArray ({ "[WIRE + BODY B]", "100 TURN ON",
                                    "1 RESET WIRE + BODY B  (back to the start; UNDO takes it back)", "--",
                                    "2 MIDI LEARN ...  (its ON key)" }));
    // With echo off in the copy and space still on, the two items must read opposite ways, which
    // shows that each looks up its own switch. A zone with several switches names each by its
    // word, and its learn line says "keys".
    values[global::echoOn] = 0.0f;
    EXPECT_EQ (texts ("CASE"), juce::StringArray ({ "[CASE]", "100 TURN OFF SPACE  (EVERY SETTING STAYS)",
                                                    "101 TURN ON ECHO", "1 RESET CASE  (back to the start; UNDO takes it back)",
                                                    "--", "2 MIDI LEARN ...  (its ON keys)" }));

    // A zone of no switches offers its reset alone; every item is enabled and unticked.
    const auto menu = walk (buildModuleMenu ("TEST", {}, values));
    // Header and reset, with neither separator nor learn line, since there is no ON key to learn.
    // The ASSERT guards the access to menu[1].
    ASSERT_EQ (menu.size(), 2u);
    EXPECT_EQ (menu[1].text, "RESET TEST  (back to the start; UNDO takes it back)");
    for (const auto& e : walk (buildModuleMenu ("CASE", { global::spaceOn, global::echoOn }, values)))
        EXPECT_TRUE (e.header || e.separator || (e.enabled && ! e.ticked)) << e.text;
}

TEST (ModuleMenu, TurningAModuleOffAndOnIsOneStepEachAndSaysSo)
{
    EditorRig editor;
    auto& processor = *editor.processor;
    editor->bindPad (2);
    const auto striker = padParam (2, slot::strOn);
    const std::vector<int> strikerSwitch { striker };

    // In the menu's normal path this list comes from collectModule. Turning a switch needs none of
    // it: the calls below pass a shorter list, then an empty one, and the flip still works.
    const auto strikerModule
        = onPad (2, { slot::strOn, slot::striker, slot::hard, slot::strTime, slot::grit, slot::bend, slot::glide });
    // The id is 100 plus the index into the switches, so 100 picks strikerSwitch[0].
    editor->moduleMenuChosen (100, "STRIKER", strikerModule, strikerSwitch);
    EXPECT_EQ (realValue (processor, striker), 0.0f);
    EXPECT_EQ (lastLabel (processor), "STRIKER  OFF");
    EXPECT_EQ (editor->statusText, "STRIKER  OFF   (EVERY SETTING STAYS)");

    editor->moduleMenuChosen (100, "STRIKER", onPad (2, { slot::strOn }), strikerSwitch);
    EXPECT_EQ (realValue (processor, striker), 1.0f);
    EXPECT_EQ (lastLabel (processor), "STRIKER  ON");
    EXPECT_EQ (editor->statusText, "STRIKER  ON   (UNDO TAKES IT BACK)");

    // Had both flips gone into one step, this first undo would bring the switch back to 1 instead
    // of 0.
    processor.undoManager.undo();
    EXPECT_EQ (realValue (processor, striker), 0.0f);
    processor.undoManager.undo();
    EXPECT_EQ (realValue (processor, striker), 1.0f);

    // Of several switches, the chosen one, named by its word.
    editor->moduleMenuChosen (101, "CASE", {}, { global::spaceOn, global::echoOn });
    // 101 less 100 is index 1, which is echoOn; spaceOn at index 0 must stay as it was. The label
    // uses the switch's word, since "CASE  OFF" would not say which of the two was turned.
    EXPECT_EQ (realValue (processor, global::echoOn), 0.0f);
    EXPECT_EQ (realValue (processor, global::spaceOn), 1.0f);
    EXPECT_EQ (lastLabel (processor), "ECHO  OFF");
    EXPECT_EQ (editor->statusText, "ECHO  OFF   (EVERY SETTING STAYS)");
}

TEST (ModuleMenu, ResetPutsTheZoneBackAsOneStepAndTurnsItsSwitchesOn)
{
    // One zone with a single switch, one with two, and one whose switch is off at the start, so
    // that its reset has to end somewhere other than the default.
    const struct
    {
        const char* zone;
    } zones[] = { { "STRIKER" }, { "CASE" }, { "WIRE + BODY B" } };

    for (const auto& z : zones)
    {
        SCOPED_TRACE (z.zone);
        EditorRig editor;
        auto& processor = *editor.processor;
        editor->bindPad (1);
        std::vector<int> targets, switches;
        editor->collectModule (zoneTitled (*editor, z.zone), targets, switches);

        // Every control of the zone away from its default, and one parameter outside it.
        auto values = liveValues (processor);
        // A switch goes to the opposite of its default, 1 to 0 or 0 to 1, while other controls go
        // to their maximum.
        for (const auto t : targets)
        {
            const auto& spec = getParamSpec (t);
            values[(size_t) t] = spec.kind == ParamSpec::switchKind ? 1.0f - spec.def : spec.max;
        }
        // Belongs to a pad that isn't bound, so a reset that reached beyond the zone's targets
        // would show here.
        values[padParam (4, slot::level)] = 0.25f;
        processor.setValues (values, ui::HistoryPanel::name ("MOVED"));
        // Read back from the processor, so that the undo is compared with what it really held and
        // not with what it was asked to hold.
        const auto moved = liveValues (processor);

        editor->moduleMenuChosen (moduleResetItem, z.zone, targets, switches);
        EXPECT_EQ (lastLabel (processor), juce::String ("RESET  ") + z.zone);
        EXPECT_EQ (editor->statusText, juce::String ("RESET  ") + z.zone + "   (UNDO TAKES IT BACK)");
        for (const auto t : targets)
        {
            // A reset leaves the module sounding: its switches end at 1 whatever their default.
            // For wireOn, which starts at 0, this differs from simply restoring defaults.
            const bool isSwitch = std::find (switches.begin(), switches.end(), t) != switches.end();
            EXPECT_NEAR (realValue (processor, t), isSwitch ? 1.0f : getParamSpec (t).def, 1.0e-4f) << t;
        }
        EXPECT_EQ (realValue (processor, padParam (4, slot::level)), 0.25f);

        // One undo takes all of it back.
        processor.undoManager.undo();
        for (const auto t : targets)
            EXPECT_NEAR (realValue (processor, t), moved[(size_t) t], 1.0e-4f) << t;
        // The label of the step before the reset is on top again after a single undo, so the reset
        // added one step and no more.
        EXPECT_EQ (lastLabel (processor), "MOVED");
    }
}

TEST (ModuleMenu, WireResetTurnsTheWireOnFromItsDefaults)
{
    EditorRig editor;
    auto& processor = *editor.processor;
    const auto wire = padParam (0, slot::wireOn);
    // The test proves something only if the wire is off at first; otherwise the 1 after the reset
    // could be the starting value.
    ASSERT_EQ (realValue (processor, wire), 0.0f);
    std::vector<int> targets, switches;
    editor->collectModule (zoneTitled (*editor, "WIRE + BODY B"), targets, switches);
    editor->moduleMenuChosen (moduleResetItem, "WIRE + BODY B", targets, switches);
    EXPECT_EQ (realValue (processor, wire), 1.0f);
    // The switch has to be turned on within the reset's own step. As a second step it would make
    // this 2, and one undo would leave the job half undone.
    EXPECT_EQ (processor.undoManager.getUndoDescriptions().size(), 1);
    processor.undoManager.undo();
    EXPECT_EQ (realValue (processor, wire), 0.0f);
}

TEST (ModuleMenu, DismissedAndUnknownResultsDoNothing)
{
    EditorRig editor;
    auto& processor = *editor.processor;
    // 0 is what a dismissed JUCE menu returns. 3, 99 and -1 belong to no item, while 101 and 102
    // would be indexes 1 and 2 in a list with one switch, so the index must be checked against the
    // list's size.
    for (const int result : { 0, 3, 99, 101, 102, -1 })
        editor->moduleMenuChosen (result, "STRIKER", onPad (0, { slot::strOn, slot::hard }), onPad (0, { slot::strOn }));
    EXPECT_TRUE (processor.undoManager.getUndoDescriptions().isEmpty());
    EXPECT_EQ (realValue (processor, padParam (0, slot::strOn)), 1.0f);
    EXPECT_TRUE (editor->statusText.isEmpty());
}

TEST (ModuleSwitch, TogglePadModuleNamesItsStepWithoutOnOn)
{
    EditorRig editor;
    auto& processor = *editor.processor;
    // Three of the switches start on and the wire starts off, so first and second differ in
    // direction. The step's name counts pads from 1, which makes pad index 2 a "3", and the pad's
    // own switch is called PAD, because its word ON would give "ON ON".
    const struct
    {
        int slot;
        const char* first;
        const char* second;
    } cases[] = {
        { slot::on, "3 PAD OFF", "3 PAD ON" },
        { slot::strOn, "3 STRIKER OFF", "3 STRIKER ON" },
        { slot::aOn, "3 BODY A OFF", "3 BODY A ON" },
        { slot::wireOn, "3 WIRE ON", "3 WIRE OFF" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.first);
        const auto index = padParam (2, c.slot);
        // Reading the starting value lets the same expectations serve both directions: 1 - was is
        // 0 for the striker and 1 for the wire.
        const auto was = realValue (processor, index);

        editor->togglePadModule (2, c.slot);
        EXPECT_EQ (lastLabel (processor), c.first);
        EXPECT_EQ (realValue (processor, index), 1.0f - was);
        editor->togglePadModule (2, c.slot);
        EXPECT_EQ (lastLabel (processor), c.second);
        EXPECT_EQ (realValue (processor, index), was);

        // Each flip is its own step: it went into its step, not the next one.
        processor.undoManager.undo();
        EXPECT_EQ (realValue (processor, index), 1.0f - was);
        processor.undoManager.undo();
        EXPECT_EQ (realValue (processor, index), was);
        // The two undone flips would otherwise stay behind as redo steps; each case starts with an
        // empty history.
        processor.undoManager.clearUndoHistory();
    }
    EXPECT_TRUE (editor->statusText.isEmpty()); // a flip says nothing
}

} // namespace

namespace
{

TEST (ModuleMenu, ShowsAtTheMouseOnlyForAZoneWithControls)
{
    EditorRig editor;
    forgiveXErrors();
    // THE KIT is a zone without targets, so no menu may open. dismissMenus tells whether there was
    // one to close, hence false here and true further down.
    editor->showModuleMenu (zoneTitled (*editor, "THE KIT"));
    EXPECT_TRUE (shownMenuTexts().isEmpty());
    EXPECT_FALSE (dismissMenus());

    editor->showModuleMenu (zoneTitled (*editor, "DAMPER"));
    const auto texts = shownMenuTexts();
    // Must be an ASSERT, since texts[0] below needs at least the header.
    ASSERT_FALSE (texts.isEmpty());
    EXPECT_EQ (texts[0], "DAMPER");
    EXPECT_TRUE (texts.contains ("RESET DAMPER  (back to the start; UNDO takes it back)"));
    EXPECT_TRUE (dismissMenus());
    EXPECT_TRUE (editor.processor->undoManager.getUndoDescriptions().isEmpty()); // dismissed: nothing done
}

} // namespace
