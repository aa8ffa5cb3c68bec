#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::tolvane::ui
{

// A top-row key drawn as a small vector icon in a 14 x 14 box, lit with a soft pill
// behind it while its toggle state is on.
class IconKey : public juce::Button
{
public:
    enum Icon : int
    {
        random = 0, // a die showing five
        undo = 1,
        redo = 2,
        history = 3, // a clock
        reset = 4,   // a knob turned fully back
        midi = 5,    // a five-pin socket
        wxyz = 7,    // a pad with its puck
    };

    // The name is also the key's first tooltip; the editor may give it a longer one.
    IconKey (const juce::String& name, int iconNumber);

    // The icon alone, in that colour, inside the 14 x 14 box at the origin.
    static void drawIcon (juce::Graphics& g, int icon, juce::Colour colour);

    int icon;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

} // namespace vesk::tolvane::ui
