/*
 * Measures the contrast between two colours and finds a readable shade of a text colour. reach()
 * reduces the ground to its luminance and hands over to reachOnGround(), which tries the colour as
 * given, then splits it with decompose() and tests one lightness after another.
 */
#include "ui/look/Legible.h"

#include <algorithm>
#include <cmath>

namespace vesk::legible
{

namespace
{

double linear (juce::uint8 byte) noexcept
{
    const double c = byte / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
}

double contrastOfLuminances (double a, double b) noexcept
{
    return (std::max (a, b) + 0.05) / (std::min (a, b) + 0.05);
}

// Hue and saturation as the hue-saturation-brightness model has them, and the
// lightness of the hue-saturation-lightness one: the walk keeps the first two.
struct HueSaturationLightness
{
    float hue, saturation, lightness;
};

HueSaturationLightness decompose (juce::Colour colour) noexcept
{
    const int r = colour.getRed(), g = colour.getGreen(), b = colour.getBlue();
    const int hi = std::max ({ r, g, b }), lo = std::min ({ r, g, b });

    float hue = 0.0f;
    // Greys and black have no hue and would divide by zero below, so they keep 0.
    if (hi != 0 && hi != lo)
    {
        const float d = (float) (hi - lo);
        if (r == hi)
            hue = (float) ((hi - b) - (hi - g)) / d;
        else if (g == hi)
            hue = 2.0f + (float) ((hi - r) - (hi - b)) / d;
        else
            hue = 4.0f + (float) ((hi - g) - (hi - r)) / d;

        hue /= 6.0f;
        // Reds that lean to blue come out negative: (255, 0, 128) gives about -0.084, which wraps
        // to 0.916.
        if (hue < 0.0f)
            hue += 1.0f;
    }

    const float saturation = hi == 0 ? 0.0f : (float) (hi - lo) / (float) hi;
    return { hue, saturation, (float) (hi + lo) / 2.0f / 255.0f };
}

} // namespace

double luminance (juce::Colour colour) noexcept
{
    return 0.2126 * linear (colour.getRed()) + 0.7152 * linear (colour.getGreen())
           + 0.0722 * linear (colour.getBlue());
}

double contrast (juce::Colour a, juce::Colour b) noexcept
{
    return contrastOfLuminances (luminance (a), luminance (b));
}

juce::Colour reach (juce::Colour fg, juce::Colour bg, float ratio) noexcept
{
    return reachOnGround (fg, luminance (bg), ratio);
}

juce::Colour reachOnGround (juce::Colour fg, double groundLuminance, float ratio) noexcept
{
    const auto reaches = [&] (juce::Colour c) { return contrastOfLuminances (luminance (c), groundLuminance) >= ratio; };

    // The ratio was measured without alpha, so it holds only for the opaque colour.
    if (reaches (fg))
        return fg.withAlpha ((juce::uint8) 0xFF);

    const auto [hue, saturation, l0] = decompose (fg);
    // At a luminance of 0.18, white gives 1.05 / 0.23, about 4.57, and black 0.23 / 0.05, or 4.6,
    // so the direction changes about where both ends offer the same contrast.
    const bool walkUp = groundLuminance < darkGround;

    for (int i = 1; i <= 100; ++i)
    {
        const float step = (float) i / 100.0f;
        // From a lightness of 0.4, step 50 gives 0.7 on the way up and 0.2 on the way down; step
        // 100 ends at 1 or 0.
        const float lightness = walkUp ? l0 + step * (1.0f - l0) : l0 * (1.0f - step);
        const auto candidate = juce::Colour::fromHSL (hue, saturation, lightness, 1.0f);
        if (reaches (candidate))
            return candidate;
    }

    return walkUp ? juce::Colours::white : juce::Colours::black;
}

} // namespace vesk::legible
