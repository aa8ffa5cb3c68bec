// The plates' 48 controls: what each is, what it says, what it drives, and how the per-pad
// ones follow the selected pad.
#include "editor/controls/ControlTable.h"

#include "tests/editor/support/EditorRig.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using namespace vesk::tolvane;
using vesk::test::EditorOptions;
using vesk::test::EditorRig;
using vesk::test::realValues;
using ui::Learnable;

// Picks the branch of checks a row gets in the first test. It also settles the tooltip's ending,
// since toggles alone must end with the offKeeps text.
enum class Kind
{
    knob,
    toggle,
    choice
};

// One row per control. The module and position find the control in the editor's moduleControls,
// and the other fields are compared with what is found there.
struct Expected
{
    const char* module;
    // Counts from 0 within the module, in the order the editor holds its controls, so BODY A's
    // MODES at 7 is its eighth.
    int position;
    int param; // slot for a per-pad control (on pad 1), else the global index
    bool perPad;
    Kind kind;
    const char* label; // a knob's painted label or a switch's text; "" for a choice box
    const char* tip;   // how the tooltip begins
    // Compared for knobs only; on toggles and choice boxes the false is a filler.
    bool bipolar;
};

constexpr bool padSlot = true, globalIndex = false;

// Thirty-three per-pad rows, then fifteen global ones. Where two tooltips open alike, the prefix
// has to be long enough to tell them apart: STRIKER's switch and its choice box both begin
// "STRIKER: what sets", so the box's row goes on to "the body moving. HIT".
const Expected expected[] = {
    { "STRIKER", 0, slot::strOn, padSlot, Kind::toggle, "ON", "STRIKER: what sets", false },
    { "STRIKER", 1, slot::striker, padSlot, Kind::choice, "", "STRIKER: what sets the body moving. HIT", false },
    { "STRIKER", 2, slot::hard, padSlot, Kind::knob, "HARD", "HARDNESS:", false },
    { "STRIKER", 3, slot::strTime, padSlot, Kind::knob, "TIME", "TIME:", false },
    { "STRIKER", 4, slot::grit, padSlot, Kind::knob, "GRIT", "GRIT:", false },
    { "STRIKER", 5, slot::bend, padSlot, Kind::knob, "BEND", "BEND:", true },
    { "STRIKER", 6, slot::glide, padSlot, Kind::knob, "GLIDE", "GLIDE:", false },
    { "BODY A", 0, slot::aOn, padSlot, Kind::toggle, "ON", "BODY A:", false },
    { "BODY A", 1, slot::aSize, padSlot, Kind::knob, "SIZE", "SIZE:", false },
    { "BODY A", 2, slot::aDecay, padSlot, Kind::knob, "DECAY", "DECAY:", false },
    { "BODY A", 3, slot::aMaterial, padSlot, Kind::knob, "MATERIAL", "MATERIAL:", false },
    { "BODY A", 4, slot::aPosition, padSlot, Kind::knob, "POSITION", "POSITION:", false },
    { "BODY A", 5, slot::aBright, padSlot, Kind::knob, "BRIGHT", "BRIGHT:", true },
    { "BODY A", 6, slot::aStretch, padSlot, Kind::knob, "STRETCH", "STRETCH:", true },
    { "BODY A", 7, slot::aModes, padSlot, Kind::knob, "MODES", "MODES:", false },
    { "WIRE", 0, slot::wireOn, padSlot, Kind::toggle, "ON", "WIRE: a second body", false },
    { "WIRE", 1, slot::wire, padSlot, Kind::choice, "", "WIRE TYPE:", false },
    { "WIRE", 2, slot::wireAmount, padSlot, Kind::knob, "AMOUNT", "AMOUNT:", false },
    { "WIRE", 3, slot::wireBack, padSlot, Kind::knob, "BACK", "BACK:", false },
    { "WIRE", 4, slot::bLevel, padSlot, Kind::knob, "B LEVEL", "B LEVEL:", false },
    { "WIRE", 5, slot::bSize, padSlot, Kind::knob, "B SIZE", "B SIZE:", false },
    { "WIRE", 6, slot::bDecay, padSlot, Kind::knob, "B DECAY", "B DECAY:", false },
    { "WIRE", 7, slot::bMaterial, padSlot, Kind::knob, "B MAT", "B MATERIAL:", false },
    { "DAMPER", 0, slot::damperOn, padSlot, Kind::toggle, "ON", "DAMPER:", false },
    { "DAMPER", 1, slot::felt, padSlot, Kind::knob, "FELT", "FELT:", false },
    { "DAMPER", 2, slot::hand, padSlot, Kind::knob, "HAND", "HAND:", false },
    { "DAMPER", 3, slot::velocity, padSlot, Kind::knob, "VELOCITY", "VELOCITY:", false },
    { "PAD", 0, slot::on, padSlot, Kind::toggle, "ON", "PAD: this build plays", false },
    { "PAD", 1, slot::level, padSlot, Kind::knob, "LEVEL", "LEVEL:", false },
    { "PAD", 2, slot::pan, padSlot, Kind::knob, "PAN", "PAN:", true },
    { "PAD", 3, slot::tune, padSlot, Kind::knob, "TUNE", "TUNE:", true },
    { "PAD", 4, slot::space, padSlot, Kind::knob, "SPACE", "SPACE SEND:", false },
    { "PAD", 5, slot::echo, padSlot, Kind::knob, "ECHO", "ECHO SEND:", false },
    { "CASE SPACE", 0, global::spaceOn, globalIndex, Kind::toggle, "SPACE", "SPACE: the room", false },
    { "CASE SPACE", 1, global::spaceType, globalIndex, Kind::choice, "", "SPACE TYPE:", false },
    { "CASE SPACE", 2, global::spaceSize, globalIndex, Kind::knob, "SIZE", "SPACE SIZE", false },
    { "CASE SPACE", 3, global::spaceDecay, globalIndex, Kind::knob, "DECAY", "SPACE DECAY", false },
    { "CASE SPACE", 4, global::spaceLevel, globalIndex, Kind::knob, "LEVEL", "SPACE LEVEL:", false },
    { "CASE ECHO", 0, global::echoOn, globalIndex, Kind::toggle, "ECHO", "ECHO: the suite's echo", false },
    { "CASE ECHO", 1, global::echoType, globalIndex, Kind::choice, "", "ECHO TYPE:", false },
    { "CASE ECHO", 2, global::echoTime, globalIndex, Kind::choice, "", "ECHO TIME:", false },
    { "CASE ECHO", 3, global::echoFeedback, globalIndex, Kind::knob, "FEEDBACK", "ECHO FEEDBACK:", false },
    { "CASE ECHO", 4, global::echoLevel, globalIndex, Kind::knob, "LEVEL", "ECHO LEVEL", false },
    { "PLAY", 0, global::playMode, globalIndex, Kind::choice, "", "PLAY: KIT, the eight pads", false },
    { "PLAY", 1, global::seqOn, globalIndex, Kind::toggle, "PATTERN", "PATTERN: THE PATTERN plays", false },
    { "PLAY", 2, global::seqRate, globalIndex, Kind::choice, "", "RATE:", false },
    { "PLAY", 3, global::swing, globalIndex, Kind::knob, "SWING", "SWING:", false },
    { "PLAY", 4, global::output, globalIndex, Kind::knob, "OUTPUT", "OUTPUT:", false },
};

