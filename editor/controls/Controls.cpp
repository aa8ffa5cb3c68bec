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

// A wrong index still names an existing parameter.
const juce::String& idOf (int param)
{
    return getParamSpec (std::clamp (param, 0, numParams - 1)).id;
}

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
    k.setPopupDisplayEnabled (true, true, nullptr, 2000);
}

juce::Slider* VeskTolvaneEditor::knob (int param, const juce::String& label, const juce::String& tooltip, bool bipolar,
                                       int padSlot)
{
    auto* k = knobs.emplace_back (std::make_unique<ui::Learnable<juce::Slider>>()).get();
    styleKnob (*k);
    k->setTooltip (tooltip);
    k->getProperties().set ("bipolar", bipolar);
    if (padSlot < 0)
    {
        k->getProperties().set ("midiTarget", param);
        sliderAttachments.push_back (std::make_unique<Apvts::SliderAttachment> (processor.parameters, idOf (param), *k));
    }
    else
    {
        padControls.push_back ({ padSlot, k, nullptr, nullptr });
    }
    content.addAndMakeVisible (k);
    knobLabels.emplace_back (k, label);
    return k;
}

juce::Button* VeskTolvaneEditor::toggle (int param, const juce::String& label, const juce::String& tooltip,
                                         const juce::String& style, int padSlot)
{
    auto* t = toggles.emplace_back (std::make_unique<ui::Learnable<juce::TextButton>> (label)).get();
    t->setClickingTogglesState (true);
    t->getProperties().set ("style", style);
    t->setTooltip (tooltip);
    if (padSlot < 0)
    {
        t->getProperties().set ("midiTarget", param);
        buttonAttachments.push_back (std::make_unique<Apvts::ButtonAttachment> (processor.parameters, idOf (param), *t));
    }
    else
    {
        padControls.push_back ({ padSlot, nullptr, t, nullptr });
    }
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
    {
        c->getProperties().set ("midiTarget", param);
        comboAttachments.push_back (std::make_unique<Apvts::ComboBoxAttachment> (processor.parameters, idOf (param), *c));
    }
    else
    {
        padControls.push_back ({ padSlot, nullptr, nullptr, c });
    }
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
    destroyPadAttachments();

    for (const auto& c : padControls)
    {
        const auto index = padParam (pad, c.slot);
        const auto& id = idOf (index);
        if (c.knob != nullptr)
        {
            c.knob->getProperties().set ("midiTarget", index);
            padSliderAttachments.push_back (std::make_unique<Apvts::SliderAttachment> (processor.parameters, id, *c.knob));
        }
        else if (c.toggle != nullptr)
        {
            c.toggle->getProperties().set ("midiTarget", index);
            padButtonAttachments.push_back (std::make_unique<Apvts::ButtonAttachment> (processor.parameters, id, *c.toggle));
        }
        else if (c.choice != nullptr)
        {
            c.choice->getProperties().set ("midiTarget", index);
            padComboAttachments.push_back (std::make_unique<Apvts::ComboBoxAttachment> (processor.parameters, id, *c.choice));
        }
    }
    boundPad = pad;
    content.repaint(); // the headings name the pad
}
