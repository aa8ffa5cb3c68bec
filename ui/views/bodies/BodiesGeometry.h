#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::tolvane::ui
{

// Where the parts of the bodies view lie in a view of a given size, shared by its
// painting and its hit tests so that what is drawn is what is struck. The striker box
// and the lamps keep their size; bodies A and B share what is left, m wide each.
struct BodiesGeometry
{
    static constexpr int top = 30;         // the boxes' top edge
    static constexpr int lampSize = 12;    // a lamp's drawn square
    static constexpr int lampTop = 37;
    static constexpr int lampReach = 4;    // a lamp is hit this far outside its square

    BodiesGeometry (int width, int height) noexcept
        : w (width), h (height), m ((width - 220) / 2), boxHeight (height - 56), cy (top + (height - 56) / 2)
    {
    }

    int w, h;
    int m;         // the width of each body
    int boxHeight; // the height of every box
    int cy;        // the wire's line

    juce::Rectangle<int> strikerBox() const noexcept { return { 10, top, 120, boxHeight }; }
    juce::Rectangle<int> bodyArea (int body) const noexcept { return { body == 0 ? 140 : m + 200, top, m, boxHeight }; }
    int wireLeft() const noexcept { return m + 142; }
    int wireRight() const noexcept { return m + 198; }

    // Lamp 0 switches the striker, 1 body A, 2 the wire; each sits in its box's top
    // right corner (lamp 2 in body B's box, which names it while the wire is off).
    juce::Rectangle<int> lamp (int k) const noexcept
    {
        const int x = k == 0 ? 111 : k == 1 ? m + 121 : 2 * m + 181;
        return { x, lampTop, lampSize, lampSize };
    }

    juce::Rectangle<int> hintLine() const noexcept { return { 8, h - 16, w - 16, 16 }; }

    // The lamp whose square, grown by lampReach on every side, holds p; -1 for none.
    int lampAt (juce::Point<int> p) const noexcept
    {
        for (int k = 0; k < 3; ++k)
            if (lamp (k).expanded (lampReach).contains (p))
                return k;
        return -1;
    }

    // 0 for body A, 1 for body B, -1 elsewhere (the striker box and the wire are not bodies).
    int bodyAt (juce::Point<int> p) const noexcept
    {
        for (int body = 0; body < 2; ++body)
            if (bodyArea (body).contains (p))
                return body;
        return -1;
    }

    // A press higher on a body strikes harder: the upper fifth at full strength, the
    // bottom edge at about 0.2, never below 0.15.
    float velocityAt (float y) const noexcept
    {
        if (boxHeight <= 0)
            return 1.0f;
        const float v = 1.2f - (y - (float) top) / (float) boxHeight;
        return v > 1.0f ? 1.0f : v < 0.15f ? 0.15f : v;
    }
};

} // namespace vesk::tolvane::ui