// Gives the text a player reads on a control, whichever way it is drawn: a knob's from the
// editor's list of painted labels, a switch's from the button itself.
juce::String labelOf (VeskTolvaneEditor& e, juce::Component* c)
{
    for (const auto& [knob, label] : e.knobLabels)
        if (knob == c)
            return label;
    if (auto* b = dynamic_cast<juce::Button*> (c))
        return b->getButtonText();
    // Choice boxes end here, and the empty string matches the "" in their rows.
    return {};
}

// Walks the table against a freshly built editor, with pad 1 bound, then checks the editor's own
// lists: the per-pad controls in order, and how many attachments hold the global ones.
TEST (EditorControls, EveryControlOfThePlates)
{
    EditorRig rig;
    auto& e = *rig;
    ASSERT_EQ (std::size (expected), 48u);

    const std::map<juce::String, size_t> counts { { "STRIKER", 7 }, { "BODY A", 8 }, { "WIRE", 8 }, { "DAMPER", 4 },
                                                  { "PAD", 6 },     { "CASE SPACE", 5 }, { "CASE ECHO", 5 }, { "PLAY", 5 } };
    // With as many modules as expected, and the right non-zero count under each name below, no
    // module can be extra or misnamed. The counts add up to 48: 7 + 8 + 8 + 4 + 6 + 5 + 5 + 5.
    ASSERT_EQ (e.moduleControls.size(), counts.size());
    for (const auto& [module, n] : counts)
        EXPECT_EQ (e.moduleControls[module].size(), n) << module;

    for (const auto& x : expected)
    {
        SCOPED_TRACE (juce::String (x.module) + " " + juce::String (x.position));
        auto* c = e.moduleControls[x.module][(size_t) x.position];
        // Fatal, because the lines that follow dereference the pointer.
        ASSERT_NE (c, nullptr);
        // The controls sit directly on the content component, not inside a component for their
        // module.
        EXPECT_EQ (c->getParentComponent(), &e.content);

        switch (x.kind)
        {
            case Kind::knob:
                EXPECT_NE (dynamic_cast<Learnable<juce::Slider>*> (c), nullptr);
                EXPECT_EQ ((bool) c->getProperties()["bipolar"], x.bipolar);
                // A property that was never set also reads as false, so the comparison above would
                // pass for a one-way knob that lacks it. This makes the editor state it either
                // way.
                ASSERT_TRUE (c->getProperties().contains ("bipolar"));
                EXPECT_EQ (dynamic_cast<juce::Slider*> (c)->getTextBoxPosition(), juce::Slider::NoTextBox);
                break;
            case Kind::toggle:
                EXPECT_NE (dynamic_cast<Learnable<juce::TextButton>*> (c), nullptr);
                EXPECT_EQ (c->getProperties()["style"].toString(), "lamp");
                // The button flips its own state when clicked.
                EXPECT_TRUE (dynamic_cast<juce::Button*> (c)->getClickingTogglesState());
                break;
            case Kind::choice:
            {
                auto* box = dynamic_cast<juce::ComboBox*> (c);
                ASSERT_NE (box, nullptr);
                // The parameter's own list is the reference, so a renamed choice needs no change
                // here. A slot can be looked up directly because on pad 1 it equals the parameter
                // index.
                const auto& names = getParamSpec (x.param).choices;
                // Fatal, since the loop reads the box and the names by the same index.
                ASSERT_EQ (box->getNumItems(), names.size());
                for (int i = 0; i < names.size(); ++i)
                {
                    // IDs start at 1 because a combo box keeps 0 for "nothing selected". Choice 0
                    // has ID 1, and moveControl counts on IDs 1 and 2 being there.
                    EXPECT_EQ (box->getItemId (i), i + 1);
                    EXPECT_EQ (box->getItemText (i), names[i]);
                }
                break;
            }
        }

        EXPECT_EQ (labelOf (e, c), x.label);
        const auto tip = dynamic_cast<juce::SettableTooltipClient*> (c)->getTooltip();
        EXPECT_TRUE (tip.startsWith (x.tip)) << tip;
        // Only the eight ON switches say that OFF keeps their settings.
        EXPECT_EQ (tip.endsWith (offKeeps), x.kind == Kind::toggle) << tip;
        // On pad 1 a per-pad control drives its slot; a global one its own index.
        EXPECT_EQ ((int) c->getProperties()["midiTarget"], x.param);
    }

    // Three knobs say only what they are.
    EXPECT_EQ (dynamic_cast<juce::Slider*> (e.moduleControls["CASE SPACE"][2])->getTooltip(), "SPACE SIZE");
    // Compared whole, as the table checks only how a tooltip begins and would let a longer one
    // through.
    EXPECT_EQ (dynamic_cast<juce::Slider*> (e.moduleControls["CASE SPACE"][3])->getTooltip(), "SPACE DECAY");
    EXPECT_EQ (dynamic_cast<juce::Slider*> (e.moduleControls["CASE ECHO"][4])->getTooltip(), "ECHO LEVEL");

    // The per-pad controls, in the order made: every slot once.
    using namespace slot;
    const int slots[] = {
        strOn, striker, hard, strTime, grit, bend, glide,                     // STRIKER
        aOn, aSize, aDecay, aMaterial, aPosition, aBright, aStretch, aModes,  // BODY A
        wireOn, wire, wireAmount, wireBack, bLevel, bSize, bDecay, bMaterial, // WIRE
        damperOn, felt, hand, velocity,                                       // DAMPER
        on, level, pan, tune, space, echo,                                    // PAD
    };
    // Fatal, so that the loop below can't run past the end of padControls.
    ASSERT_EQ (e.padControls.size(), std::size (slots));
    for (size_t i = 0; i < std::size (slots); ++i)
        EXPECT_EQ (e.padControls[i].slot, slots[i]);

    // The editor's separate pointer to MODES has to be the very knob on the plate, not another one
    // like it.
    EXPECT_EQ (e.modesKnob, dynamic_cast<juce::Slider*> (e.moduleControls["BODY A"][7]));
    EXPECT_EQ (e.knobLabels.size(), e.knobs.size()); // the TEMPO knob has no painted label
    EXPECT_EQ (e.sliderAttachments.size(), 8u);      // seven global knobs and TEMPO
    // SPACE, ECHO and PATTERN. The per-pad switches are held in padButtonAttachments instead.
    EXPECT_EQ (e.buttonAttachments.size(), 3u);
    // SPACE TYPE, ECHO TYPE, ECHO TIME, PLAY and RATE.
    EXPECT_EQ (e.comboAttachments.size(), 5u);
}

