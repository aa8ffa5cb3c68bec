#pragma once

#include "core/params/Part.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vesk::tolvane::ui
{

// The PARTS drawer: every part that can go on a body, the factory parts under their
// family names, then the user's own part files under "MY PARTS". A click on a part
// auditions it (it sounds once, nothing changes); a double click or Return puts it on the
// body. Each part line shows its name, the BRIGHT and LONG gauges, and a mark when it is
// the part on the body now.
//
// The drawer does not know which pad or body it serves: the editor fills the hooks and
// decides. The rows hold copies of the parts, so painting never reads the processor;
// only getCurrentName asks the editor for a name. Every hook may be empty.
class DrawerView : public juce::Component, public juce::SettableTooltipClient, private juce::ListBoxModel
{
public:
    // One line of the list: a heading, or a part (heading lines hold a default part).
    struct Row
    {
        bool header = false;
        juce::String heading;
        NamedPart part;
    };

    DrawerView();
    ~DrawerView() override;

    // Rebuilds the rows: the factory parts with a heading each time a family starts,
    // "MY PARTS", then each given file that reads as a part. Files that do not are left
    // out silently; with none left, a line says how to make one.
    void reload (const juce::Array<juce::File>& files);

    // The drawer's ground.
    void paint (juce::Graphics&) override;
    // Only a bare Return is the drawer's: it puts the selected part on the body.
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int lastRowSelected) override;

    std::function<void (const NamedPart&)> onAudition;
    std::function<void (const NamedPart&)> onPutOnBody;
    std::function<juce::String()> getCurrentName;

    std::vector<Row> rows;
    juce::ListBox list;

private:
    // The part on a row, or null for a heading or a row that is gone.
    const NamedPart* partAt (int row) const noexcept;
    // A double click and Return: the row's part goes on the body.
    void putOnBody (int row);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawerView)
};

} // namespace vesk::tolvane::ui
