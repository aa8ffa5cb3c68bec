/*
 * Picks one of two constant palettes by a process-wide int, and derives readable text colours by
 * measuring contrast against the palette's own panel colour.
 */
#include "ui/look/Palette.h"

#include "ui/look/Legible.h"

namespace vesk::tolvane
{

int& currentSkin() noexcept
{
    static int skin = static_cast<int> (Skin::brask);
    return skin;
}

juce::Colour Palette::legible (Role role) const noexcept
{
    return vesk::legible::reach ((*this)[role], (*this)[panel], 5.0f);
}

juce::Colour Palette::disabled() const noexcept
{
    const auto ground = (*this)[panel];
    const auto mix = (*this)[dim].withAlpha (1.0f).interpolatedWith (ground, 0.35f);
    // The mix is already 35% panel colour, so its contrast has dropped; a mix at 3 or above is
    // kept as it is.
    if (vesk::legible::contrast (mix, ground) < 3.0)
        return vesk::legible::reach (mix, ground, 3.0f);
    return mix;
}

const Palette& getPalette (Skin skin) noexcept
{
    return skin == Skin::brask ? braskPalette : veskPalette;
}

const Palette& currentPalette() noexcept
{
    return getPalette (static_cast<Skin> (currentSkin()));
}

} // namespace vesk::tolvane
