// The controls of the plates and their binding to the parameters: one set of per-pad
// controls, re-bound whenever another pad is selected, and the global ones.
#include "editor/TolvaneEditor.h"

#include "editor/controls/ControlTable.h"
#include "processor/VeskTolvaneProcessor.h"

#include <algorithm>

using namespace vesk::tolvane;
using Apvts = juce::AudioProcessorValueTreeState;

namespace
{

// Gives the control its MIDI target and appends an attachment of it to that parameter.
// The id comes from the clamped index, so a wrong index still names an existing
// parameter; the target keeps the index as given.
template <typename Attachment, typename Control>
void attach (std::vector<std::unique_ptr<Attachment>>& attachments, Apvts& parameters, int param, Control& control)
{
    control.getProperties().set ("midiTarget", param);
    attachments.push_back (
        std::make_unique<Attachment> (parameters, getParamSpec (std::clamp (param, 0, numParams - 1)).id, control));
}

// A vector's clear() promises no order of destruction, so popping from the back makes sure the
// newest attachment goes first. An empty vector is left as it is.
template <typename Attachments>
void destroyLastFirst (Attachments& attachments)
{
    while (! attachments.empty())
        attachments.pop_back();
}

} // namespace

void VeskTolvaneEditor::styleKnob (juce::Slider& k)
{
    k.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    k.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // With the text box off, the value shows in a popup while the knob is dragged or hovered over;
    // the editor is the popup's parent, and 2000 is the hover timeout in milliseconds.
    k.setPopupDisplayEnabled (true, true, this, 2000);
}

// The knob lives on the heap, owned by knobs, so the returned pointer and the one in padControls
// stay valid while that vector grows. A negative padSlot attaches the knob to param at once; any
// other value leaves param unused and the knob without a parameter until bindPad runs.
juce::Slider* VeskTolvaneEditor::knob (int param, const juce::String& label, const juce::String& tooltip, bool bipolar,
                                       int padSlot)
{
    auto* k = knobs.emplace_back (std::make_unique<ui::Learnable<juce::Slider>>()).get();
    styleKnob (*k);
    k->setTooltip (tooltip);
    k->getProperties().set ("bipolar", bipolar);
    if (padSlot < 0)
        attach (sliderAttachments, processor.parameters, param, *k);
    else
        padControls.push_back ({ padSlot, k, nullptr, nullptr });
    content.addAndMakeVisible (k);
    knobLabels.emplace_back (k, label);
    return k;
}

juce::Button* VeskTolvaneEditor::toggle (int param, const juce::String& label, const juce::String& tooltip,
                                         const juce::String& style, int padSlot)
{
    auto* t = toggles.emplace_back (std::make_unique<ui::Learnable<juce::TextButton>> (label)).get();
    // The button attachment passes on the toggle state, which a click would leave unchanged
    // without this.
    t->setClickingTogglesState (true);
    t->getProperties().set ("style", style);
    t->setTooltip (tooltip);
    if (padSlot < 0)
        attach (buttonAttachments, processor.parameters, param, *t);
    else
        padControls.push_back ({ padSlot, nullptr, t, nullptr });
    content.addAndMakeVisible (t);
    return t;
}

juce::ComboBox* VeskTolvaneEditor::choice (int param, const juce::String& tooltip, int padSlot)
{
    auto* c = choices.emplace_back (std::make_unique<juce::ComboBox> (juce::String())).get();
    // Per-pad boxes take pad 1's names, which every pad shares.
    c->addItemList (getParamSpec (std::clamp (param, 0, numParams - 1)).choices, 1);
    c->setTooltip (tooltip);
    if (padSlot < 0)
        attach (comboAttachments, processor.parameters, param, *c);
    else
        padControls.push_back ({ padSlot, nullptr, nullptr, c });
    content.addAndMakeVisible (c);
    return c;
}

void VeskTolvaneEditor::buildControls()
{
    for (const auto& row : controlRows)
    {
        juce::Component* made = nullptr;
        switch (row.kind)
        {
            case ControlRow::Kind::knob:
                made = knob (row.param, row.label, row.tooltip, row.bipolar, row.padSlot);
                break;
            case ControlRow::Kind::toggle:
                made = toggle (row.param, row.label, juce::String (row.tooltip) + offKeeps, "lamp", row.padSlot);
                break;
            case ControlRow::Kind::choice:
                made = choice (row.param, row.tooltip, row.padSlot);
                break;
        }
        // Controls of one module are filed in table order, so moving a row in controlRows changes
        // its control's position under that module.
        moduleControls[row.module].push_back (made);
        if (row.padSlot == slot::aModes)
            modesKnob = dynamic_cast<juce::Slider*> (made);
    }
}

void VeskTolvaneEditor::destroyPadAttachments()
{
    destroyLastFirst (padSliderAttachments);
    destroyLastFirst (padButtonAttachments);
    destroyLastFirst (padComboAttachments);
}

void VeskTolvaneEditor::bindPad (int pad)
{
    // The previous pad's attachments must go first: with both sets alive, setting a knob to the
    // new pad's value would also write that value into the old pad's parameter.
    destroyPadAttachments();

    for (const auto& c : padControls)
    {
        const auto index = padParam (pad, c.slot);
        // Each entry has one pointer set, by knob, toggle or choice, and that pointer picks the
        // attachment type. attach also overwrites midiTarget, so the control's MIDI target moves
        // to this pad along with its parameter.
        if (c.knob != nullptr)
            attach (padSliderAttachments, processor.parameters, index, *c.knob);
        else if (c.toggle != nullptr)
            attach (padButtonAttachments, processor.parameters, index, *c.toggle);
        else if (c.choice != nullptr)
            attach (padComboAttachments, processor.parameters, index, *c.choice);
    }
    boundPad = pad;
    content.repaint(); // the headings name the pad
}
