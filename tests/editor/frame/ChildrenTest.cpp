// The editor's children as its constructor leaves them: class, text, tooltip, the
// properties the look and MIDI learn read, and how each key toggles.
#include "tests/editor/support/EditorRig.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{

using vesk::test::EditorRig;
using namespace vesk::tolvane::ui;
namespace global = vesk::tolvane::global;
namespace target = vesk::tolvane::target;

// A table of expected children drives the first test: the row's getter fetches the component from
// a live editor, and isKind, textOf and tooltipOf turn it into values to compare with the row. A
// new child is therefore covered by adding a row, not a test. The remaining tests hold what a row
// cannot say: what depends on running standalone, what is still closed when the constructor
// returns, and what a click on a lane key does. The editors come from EditorRig and are built
// afresh per test, so a click in one does not show in another.
enum class Kind
{
    text,          // juce::TextButton
    learnableText, // Learnable<juce::TextButton>
    icon,          // IconKey
    learnableIcon, // Learnable<IconKey>
    skin,          // SkinButton
    learnableKnob, // Learnable<juce::Slider>
    braskView,
    kitView,
    drawerView,
    nameSpot,
};

// The text and icon cases also refuse a Learnable of the same class. A key that gains or loses
// MIDI learn therefore fails its row instead of passing for the plain one.
bool isKind (juce::Component& c, Kind kind)
{
    // There is no default case: a new Kind without a line here falls through to false, and its row
    // fails.
    switch (kind)
    {
        case Kind::text:          return dynamic_cast<juce::TextButton*> (&c) != nullptr && dynamic_cast<Learnable<juce::TextButton>*> (&c) == nullptr;
        case Kind::learnableText: return dynamic_cast<Learnable<juce::TextButton>*> (&c) != nullptr;
        case Kind::icon:          return dynamic_cast<IconKey*> (&c) != nullptr && dynamic_cast<Learnable<IconKey>*> (&c) == nullptr;
        case Kind::learnableIcon: return dynamic_cast<Learnable<IconKey>*> (&c) != nullptr;
        case Kind::skin:          return dynamic_cast<SkinButton*> (&c) != nullptr;
        case Kind::learnableKnob: return dynamic_cast<Learnable<juce::Slider>*> (&c) != nullptr;
        case Kind::braskView:     return dynamic_cast<BraskView*> (&c) != nullptr;
        case Kind::kitView:       return dynamic_cast<KitView*> (&c) != nullptr;
        case Kind::drawerView:    return dynamic_cast<DrawerView*> (&c) != nullptr;
        case Kind::nameSpot:      return dynamic_cast<vesk::thanks::NameSpot*> (&c) != nullptr;
    }
    return false;
}

// IconKey is asked before juce::Button, since an icon key that is also a button would otherwise
// answer with its button text instead of its name. Knobs and views give an empty string.
juce::String textOf (juce::Component& c)
{
    if (auto* icon = dynamic_cast<IconKey*> (&c))
        return icon->getName();
    if (auto* b = dynamic_cast<juce::Button*> (&c))
        return b->getButtonText();
    return {};
}

// A component that is no TooltipClient and one whose tooltip is empty give the same answer, so a
// row with "" accepts either.
juce::String tooltipOf (juce::Component& c)
{
    if (auto* t = dynamic_cast<juce::TooltipClient*> (&c))
        return t->getTooltip();
    return {};
}

// Rows fill these fields by position, so moving or inserting a field shifts the values of the
// whole table. The last three are compared for buttons alone; in the knob and view rows they are
// just filler.
struct Child
{
    const char* member;
    // A plain function pointer, which a lambda without captures converts to. The row holds no
    // component, so one constant table serves whichever editor is passed in.
    juce::Component& (*get) (VeskTolvaneEditor&);
    Kind kind;
    juce::String text;      // a key's text; how an icon key's name begins
    const char* tooltip;    // how the tooltip begins; "" for none
    // -1 means that the property must be absent, not that it holds -1.
    int midiTarget;         // -1 for none
    const char* style;      // "" for none
    bool clickingToggles;
    // 0 is JUCE's value for no group. 77 ties the two drawer keys together and 78 the three lane
    // keys, so lighting one puts out the others of its group.
    int radioGroup;
    bool lit;
};

// Expands to two initialisers, the member's name as text and its getter, so it has to stand first
// in a row. Both come from the same token, so the name in a failure message cannot drift from the
// component tested.
#define MEMBER(m) #m, [] (VeskTolvaneEditor& e) -> juce::Component& { return e.m; }

