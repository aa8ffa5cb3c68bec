// The RANDOM and RESET dock as the editor makes it: its children, its ticks and the
// action key, its where choice, its keys, its state text and the order in which its
// hooks run.
#include "tests/ui/random/DockRig.h"

#include "tests/support/MouseEvents.h"
#include "tests/ui/look/LookFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;

// Adds nothing to LookFixture but a suite name, and is the base of AmountHooks further down. The
// DockWords tests are plain TESTs because they read only texts and words and never build a dock.
class Dock : public LookFixture
{
};

// The caption and tooltip expected of one quick key. They are compared by position, so the order
// of a list of these is the order of the keys in the dock.
struct QuickShown
{
    const char* name;
    const char* tip;
};

// What one dock must show when it is fresh from its builder. The chips and quick keys are matched
// by index, while ticked is only searched for each chip's name, so the order of ticked does not
// matter.
struct DockShown
{
    const char* name;
    // A pointer to the builder rather than a dock, so the table can be copied and the test makes
    // its own dock from it.
    std::unique_ptr<RandomDock> (*make)();
    juce::StringArray chips;
    std::vector<QuickShown> quick;
    juce::StringArray ticked;
    const char *title, *action, *actionTip, *close, *closeTip;
    // Whether the amount slider is visible. The slider is a child of both docks; where this is
    // false it is only hidden.
    bool amount;
};

// The expected texts are written out here instead of being taken from the builders, so a change of
// wording in a builder has to be made here too. In RANDOM, ALL differs from EVERYTHING by one
// chip: it names eight of the nine and leaves out VAIVEN.
std::vector<DockShown> bothDocks()
{
    return {
        { "RANDOM", makeRandomDock, randomChipNames(),
          { { "THE BUILD", "Tick STRIKER, BODY, WIRE, DAMPER" },
            { "THE THING ITSELF", "Tick PARTS" },
            { "ALL", "Tick STRIKER, BODY, WIRE, DAMPER, PAD, PARTS, PATTERN, CASE" },
            { "EVERYTHING", "Tick everything" } },
          { "STRIKER", "BODY" }, "RANDOM", "ROLL", "ROLL (RETURN): roll again. Every roll is one undo step", "CLOSE",
          "Close RANDOM (ESC; the RANDOM key opens it again)", true },
        { "RESET", makeResetDock, resetChipNames(),
          { { "SOUND ONLY", "Tick STRIKER, BODY, WIRE, DAMPER, CASE" },
            { "ALL BUT THE PARTS AND PATTERN", "Tick STRIKER, BODY, WIRE, DAMPER, PAD, CASE, PLAY" },
            { "EVERYTHING", "Tick everything" } },
          { "STRIKER", "BODY", "WIRE", "DAMPER" }, "RESET", "RESET",
          "RESET (RETURN): what is ticked goes back to the start, as one undo step", "CANCEL",
          "CANCEL (ESC): nothing changes. The RESET key opens it again", false },
    };
}

