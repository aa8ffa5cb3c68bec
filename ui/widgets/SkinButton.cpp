/*
 * Paints a centred 13 px square outline with its left half filled, in the palette's ink colour
 * under the mouse and its dim colour otherwise; the toggle state changes nothing.
 */
#include "ui/widgets/SkinButton.h"

#include "ui/look/Palette.h"

SkinButton::SkinButton (const juce::String& name) : juce::Button (name) {}

void SkinButton::paintButton (juce::Graphics& g, bool highlighted, bool /*down: no pressed look*/)
{
    using Role = vesk::tolvane::Palette::Role;
    const auto& p = vesk::tolvane::currentPalette();
    const juce::Rectangle<float> square ((float) (getWidth() - 13) / 2.0f, (float) (getHeight() - 13) / 2.0f, 13.0f, 13.0f);

    g.setColour (highlighted ? p[Role::ink] : p[Role::dim]);
    g.drawRect (square, 1.2f);
    g.fillRect (square.withWidth (6.5f));
}