// Each radio group has exactly one lit key, and it must agree with the starting state checked
// further down: A is lit with drawerSide 0, LOUD with lane 0. The empty text of presetKey is a
// real expectation, because an ordinary button's text is compared in full.
const Child children[] = {
    { MEMBER (prevKey), Kind::learnableText, "<", "The previous preset (one undo step)", target::previousPreset, "icon", false, 0, false },
    { MEMBER (nextKey), Kind::learnableText, ">", "The next preset (one undo step)", target::nextPreset, "icon", false, 0, false },
    { MEMBER (presetKey), Kind::text, "", "PRESETS: a preset is the whole brask", -1, "preset", false, 0, false },
    { MEMBER (saveKey), Kind::text, "SAVE", "SAVE this brask (builds, parts, pattern)", -1, "", false, 0, false },
    { MEMBER (kitKey), Kind::text, "KIT", "KITS: the sound only", -1, "", false, 0, false },
    { MEMBER (seqKey), Kind::text, "SEQ", "SEQUENCES: the steps only", -1, "", false, 0, false },
    { MEMBER (playKey), Kind::learnableText, "PLAY", "PLAY / STOP THE PATTERN", target::playStop, "", false, 0, false },
    { MEMBER (midiKey), Kind::icon, "MIDI", "MIDI: what your controller is linked to", -1, "", false, 0, false },
    { MEMBER (skinKey), Kind::skin, "skin", "", -1, "", false, 0, false },
    { MEMBER (randomKey), Kind::learnableIcon, "RANDOM: pick what changes", "RANDOM: pick what changes", target::random, "", false, 0, false },
    { MEMBER (undoKey), Kind::learnableIcon, "UNDO (cmd-Z)", "UNDO (cmd-Z)", -1, "", false, 0, false },
    { MEMBER (redoKey), Kind::learnableIcon, "REDO (cmd-shift-Z)", "REDO (cmd-shift-Z)", -1, "", false, 0, false },
    { MEMBER (historyKey), Kind::learnableIcon, "HISTORY: every change", "HISTORY: every change, newest at the top", -1, "", false, 0, false },
    { MEMBER (resetKey), Kind::learnableIcon, "RESET: choose what goes back", "RESET: choose what goes back to the start", -1, "", false, 0, false },
    { MEMBER (wxyzKey), Kind::icon, "WXYZ: the VESK PAD", "WXYZ: the VESK PAD", -1, "", false, 0, false },
    { MEMBER (vaivenKey), Kind::text, "ZEDERA", "ZEDERA: cross between SHORES", -1, "", false, 0, false },
    { MEMBER (tempoKnob), Kind::learnableKnob, "", "TEMPO: the standalone's clock", global::tempo, "", false, 0, false },
    { MEMBER (braskView), Kind::braskView, "", "", -1, "", false, 0, false },
    { MEMBER (kitView), Kind::kitView, "", "THE KIT: the light on a pad", -1, "", false, 0, false },
    { MEMBER (drawerView), Kind::drawerView, "", "PARTS: click to hear one", -1, "", false, 0, false },
    { MEMBER (drawerAKey), Kind::text, "A", "The drawer works on BODY A", -1, "", true, 77, true },
    { MEMBER (drawerBKey), Kind::text, "B", "The drawer works on BODY B", -1, "", true, 77, false },
    { MEMBER (makePartKey), Kind::text, "MAKE A PART ...", "MAKE A PART from a recording", -1, "", false, 0, false },
    { MEMBER (recInKey), Kind::text, "REC IN", "REC IN: record what comes in", target::recIn, "", false, 0, false },
    { MEMBER (loudKey), Kind::text, "LOUD", "DRAG SETS LOUD", -1, "", true, 78, true },
    { MEMBER (chanceKey), Kind::text, "CHANCE", "DRAG SETS CHANCE", -1, "", true, 78, false },
    { MEMBER (pitchKey), Kind::text, "PITCH", "DRAG SETS PITCH", -1, "", true, 78, false },
    { MEMBER (clearKey), Kind::text, "CLEAR", "CLEAR THE PATTERN", -1, "", false, 0, false },
    { MEMBER (nameSpot), Kind::nameSpot, "", "THANK YOU: the people behind this", -1, "", false, 0, false },
};

#undef MEMBER

