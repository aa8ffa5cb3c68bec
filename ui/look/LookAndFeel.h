#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::tolvane
{

// Dresses every framework widget of the program in the current skin, and gives the views
// and docks the program's fonts, control face, dock frame and tooltip layout. The editor
// owns the one instance and makes it the desktop's default look, so a plain font is the
// embedded body face everywhere.
//
// Keys pick one of five looks with the component property "style" ("pill" when absent,
// "tab", "preset", "icon", "lamp"; any other value draws as "pill"); rotary knobs light
// their arc from the middle when their property "bipolar" is true.
//
// Every drawing reads the current skin's palette when it runs; after a skin switch,
// applyColours updates the colours the framework's own widgets look up.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    // Registers the current skin's colours under the framework's colour ids.
    void applyColours();

    // Body text: the default face at max(14, size). Smaller sizes read badly in the
    // condensed face, so every caller's small size comes out at 14.
    static juce::Font font (float size);
    // Titles: the display face in skins that want it, else a larger body font.
    static juce::Font heading (float size);
    // Figures: the monospaced face, so digits line up.
    static juce::Font data (float size);

    // The face of an unlit control.
    static void drawField (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted);
    // A tooltip's text, wrapped within maxWidth.
    static juce::TextLayout tooltipLayout (const juce::String& text, float maxWidth);
    // The frame of every dock: a panel, and a title of an optional number badge (the
    // title's digits before its first blank) and a heading.
    static void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title);

    // A dock title split as drawPanel shows it: "01  THE BRASK" is badge "01" and heading
    // "THE BRASK"; a title whose first word is not all digits is all heading, trimmed.
    struct PanelTitle
    {
        juce::String badge, heading;
    };
    static PanelTitle splitPanelTitle (const juce::String& title);

    // The colour of a key's caption, by its style, toggle state, hover and whether it or a
    // parent is disabled.
    static juce::Colour captionColour (const juce::Button& key, bool highlighted);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    int getPopupMenuBorderSize() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    juce::Typeface::Ptr bodyTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};

} // namespace vesk::tolvane