// Moves the control to a value other than the one it shows, as a player would.
void moveControl (const VeskTolvaneEditor::PadControl& c)
{
    if (c.knob != nullptr)
    {
        const auto range = c.knob->getRange();
        // Goes to the end farther from the present value, so the move is a real change even when
        // the knob already rests at one end. On a range of 0 to 1, 0.3 goes to 1, while 0.5 or 0.8
        // goes to 0.
        const auto target = c.knob->getValue() < range.getStart() + range.getLength() / 2 ? range.getEnd() : range.getStart();
        // Synchronous, here and below, so the listeners have run by the time the caller reads the
        // parameters again.
        c.knob->setValue (target, juce::sendNotificationSync);
    }
    else if (c.toggle != nullptr)
    {
        c.toggle->setToggleState (! c.toggle->getToggleState(), juce::sendNotificationSync);
    }
    else
    {
        // ID 1 becomes 2 and anything else becomes 1, so the box needs at least two items.
        c.choice->setSelectedId (c.choice->getSelectedId() == 1 ? 2 : 1, juce::sendNotificationSync);
    }
}

// Binds a pad, moves each per-pad control in turn and compares all the parameters before and
// after. Exactly one may change: that control's slot on the bound pad.
TEST (EditorControls, ThePerPadControlsFollowTheBoundPad)
{
    EditorRig rig;
    auto& e = *rig;
    auto& p = *rig.processor;

    // The first pad, one in between and the last, counted from 0.
    for (const int bound : { 0, 3, 7 })
    {
        SCOPED_TRACE ("pad " + juce::String (bound));
        e.bindPad (bound);
        EXPECT_EQ (e.boundPad, bound);
        // One attachment for each per-pad control. Binding has to replace the old ones: if they
        // piled up, the second pass would find 66.
        EXPECT_EQ (e.padSliderAttachments.size() + e.padButtonAttachments.size() + e.padComboAttachments.size(), 33u);

        for (const auto& c : e.padControls)
        {
            SCOPED_TRACE ("slot " + juce::String (c.slot));
            const auto index = padParam (bound, c.slot);
            // The three pointer types differ, so each is cast to their common base for the
            // conditional to compile.
            juce::Component* control = c.knob != nullptr ? (juce::Component*) c.knob
                                       : c.toggle != nullptr ? (juce::Component*) c.toggle
                                                             : (juce::Component*) c.choice;
            EXPECT_EQ ((int) control->getProperties()["midiTarget"], index);

            // Taken afresh for every control, because the moves are not undone and earlier ones
            // would otherwise count as changes.
            const auto before = realValues (p);
            moveControl (c);
            const auto after = realValues (p);
            for (int i = 0; i < numParams; ++i)
            {
                if (i == index)
                    EXPECT_NE (after[(size_t) i], before[(size_t) i]);
                else
                    EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << "parameter " << i;
            }
        }

        // The globals never move with the pad.
        std::set<int> globals;
        // Per-pad targets lie below firstGlobal, which sorts the two kinds without naming modules.
        for (const auto& [module, controls] : e.moduleControls)
            for (auto* c : controls)
                if (const int target = c->getProperties()["midiTarget"]; target >= firstGlobal)
                    globals.insert (target);
        // A set drops duplicates, so 15 means fifteen different targets. It is ordered too, which
        // makes its first and last elements the lowest and highest global index.
        EXPECT_EQ (globals.size(), 15u);
        EXPECT_EQ (*globals.begin(), global::playMode);
        EXPECT_EQ (*globals.rbegin(), global::output);
    }
}