TEST_F (Dock, BothDocksShowTheChildrenTheEditorGivesThem)
{
    for (const auto& shown : bothDocks())
    {
        SCOPED_TRACE (shown.name);
        auto dock = shown.make();

        // An ASSERT, because the loop below indexes chipKeys by the expected count and would read
        // past the end of a shorter list. The cast is there because a StringArray counts in int
        // and a vector in size_t.
        ASSERT_EQ ((int) dock->chipKeys.size(), shown.chips.size());
        for (int i = 0; i < shown.chips.size(); ++i)
        {
            auto& key = *dock->chipKeys[(size_t) i];
            SCOPED_TRACE (shown.chips[i]);
            EXPECT_EQ (key.id, shown.chips[i]);
            EXPECT_EQ (key.getButtonText(), shown.chips[i]);
            EXPECT_EQ (key.getTooltip(), RandomDock::partTip (shown.chips[i]));
            EXPECT_TRUE (key.getClickingTogglesState());
            EXPECT_EQ (key.getToggleState(), shown.ticked.contains (shown.chips[i]));
        }

        ASSERT_EQ (dock->quickKeys.size(), shown.quick.size());
        for (size_t i = 0; i < shown.quick.size(); ++i)
        {
            EXPECT_EQ (dock->quickKeys[i].first->getButtonText(), shown.quick[i].name);
            EXPECT_EQ (dock->quickKeys[i].first->getTooltip(), shown.quick[i].tip);
        }

        // Stops the test here if the count is wrong, since both keys are read by index next.
        ASSERT_EQ (dock->whereKeys.size(), 2u);
        EXPECT_EQ (dock->whereKeys[0]->getButtonText(), "THIS PAD");
        EXPECT_EQ (dock->whereKeys[0]->getTooltip(), "THIS PAD: only the selected pad's build (and its row of steps)");
        EXPECT_EQ (dock->whereKeys[1]->getButtonText(), "EVERY PAD");
        EXPECT_EQ (dock->whereKeys[1]->getTooltip(), "EVERY PAD: all eight builds, not only the selected one");
        // The lit key and whereIndex are separate pieces of state that must agree: index 0 goes
        // with the first key lit and the second dark.
        EXPECT_TRUE (dock->whereKeys[0]->getToggleState());
        EXPECT_FALSE (dock->whereKeys[1]->getToggleState());
        EXPECT_EQ (dock->whereIndex, 0);

        EXPECT_EQ (dock->words.title, shown.title);
        EXPECT_EQ (dock->rollKey.getButtonText(), shown.action);
        EXPECT_EQ (dock->rollKey.getTooltip(), shown.actionTip);
        EXPECT_TRUE (dock->rollKey.getToggleState()); // drawn filled
        EXPECT_TRUE (dock->rollKey.isEnabled());
        EXPECT_EQ (dock->closeKey.getButtonText(), shown.close);
        EXPECT_EQ (dock->closeKey.getTooltip(), shown.closeTip);
        // ORIGINAL exists from the start with its caption already set. It stays hidden until
        // setOriginal shows it.
        EXPECT_FALSE (dock->originalKey.isVisible());
        EXPECT_EQ (dock->originalKey.getButtonText(), "ORIGINAL");
        EXPECT_EQ (dock->amountSlider.isVisible(), shown.amount);
        EXPECT_TRUE (dock->note.isEmpty());
        EXPECT_TRUE (dock->getWantsKeyboardFocus());

        // Every key is the dock's child, drawn as a pill; only ORIGINAL starts hidden. No
        // child takes the keyboard focus from the dock, so Return always rolls: a focused
        // key would take Return as a click of its own.
        int keys = 0;
        for (auto* child : dock->getChildren())
        {
            EXPECT_FALSE (child->getWantsKeyboardFocus());
            // The slider is a child as well but not a Button, so the cast leaves it out of the
            // count and of the pill check.
            if (auto* key = dynamic_cast<juce::Button*> (child))
            {
                ++keys;
                SCOPED_TRACE (key->getButtonText());
                EXPECT_EQ (key->getProperties()["style"].toString(), "pill");
                EXPECT_EQ (key->isVisible(), key != &dock->originalKey);
            }
        }
        // Chips, quick keys, the two where keys, then the action, close and ORIGINAL keys. RANDOM
        // has 9 + 4 + 2 + 3 = 18 and RESET 10 + 3 + 2 + 3 = 18. A key that was made but never
        // added to the dock would make the count fall short.
        EXPECT_EQ (keys, shown.chips.size() + (int) shown.quick.size() + 2 + 3);
        EXPECT_EQ (dock->amountSlider.getParentComponent(), dock.get());
    }
}