// Runs on the rig's default options, which have to mean standalone: playKey and tempoKnob are in
// the table and would not be visible in a host. The checks are EXPECTs, so one wrong row does not
// hide the rows after it.
TEST (EditorChildren, EachIsBuiltAndSetUpAsTheFaceNeeds)
{
    EditorRig rig;
    auto& e = *rig;
    for (const auto& c : children)
    {
        SCOPED_TRACE (c.member);
        auto& child = c.get (e);
        EXPECT_TRUE (isKind (child, c.kind));
        EXPECT_EQ (child.getParentComponent(), &e.content);
        EXPECT_TRUE (child.isVisible());
        if (dynamic_cast<IconKey*> (&child) != nullptr)
        {
            EXPECT_TRUE (textOf (child).startsWith (c.text)) << textOf (child); // named by its tooltip
        }
        else if (dynamic_cast<juce::Button*> (&child) != nullptr)
        {
            EXPECT_EQ (textOf (child), c.text);
        }

        const auto tip = tooltipOf (child);
        // An empty prefix matches any string, so startsWith alone would let an unwanted tooltip
        // through.
        if (juce::String (c.tooltip).isEmpty())
        {
            EXPECT_TRUE (tip.isEmpty()) << tip;
        }
        else
        {
            EXPECT_TRUE (tip.startsWith (c.tooltip)) << tip;
        }

        const auto& props = child.getProperties();
        if (c.midiTarget < 0)
        {
            // Asked by name, because a missing property cast to int reads as 0 and could pass for
            // a target.
            EXPECT_FALSE (props.contains ("midiTarget"));
        }
        else
        {
            EXPECT_EQ ((int) props["midiTarget"], c.midiTarget);
        }
        // A property that was never set turns into an empty string, so "" in the row covers a
        // missing style.
        EXPECT_EQ (props["style"].toString(), c.style);

        if (auto* key = dynamic_cast<juce::Button*> (&child))
        {
            EXPECT_EQ (key->getClickingTogglesState(), c.clickingToggles);
            EXPECT_EQ (key->getRadioGroupId(), c.radioGroup);
            EXPECT_EQ (key->getToggleState(), c.lit);
        }
    }

    // The one child of the editor itself: tips are laid out in unscaled coordinates.
    EXPECT_EQ (e.tooltipWindow.getParentComponent(), &e);
    EXPECT_EQ (e.content.getParentComponent(), &e);
    EXPECT_EQ (e.nameSpot.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (e.thanksPage.title, "VESK BRASK");
    // Unlike the docks, the credits page exists from the start and is just hidden.
    EXPECT_FALSE (e.thanksPage.isVisible());
}

// In a host the two are hidden but stay children of the content with their usual bounds, so the
// layout does not depend on where the editor runs.
TEST (EditorChildren, PlayAndTempoOnlyInTheStandalone)
{
    for (const bool standalone : { true, false })
    {
        SCOPED_TRACE (standalone ? "standalone" : "in a host");
        vesk::test::EditorOptions o;
        o.standalone = standalone;
        EditorRig rig (o);
        EXPECT_EQ (rig->playKey.isVisible(), standalone);
        EXPECT_EQ (rig->tempoKnob.isVisible(), standalone);
        EXPECT_EQ (rig->playKey.getParentComponent(), &rig->content);
        EXPECT_EQ (rig->tempoKnob.getParentComponent(), &rig->content);
        // Their bounds are set either way.
        EXPECT_EQ (rig->playKey.getBounds(), juce::Rectangle<int> (763, 17, 48, 24));
        // The two share a centre line, 17 + 24 / 2 = 29 and 14 + 30 / 2 = 29, and the knob starts
        // 8 after the key's right edge, 763 + 48 = 811.
        EXPECT_EQ (rig->tempoKnob.getBounds(), juce::Rectangle<int> (819, 14, 30, 30));
    }
}

// The null pointers show that panels and docks are made on demand, not built and hidden.
TEST (EditorChildren, AtTheEndOfConstructionNothingIsOpenOrSaid)
{
    EditorRig rig;
    auto& e = *rig;
    EXPECT_EQ (e.wxyzPanel, nullptr);
    EXPECT_EQ (e.vaivenDock, nullptr);
    EXPECT_EQ (e.randomDock, nullptr);
    EXPECT_EQ (e.resetDock, nullptr);
    EXPECT_EQ (e.historyPanel, nullptr);
    EXPECT_EQ (e.drawerSide, 0);
    EXPECT_EQ (e.kitView.lane, 0);
    EXPECT_TRUE (e.statusText.isEmpty());
    // The processor holds the selected pad, and a new editor must bind its controls to that pad
    // instead of choosing its own.
    EXPECT_EQ (e.boundPad, rig.processor->held.selectedPad);
    EXPECT_TRUE (e.isResizable());
    EXPECT_EQ (&e.getLookAndFeel(), &e.look);
    // The default look is one per process, so the editor's look reaches windows outside its own
    // component tree too.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &e.look);
}

TEST (EditorChildren, TheLaneKeysChooseTheLaneTheKitViewEdits)
{
    EditorRig rig;
    auto& e = *rig;
    // The order matters: the view starts on lane 0, so going 2, 1, 0 makes every click a real
    // change. With LOUD first the wait would end at once, whether or not the click worked.
    const std::pair<juce::Button*, int> lanes[] = { { &e.pitchKey, 2 }, { &e.chanceKey, 1 }, { &e.loudKey, 0 } };
    for (const auto& [key, lane] : lanes)
    {
        const int wanted = lane; // clang 14 cannot capture a structured binding
        // triggerClick posts the click as a message, so nothing has changed until the message loop
        // runs.
        key->triggerClick();
        vesk::test::pumpUntil ([&] { return e.kitView.lane == wanted; });
        EXPECT_EQ (e.kitView.lane, lane);
        EXPECT_TRUE (key->getToggleState());
    }
    // PITCH was lit by the first click and put out by the second through radio group 78; the loop
    // looks only at the key just clicked.
    EXPECT_FALSE (e.pitchKey.getToggleState()); // one lane at a time
}

} // namespace
