#pragma once

// The look the editor hands the WXYZ panel: the title, six colours of a skin's palette
// and the program's font and frame. Header only and made of the pad and look libraries
// alone, so the pad panel's own tests build the panel exactly as the editor does without
// linking the editor.
#include "pad/panel/Style.h"
#include "ui/look/Legible.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

namespace vesk::tolvane
{

inline vesk::pad::Style wxyzStyle (const Palette& palette)
{
    using Role = Palette::Role;
    vesk::pad::Style style;
    style.title = "WXYZ";
    style.background = palette[Role::background];
    style.padFace = palette[Role::well];
    style.ink = palette[Role::ink];
    // Secondary text sits on the panel's fill: lifted until it reads there.
    style.dim = vesk::legible::reach (palette[Role::dim], palette[Role::panel], 5.0f);
    style.accent = palette[Role::accent];
    style.line = palette[Role::track];
    style.font = [] (float height) { return LookAndFeel::font (height); };
    style.drawPanel = [] (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title) {
        LookAndFeel::drawPanel (g, area, title);
    };
    return style;
}

} // namespace vesk::tolvane