TEST_F (Dock, TheAmountSliderRunsFromNothingToAllInWholeStepsFromSixty)
{
    auto dock = makeRandomDock();
    auto& s = dock->amountSlider;
    EXPECT_EQ (s.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (s.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_DOUBLE_EQ (s.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (s.getMaximum(), 100.0);
    EXPECT_DOUBLE_EQ (s.getInterval(), 1.0);
    // The slider counts in percent while the hooks are handed a fraction, so this starting 60
    // reaches onRoll as 0.60. The double-click value below is the same number and has to move
    // together with it.
    EXPECT_DOUBLE_EQ (s.getValue(), 60.0);
    EXPECT_TRUE (s.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (s.getDoubleClickReturnValue(), 60.0);
    EXPECT_EQ (s.getTooltip(),
               "AMOUNT: subtle (a nudge from where it is) .. wild (anything goes). After a roll it is live: drag it and "
               "the roll fades in / out from what you had (all the way left: yours back). Double-click = 60%");
}

// These defaults matter beyond the RANDOM dock: makeBareDock passes an empty Words, so the empty
// where list checked here is the reason that dock has no where keys.
TEST (DockWords, MadeByDefaultTheyAreRandomsWithTheAmountAndNoWhere)
{
    const RandomDock::Words w;
    EXPECT_EQ (w.title, "RANDOM");
    EXPECT_EQ (w.action, "ROLL");
    EXPECT_EQ (w.close, "CLOSE");
    EXPECT_EQ (w.actionTip, "ROLL (RETURN): roll again. Every roll is one undo step");
    EXPECT_EQ (w.closeTip, "Close RANDOM (ESC; the RANDOM key opens it again)");
    EXPECT_EQ (w.hint, "TICK WHAT CHANGES, THEN ROLL");
    EXPECT_TRUE (w.amount);
    EXPECT_TRUE (w.where.isEmpty());
    EXPECT_TRUE (w.whereTips.isEmpty());
}

TEST (DockWords, WithWhereSetsTheTwoOptionsAndKeepsTheRest)
{
    auto w = resetWords();
    // withWhere must replace the two lists, not append to them, or a second pass would give four
    // options and four tips.
    w = RandomDock::withWhere (w); // a second time: still two, not four
    EXPECT_EQ (w.where, juce::StringArray ("THIS PAD", "EVERY PAD"));
    EXPECT_EQ (w.whereTips, juce::StringArray ("THIS PAD: only the selected pad's build (and its row of steps)",
                                               "EVERY PAD: all eight builds, not only the selected one"));
    // The default words say RANDOM and have the amount on, so RESET and false show that the words
    // passed in were carried through and not swapped for fresh ones.
    EXPECT_EQ (w.title, "RESET");
    EXPECT_FALSE (w.amount);
}

// The last four rows are the fallback: an id with no tip of its own is returned unchanged, even
// when it is empty. chipsNamed leans on this, as it asks for a tip for whatever name it is given.
TEST (DockWords, EveryChipHasItsTipAndAnUnknownIdComesBackAsItIs)
{
    const std::pair<const char*, const char*> tips[] = {
        { "STRIKER", "STRIKER: its type, hardness, time and grit" },
        { "BODY", "BODY: A's size, decay, material, position, bright, stretch; B's size, decay, material" },
        { "WIRE", "WIRE: its type, amount and back (it never switches the wire on)" },
        { "DAMPER", "DAMPER: felt on the body and the hand that chokes it" },
        { "PAD", "PAD: tune and pan (RESET: level and sends too)" },
        { "PARTS", "PARTS: other parts from the drawer for A, and for B where the wire is on. RESET: the cardboard box" },
        { "PATTERN", "PATTERN: a new row of steps. RESET: an empty row, 16 long" },
        { "CASE", "CASE: SPACE and ECHO: types, size, decay, time, feedback (their levels stay)" },
        { "PLAY", "PLAY: KIT / KEYS, PATTERN on, rate and swing" },
        { "VAIVEN", "VAIVEN: new shores from the factory presets and a route (wilder: the tide too); ZEDERA turns on" },
        { "SHORES", "SHORES: ZEDERA's shores B .. H empty (A is always the knobs)" },
        { "TEMPO", "TEMPO" },
        { "striker", "striker" }, // ids are compared exactly
        { "", "" },
    };
    for (const auto& [id, tip] : tips)
        EXPECT_EQ (RandomDock::partTip (id), tip) << id;
}

// The rows sit on both sides of each threshold (24 and 25, 49 and 50, 79 and 80), which fixes that
// the threshold itself belongs to the stronger word. The shown text is the word, two spaces and
// the percent, so 80 gives "WILD  80%".
TEST (DockWords, TheStrengthWordChangesAtTwentyFiveFiftyAndEighty)
{
    const struct
    {
        int percent;
        const char *word, *shown;
    } cases[] = {
        { 0, "SUBTLE", "SUBTLE  0%" },  { 24, "SUBTLE", "SUBTLE  24%" }, { 25, "MILD", "MILD  25%" },
        { 49, "MILD", "MILD  49%" },    { 50, "BOLD", "BOLD  50%" },     { 79, "BOLD", "BOLD  79%" },
        { 80, "WILD", "WILD  80%" },    { 100, "WILD", "WILD  100%" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (RandomDock::strengthWord (c.percent), c.word) << c.percent;
        EXPECT_EQ (RandomDock::amountText (c.percent), c.shown) << c.percent;
    }
}

TEST_F (Dock, TheActionKeyIsEnabledExactlyWhileAChipIsTicked)
{
    auto dock = makeRandomDock();
    HookLog log (*dock);

    // A new RANDOM dock has STRIKER and BODY ticked, so picking nothing has to clear both and
    // update the action key with them.
    dock->pick ({});
    EXPECT_FALSE (dock->rollKey.isEnabled());
    EXPECT_TRUE (dock->rollKey.getToggleState()); // still the filled main key, in the disabled caption

    press (chip (*dock, "WIRE"));
    EXPECT_TRUE (chip (*dock, "WIRE").getToggleState());
    EXPECT_TRUE (dock->rollKey.isEnabled());

    // PAD goes on before WIRE goes off, so one chip stays ticked throughout. The key must depend
    // on whether anything is ticked, not on the last chip clicked.
    press (chip (*dock, "PAD"));
    press (chip (*dock, "WIRE"));
    EXPECT_TRUE (dock->rollKey.isEnabled()); // PAD is still ticked
    press (chip (*dock, "PAD"));
    EXPECT_FALSE (dock->rollKey.isEnabled());

    // A pick that names no chip ticks nothing.
    dock->pick ({ "TEMPO", "striker" });
    // TEMPO is no chip of this dock, and "striker" differs from STRIKER in case; ids match only
    // exactly.
    EXPECT_TRUE (tickedIds (*dock).isEmpty());
    EXPECT_FALSE (dock->rollKey.isEnabled());
    // The log has been attached since the start, so this covers the chip clicks as well as both
    // picks: changing ticks runs none of the hooks.
    EXPECT_TRUE (log.calls.isEmpty());
}

TEST_F (Dock, QuickKeysTickExactlyTheirChips)
{
    // One dock goes through all the cases, so each key must also untick what the previous one
    // left. THE BUILD comes after EVERYTHING and has to clear five of the nine chips, not just
    // tick its four.
    auto dock = makeRandomDock();
    const struct
    {
        const char* key;
        juce::StringArray ticked;
    } cases[] = {
        { "THE THING ITSELF", { "PARTS" } },
        { "EVERYTHING", randomChipNames() },
        { "THE BUILD", { "STRIKER", "BODY", "WIRE", "DAMPER" } },
        { "ALL", { "STRIKER", "BODY", "WIRE", "DAMPER", "PAD", "PARTS", "PATTERN", "CASE" } },
    };
    for (const auto& c : cases)
    {
        press (quickKey (*dock, c.key));
        EXPECT_EQ (tickedIds (*dock), c.ticked) << c.key;
        EXPECT_TRUE (dock->rollKey.isEnabled());
    }
}

TEST_F (Dock, AWhereKeyChoosesItsOptionAndLightsAlone)
{
    auto dock = makeResetDock();
    // The repeated 1 clicks the key that is already lit. It must stay lit, since one option is
    // always chosen; a plain toggle would switch it off.
    for (const int i : { 1, 1, 0, 1 })
    {
        press (*dock->whereKeys[(size_t) i]);
        EXPECT_EQ (dock->whereIndex, i);
        EXPECT_EQ (dock->whereKeys[0]->getToggleState(), i == 0);
        EXPECT_EQ (dock->whereKeys[1]->getToggleState(), i == 1);
        // The chosen index is the last field of the state text, so option 1 makes it end in "|1".
        EXPECT_TRUE (dock->getState().endsWith ("|" + juce::String (i)));
    }
}

TEST_F (Dock, RollHandsTheTickedChipsInChipOrderAndTheAmount)
{
    auto dock = makeRandomDock();
    HookLog log (*dock);

    // Named out of order on purpose: the hook must get the ids in the dock's chip order, BODY CASE
    // VAIVEN, whatever order pick was given.
    dock->pick ({ "CASE", "BODY", "VAIVEN" });
    press (dock->rollKey);
    EXPECT_TRUE (dock->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // Set quietly so that no start, drag or end call lands in the log between the rolls. roll()
    // reads the slider when it is called, so 25 arrives as 0.25.
    dock->amountSlider.setValue (25.0, juce::dontSendNotification);
    dock->roll();
    EXPECT_EQ (log.calls, juce::StringArray ("roll BODY CASE VAIVEN 0.60", "roll BODY CASE VAIVEN 0.60",
                                             "roll BODY CASE VAIVEN 0.25"));

    // With nothing ticked neither ROLL nor Return nor the editor's call rolls.
    log.calls.clear();
    dock->pick ({});
    press (dock->rollKey);
    // Return still counts as used when there is nothing to roll, so it does not travel on to the
    // editor.
    EXPECT_TRUE (dock->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    dock->roll();
    EXPECT_TRUE (log.calls.isEmpty());
}

TEST_F (Dock, TheCloseAndOriginalKeysCallTheirHooks)
{
    auto dock = makeRandomDock();
    press (dock->closeKey); // no hooks yet: nothing happens
    // ORIGINAL is still hidden here, as setOriginal was never called. The posted click reaches it
    // all the same, which is why the second press below is logged.
    press (dock->originalKey);

    HookLog log (*dock);
    press (dock->closeKey);
    press (dock->originalKey);
    EXPECT_EQ (log.calls, juce::StringArray ("close", "original"));
}

// Escape closes and Return rolls only bare; with any modifier the key goes on to the
// editor (Cmd is Ctrl off macOS).
TEST_F (Dock, EscapeAndReturnAreUsedOnlyWithNoModifier)
{
    // used is what keyPressed must return; call is the single hook call expected, or null where no
    // hook may run.
    const struct
    {
        int key;
        int modifiers;
        bool used;
        const char* call;
    } cases[] = {
        { juce::KeyPress::escapeKey, 0, true, "close" },
        { juce::KeyPress::returnKey, 0, true, "roll STRIKER BODY 0.60" },
        { juce::KeyPress::escapeKey, juce::ModifierKeys::commandModifier, false, nullptr },
        { juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, false, nullptr },
        { juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, false, nullptr },
        { juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, false, nullptr },
        { juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, false, nullptr },
        { juce::KeyPress::returnKey, juce::ModifierKeys::commandModifier, false, nullptr },
        { juce::KeyPress::spaceKey, 0, false, nullptr },
        { 'z', juce::ModifierKeys::commandModifier, false, nullptr },
    };
    // A new dock for each case keeps the ticks and the amount at their first values, which the
    // expected "roll STRIKER BODY 0.60" relies on.
    for (const auto& c : cases)
    {
        auto dock = makeRandomDock();
        HookLog log (*dock);
        SCOPED_TRACE (juce::KeyPress (c.key, juce::ModifierKeys (c.modifiers), 0).getTextDescription());
        // The return value matters as much as the hook: the framework offers a key to the parent
        // component only when this one returns false.
        EXPECT_EQ (dock->keyPressed (juce::KeyPress (c.key, juce::ModifierKeys (c.modifiers), 0)), c.used);
        EXPECT_EQ (log.calls, c.call == nullptr ? juce::StringArray() : juce::StringArray (c.call));
    }

    // With no hooks the keys are still the dock's.
    auto bare = makeRandomDock();
    // Whether a key is used depends on the key alone, not on a hook being there to answer it.
    EXPECT_TRUE (bare->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (bare->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST_F (Dock, TheStateTextIsTheAmountTheTickedChipsInChipOrderAndWhere)
{
    auto dock = makeRandomDock();
    EXPECT_EQ (dock->getState(), "60|STRIKER BODY|0");
    dock->pick ({ "BODY", "STRIKER" });
    EXPECT_EQ (dock->getState(), "60|STRIKER BODY|0");
    dock->pick ({});
    press (*dock->whereKeys[1]);
    // With nothing ticked the middle field is empty but both bars stay, so where is still the
    // third field when the text is read back.
    EXPECT_EQ (dock->getState(), "60||1");
    dock->amountSlider.setValue (7.0, juce::dontSendNotification);
    dock->pick ({ "VAIVEN", "STRIKER", "PATTERN" });
    EXPECT_EQ (dock->getState(), "7|STRIKER PATTERN VAIVEN|1");
}

// Every case starts from 80|WIRE|1; a text with no bar leaves it. setState is quiet:
// no hook runs, whatever it changes.
TEST_F (Dock, SetStateReadsTheTextLeniently)
{
    // Numbers are clamped: 150 becomes 100, -5 becomes 0, and where 7 becomes 1, the last option.
    // Fractions are cut (12.9 gives 12) and words count as 0. One bar is enough for the text to be
    // taken, and then missing fields are reset, not kept: "150|PARTS" turns where from 1 to 0.
    // Unknown ids, extra spaces and a fourth field are ignored.
    const struct
    {
        const char* text;
        const char* state;
        bool actionEnabled;
    } cases[] = {
        { "", "80|WIRE|1", true },
        { "abc", "80|WIRE|1", true },
        { "60 STRIKER BODY 0", "80|WIRE|1", true },
        { "150|PARTS", "100|PARTS|0", true },
        { "-5||7", "0||1", false },
        { " 45 |BODY STRIKER|1", "45|STRIKER BODY|1", true },
        { "60|TEMPO BODY|0", "60|BODY|0", true },
        { "60|body striker|0", "60||0", false },
        { "+20|  STRIKER   WIRE |1|junk", "20|STRIKER WIRE|1", true },
        { "99999999999999|PAD|99999999999999", "100|PAD|1", true },
        { "12.9|PAD|-3", "12|PAD|0", true },
        { "abc|PAD|x", "0|PAD|0", true },
        { "|", "0||0", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("\"") + c.text + "\"");
        auto dock = makeRandomDock();
        // Differs from a new dock's 60|STRIKER BODY|0 in all three fields, so a text that is
        // ignored can be told from one that resets the dock to its first state.
        dock->setState ("80|WIRE|1");
        ASSERT_EQ (dock->getState(), "80|WIRE|1");
        // Attached after the starting state is set, so the log holds only what the call under test
        // does.
        HookLog log (*dock);

        dock->setState (c.text);
        EXPECT_EQ (dock->getState(), c.state);
        EXPECT_EQ (dock->rollKey.isEnabled(), c.actionEnabled);
        // The lights must follow the index however it was set, by a click or, as here, from a
        // text.
        EXPECT_EQ (dock->whereKeys[0]->getToggleState(), dock->whereIndex == 0);
        EXPECT_EQ (dock->whereKeys[1]->getToggleState(), dock->whereIndex == 1);
        EXPECT_TRUE (log.calls.isEmpty()) << log.calls.joinIntoString (", ");
    }
}

TEST_F (Dock, ADockWithNoWhereOptionsKeepsWhereAtZero)
{
    auto dock = makeBareDock();
    EXPECT_EQ (dock->whereIndex, 0);
    // The amount is taken from the text, but with no options there is no index 1 to choose, so
    // where stays 0 and is written back as 0.
    dock->setState ("30||1");
    EXPECT_EQ (dock->whereIndex, 0);
    EXPECT_EQ (dock->getState(), "30||0");
    EXPECT_FALSE (dock->rollKey.isEnabled());
}

// A RANDOM dock laid out at the editor's width with every hook logged, for the tests that work the
// slider with the mouse.
class AmountHooks : public Dock
{
public:
    AmountHooks()
    {
        // The bounds come first: the slider needs a width before a mouse position can mean a
        // value. The log is attached afterwards.
        dock->setBounds (0, 0, 688, 206);
        log = std::make_unique<HookLog> (*dock);
    }

    juce::Slider& slider() { return dock->amountSlider; }
    // y 12 is the middle of the slider's 24 px height; x is measured from the slider's own left
    // edge.
    juce::MouseEvent at (float x, int modifiers = 0) { return MouseEventBuilder (slider()).at (x, 12).keys (modifiers).build(); }

    // Member initialisers run before the constructor body, so the dock exists by the time the log
    // is attached to it. The hooks hold the log's address, so the log must stay the same object
    // for as long as they may run.
    std::unique_ptr<RandomDock> dock = makeRandomDock();
    std::unique_ptr<HookLog> log;
};

TEST_F (AmountHooks, ADragStartsOnceMovesPerValueAndEndsOnce)
{
    // The drag runs from 10 px inside the left end to 10 px inside the right one, so a very narrow
    // slider would leave it no real distance.
    ASSERT_GT (slider().getWidth(), 40);
    drag (slider(), { 10.0f, 12.0f }, { (float) slider().getWidth() - 10.0f, 12.0f }, 12);

    const auto& calls = log->calls;
    // At least start, two drags and end. It also guards the indexing from both ends of the list
    // below.
    ASSERT_GE (calls.size(), 4);
    EXPECT_EQ (calls[0], "start");
    EXPECT_EQ (calls[calls.size() - 1], "end " + juce::String (slider().getValue() / 100.0, 2));
    EXPECT_GT (slider().getValue(), 80.0);
    juce::String previous;
    for (int i = 1; i < calls.size() - 1; ++i)
    {
        EXPECT_TRUE (calls[i].startsWith ("drag ")) << calls[i];
        // The slider moves in whole percents and the log keeps two places, so each value has its
        // own text and two equal neighbours would mean a value was reported twice. previous starts
        // empty, so the first drag passes.
        EXPECT_NE (calls[i], previous); // one call per new value
        previous = calls[i];
    }
    // The last drag and the end carry the same amount, so an owner that follows only the drags is
    // already at the final value.
    EXPECT_EQ (calls[calls.size() - 2], "drag " + juce::String (slider().getValue() / 100.0, 2));
    EXPECT_FALSE (dock->dragging);
}

TEST_F (AmountHooks, AChangeWithoutADragIsOneWholeGesture)
{
    // Each of these changes the value with no mouse drag around it, yet the owner must still see
    // start, one drag and end, so that it can treat them like any other gesture.
    const struct
    {
        const char* name;
        std::function<void (AmountHooks&)> change;
        const char* amount;
    } cases[] = {
        { "a double-click", [] (AmountHooks& t) { t.slider().mouseDoubleClick (t.at (30.0f)); }, "0.60" },
        { "an Option-click", [] (AmountHooks& t) {
              // The slider jumps to its double-click value on the press itself. The release that
              // follows must not add a second end.
              t.slider().mouseDown (t.at (30.0f, juce::ModifierKeys::altModifier));
              t.slider().mouseUp (t.at (30.0f, juce::ModifierKeys::altModifier));
          }, "0.60" },
        { "a value set from outside", [] (AmountHooks& t) { t.slider().setValue (33.0, juce::sendNotificationSync); }, "0.33" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // 20 is none of the target values, so every case is a real change. It is set quietly and
        // the log is cleared after it.
        slider().setValue (20.0, juce::dontSendNotification);
        log->calls.clear();
        c.change (*this);
        EXPECT_EQ (log->calls, juce::StringArray ("start", juce::String ("drag ") + c.amount, juce::String ("end ") + c.amount));
        EXPECT_FALSE (dock->dragging);
    }

    // A change that leaves the value where it was is no change at all.
    log->calls.clear();
    // Relies on the last case above having left the slider at 33; a case added after it would turn
    // this into a real change.
    slider().setValue (33.0, juce::sendNotificationSync);
    EXPECT_TRUE (log->calls.isEmpty());
}

TEST_F (AmountHooks, WithNoHooksTheSliderStillMoves)
{
    // A second dock with no log attached; the fixture's own has all its hooks filled and would not
    // test this.
    auto bare = makeRandomDock();
    bare->setBounds (0, 0, 688, 206);
    drag (bare->amountSlider, { 10.0f, 12.0f }, { 60.0f, 12.0f });
    bare->amountSlider.mouseDoubleClick (MouseEventBuilder (bare->amountSlider).at (5, 12).build());
    EXPECT_DOUBLE_EQ (bare->amountSlider.getValue(), 60.0);
    EXPECT_FALSE (bare->dragging);
}

TEST_F (AmountHooks, ADockDeletedWhileTheMouseHoldsTheSliderCallsNothingAsItGoes)
{
    // The framework's slider ends a held drag from its own destructor; the dock, half gone
    // by then, must not pass that on to an owner that has already let go of it.
    slider().mouseDown (at (30.0f));
    // Without a drag in progress, deleting the dock would have nothing to end and the test would
    // prove nothing.
    ASSERT_TRUE (dock->dragging);
    // A copy, taken before the dock goes, to compare the live log with.
    const auto calls = log->calls;
    // The log is a separate member and outlives the dock, so a late call would still be written
    // down. slider() and at() go through the dock and must not be used after this.
    dock = nullptr;
    EXPECT_EQ (log->calls, calls);
    EXPECT_EQ (calls[0], "start");
}

// A dock that counts its layouts.
struct CountingDock : RandomDock
{
    using RandomDock::RandomDock;
    // Passes on to the real layout, as the test reads the width it gives the ORIGINAL key.
    void resized() override
    {
        ++layouts;
        RandomDock::resized();
    }
    int layouts = 0;
};

TEST_F (Dock, TheOriginalKeyFollowsSetOriginalAndRepeatsDoNothing)
{
    // Built directly, not by makeRandomDock, which would return a plain RandomDock with nothing to
    // count its layouts.
    CountingDock dock (chipsNamed (randomChipNames()), {}, { "STRIKER" }, RandomDock::withWhere ({}));
    dock.setBounds (0, 0, 688, 206);
    // Drops the layout that setBounds caused.
    dock.layouts = 0;

    // Each row changes exactly one of the two flags from the row before, starting from hidden and
    // not back, so each must cost exactly one layout. The caption and width must follow even while
    // the key is hidden, as in the fourth row.
    const struct
    {
        bool visible, back;
        const char *text, *tip;
    } states[] = {
        { true, false, "ORIGINAL", "ORIGINAL: the sound you had before you rolled (one undo step). Click again: back to the roll" },
        { true, true, "BACK TO RANDOM", "BACK TO RANDOM: the last roll again (one undo step)" },
        { false, true, "BACK TO RANDOM", "BACK TO RANDOM: the last roll again (one undo step)" },
        { false, false, "ORIGINAL", "ORIGINAL: the sound you had before you rolled (one undo step). Click again: back to the roll" },
        { true, false, "ORIGINAL", "ORIGINAL: the sound you had before you rolled (one undo step). Click again: back to the roll" },
    };
    for (const auto& s : states)
    {
        SCOPED_TRACE (juce::String (s.visible ? "shown" : "hidden") + (s.back ? ", back to random" : ""));
        dock.setOriginal (s.visible, s.back);
        // Both flags packed into one number, 1 for back and 2 for visible: BACK TO RANDOM on show
        // is 3, a hidden ORIGINAL is 0.
        EXPECT_EQ (dock.originalState, (s.back ? 1 : 0) + (s.visible ? 2 : 0));
        EXPECT_EQ (dock.originalKey.isVisible(), s.visible);
        EXPECT_EQ (dock.originalKey.getButtonText(), s.text);
        EXPECT_EQ (dock.originalKey.getToggleState(), s.back); // lit while the sound from before is back
        EXPECT_EQ (dock.originalKey.getTooltip(), s.tip);
        EXPECT_EQ (dock.originalKey.getWidth(), s.back ? 128 : 92);
        EXPECT_EQ (dock.layouts, 1);

        // The same again: no layout, and nothing re-applied over what is there.
        dock.originalKey.setButtonText ("LEFT ALONE");
        // The foreign caption set above is the marker: any re-applying would overwrite it. The
        // next row then expects its proper caption again, even where only the visibility changes,
        // so a real change must always set the text.
        dock.setOriginal (s.visible, s.back);
        EXPECT_EQ (dock.layouts, 1);
        EXPECT_EQ (dock.originalKey.getButtonText(), "LEFT ALONE");
        dock.layouts = 0;
    }
}

} // namespace
