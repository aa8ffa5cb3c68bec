#pragma once

// Reads colours out of rendered images. Renders are antialiased and composited, so a
// probe allows a small difference per channel; tests probe flat areas away from text,
// never text itself, whose shapes depend on the font engine.
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdlib>
#include <functional>

namespace vesk::test
{

inline constexpr int probeTolerance = 2;

inline bool near (juce::Colour a, juce::Colour b, int tolerance = probeTolerance)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance
           && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// The colour that `paint` laid over an opaque `ground` gives.
inline juce::Colour over (juce::Colour ground, juce::Colour paint)
{
    return ground.overlaidWith (paint);
}

// EXPECT_TRUE (pixelIs (image, x, y, colour)) reports what it found when it fails.
inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                           int tolerance = probeTolerance)
{
    const auto found = image.getPixelAt (x, y);
    if (near (found, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is #" << found.toString()
                                         << ", expected #" << expected.toString() << " within " << tolerance;
}

// How many pixels of the area satisfy the test.
inline int countPixels (const juce::Image& image, juce::Rectangle<int> area,
                        const std::function<bool (juce::Colour)>& test)
{
    area = area.getIntersection (image.getBounds());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += test (image.getPixelAt (x, y)) ? 1 : 0;
    return count;
}

inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                      int tolerance = probeTolerance)
{
    return countPixels (image, area, [&] (juce::Colour c) { return near (c, colour, tolerance); });
}

// Pixels with any ink at all: the alpha of a render into a transparent image.
inline int countInked (const juce::Image& image, juce::Rectangle<int> area)
{
    return countPixels (image, area, [] (juce::Colour c) { return c.getAlpha() > 0; });
}

// How many pixels of two images of one size differ by more than the tolerance. They are
// compared as painted (premultiplied), where a faint edge pixel's colour barely counts:
// a PNG stores colours unpremultiplied, which shifts faint pixels' colours on reading.
inline int countDiffering (const juce::Image& a, const juce::Image& b, int tolerance = probeTolerance)
{
    const auto painted = [] (juce::Colour c) { const auto p = c.getPixelARGB(); return std::array<int, 4> { p.getAlpha(), p.getRed(), p.getGreen(), p.getBlue() }; };
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = painted (a.getPixelAt (x, y)), pb = painted (b.getPixelAt (x, y));
            for (size_t i = 0; i < 4; ++i)
                if (std::abs (pa[i] - pb[i]) > tolerance)
                {
                    ++n;
                    break;
                }
        }
    return n;
}

// The smallest rectangle holding every pixel that satisfies the test (empty if none).
inline juce::Rectangle<int> boundsWhere (const juce::Image& image, const std::function<bool (juce::Colour)>& test)
{
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (test (image.getPixelAt (x, y)))
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
}

} // namespace vesk::test
