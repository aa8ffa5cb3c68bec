#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vesk::thanks
{

// The credits: a full-face overlay with the symbol and the wordmark, a heading, a
// sentence naming the product, the dedication, four sections of names and a closing
// line, laid out to fit the page, fading in line by line and scrollable. It draws with
// fixed colours of its own, not the skin's. A click, Return, Escape or Space closes it.
//
// The editor builds one page for its whole life, gives it the product title and shows it
// with showOver; hiding keeps the layout and the elapsed time, so the fade-in plays once.
class Page : public juce::Component, private juce::Timer
{
public:
    enum class Style : int
    {
        large = 1,    // the dedication's name, the closing line
        sentence = 2, // the product sentence and the notes
        heading = 3,  // "THANK YOU" and section headings, ruled on both sides
        name = 4,     // a name, which lights up under the mouse
        mark = 5,     // the symbol, the wordmark and the brand word
    };

    struct Item
    {
        juce::String text;
        juce::Font font;
        juce::Rectangle<float> area; // in content coordinates, before scrolling
        Style style;
        float order; // its place in the fade-in
        juce::String note;
    };

    Page();
    ~Page() override;

    // Puts the page over the whole parent (as a child of it), at the top, with its timer
    // running and the keyboard focus. A close hook left empty becomes "stop and hide".
    void showOver (juce::Component& parent);

    // The page's font: the default face, plain, at that height and extra kerning.
    static juce::Font engraved (float size, float kerning);

    // How far the content may scroll: its height beyond the visible rows.
    float maxScroll() const noexcept;

    // The hint at the foot of the page, which mentions scrolling only when it can.
    juce::String footer() const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    std::function<void()> onClose;
    juce::String title;
    std::vector<Item> items;
    float scroll = 0.0f;
    float elapsed = 0.0f;
    float contentHeight = 0.0f;
    int hovered = -1;

private:
    // An item's lettering as laid out once per layout: the text fitted into the item's
    // box at scroll 0 (painting only moves it), and half the text's width for a
    // heading's rules. One per item, in the items' order.
    struct Engraving
    {
        juce::GlyphArrangement glyphs;
        juce::Rectangle<int> box;
        float halfWidth = 0.0f;
    };

    void timerCallback() override;
    void close();
    void scrollTo (float position);
    void layOut (float nameSize);
    void paintMark (juce::Graphics&, juce::Rectangle<float> slot, float appearance) const;
    float visibleHeight() const noexcept;
    float glowCentre() const noexcept;
    void engraveItems();

    std::vector<Engraving> engravings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};

} // namespace vesk::thanks
