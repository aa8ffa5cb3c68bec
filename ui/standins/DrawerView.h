#pragma once

#include "core/params/Part.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::tolvane::ui
{

// Stands in for the PARTS drawer until the drawer itself is built: its hooks and an
// empty list that fills it.
class DrawerView : public juce::Component, public juce::SettableTooltipClient, private juce::ListBoxModel
{
public:
    DrawerView()
    {
        list.setModel (this);
        list.setRowHeight (20);
        list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
        list.setOutlineThickness (0);
        addAndMakeVisible (list);
    }

    void reload (const juce::Array<juce::File>&) { list.updateContent(); repaint(); }

    void resized() override { list.setBounds (getLocalBounds()); }

    std::function<void (const NamedPart&)> onAudition;
    std::function<void (const NamedPart&)> onPutOnBody;
    std::function<juce::String()> getCurrentName;

    juce::ListBox list;

private:
    int getNumRows() override { return 0; }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
};

} // namespace vesk::tolvane::ui
