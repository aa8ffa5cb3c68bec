#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::pad
{

// The look the owner hands the WXYZ panel: its title, six colours and two drawing hooks.
// The pad library knows nothing of the program's skins, so the owner fills this from its
// palette and look; the defaults keep a panel built without one readable.
struct Style
{
    juce::String title = "PAD";
    juce::Colour background { 0xff1b1c1a }; // the panel's fill; the pad-off veil
    juce::Colour padFace { 0xff111210 };    // the pad's fill
    juce::Colour ink { 0xffe8e4d8 };        // main text and marks; the dot at rest
    juce::Colour dim { 0xff8a877d };        // secondary text
    juce::Colour accent { 0xffd9a441 };     // the dot while held, the trail, lit marks
    juce::Colour line { 0xff3a3a36 };       // outlines and grid lines

    // Every text the panel paints asks for its font here; empty gives a plain font.
    std::function<juce::Font (float height)> font;
    // The panel's frame and title; empty draws a plain outline and the title.
    std::function<void (juce::Graphics&, juce::Rectangle<float> area, const juce::String& title)> drawPanel;

    juce::Font makeFont (float height) const
    {
        return font ? font (height) : juce::Font (height, juce::Font::plain);
    }
};

} // namespace vesk::pad