TEST (EditorControls, BindingTheBoundPadAgainKeepsTheValues)
{
    EditorRig rig;
    auto& e = *rig;
    e.bindPad (2);
    auto* level = e.moduleControls["PAD"][1];
    auto* knob = dynamic_cast<juce::Slider*> (level);
    // Three tenths of the way up, away from the minimum that the last step moves to.
    knob->setValue (knob->getMinimum() + 0.3 * (knob->getMaximum() - knob->getMinimum()), juce::sendNotificationSync);
    // Read back from the knob, which may have snapped the value to its interval.
    const auto shown = knob->getValue();

    e.bindPad (2);
    EXPECT_EQ (e.padSliderAttachments.size() + e.padButtonAttachments.size() + e.padComboAttachments.size(), 33u);
    EXPECT_DOUBLE_EQ (knob->getValue(), shown);
    EXPECT_EQ ((int) level->getProperties()["midiTarget"], padParam (2, slot::level));

    // And the parameter still answers the knob.
    knob->setValue (knob->getMinimum(), juce::sendNotificationSync);
    // Reads the value the processor holds, which shows that the second binding left a working
    // attachment behind.
    EXPECT_FLOAT_EQ (rig.processor->raw[(size_t) padParam (2, slot::level)]->load(), (float) knob->getMinimum());
}

// The opposite direction to the tests above: the parameter is changed from the processor's side
// and the knob has to follow, but only for the pad on the face.
TEST (EditorControls, TheParameterMovesTheBoundKnobOnly)
{
    EditorRig rig;
    auto& e = *rig;
    e.selectPad (4); // selected too, or the timer binds the selected pad again
    auto* tune = dynamic_cast<juce::Slider*> (e.moduleControls["PAD"][3]);
    const auto shown = tune->getValue();

    // Pad 1's TUNE changes nothing on the face while pad 5 is bound.
    rig.processor->params[(size_t) padParam (0, slot::tune)]->setValueNotifyingHost (0.9f);
    // Leaves time for a late update to arrive; without it, an unchanged knob would prove little.
    vesk::test::pump (50);
    EXPECT_DOUBLE_EQ (tune->getValue(), shown);

    rig.processor->params[(size_t) padParam (4, slot::tune)]->setValueNotifyingHost (0.9f);
    // Stops waiting as soon as the knob moves. The result is not used here, so the expectation
    // below is what reports a knob that stayed put.
    vesk::test::pumpUntil ([&] { return tune->getValue() != shown; });
    EXPECT_NE (tune->getValue(), shown);
}

} // namespace
