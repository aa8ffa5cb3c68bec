/*
 * Works out sizes and rectangles for the fixed design by plain arithmetic, holding no state
 * between calls. The size from wordmarkSize feeds wordmarkWidth, both built on the same letter
 * units. Control rectangles are offsets from the plate the caller passes, so a plate can move
 * without its offsets changing.
 */
#include "editor/face/FaceLayout.h"

#include "editor/controls/Modules.h"
#include "ui/mark/Mark.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane
{

namespace
{

using R = juce::Rectangle<int>;

double wordmarkUnits()
{
    return (double) vesk::mark::wordUnits ("VESK") + (double) vesk::mark::wordUnits ("BRASK");
}

// Bounds relative to the plate's top-left corner.
R within (juce::Rectangle<int> plate, int x, int y, int w, int h)
{
    return { plate.getX() + x, plate.getY() + y, w, h };
}

// A row of equal controls: the k-th of them at x0 + k * step.
R inRow (juce::Rectangle<int> plate, int k, int x0, int step, int y, int size)
{
    return within (plate, x0 + k * step, y, size, size);
}

} // namespace

float wordmarkSize (bool standalone)
{
    // The width is size * (units + 52.8) / 48, where 52.8 is the gap of 1.1 heights in those
    // units, so dividing the budget by the sum gives the largest size that fits.
    const auto budget = standalone ? 10848.0 : 15648.0; // 226 and 326 units of 48
    return (float) std::min (std::floor (budget / (wordmarkUnits() + 52.8) * 10.0) / 10.0, 15.0);
}

int wordmarkWidth (float markSize)
{
    return (int) std::ceil (1.1 * markSize + wordmarkUnits() * markSize / 48.0);
}

R moduleControlBounds (const juce::String& module, int k, juce::Rectangle<int> plate)
{
    const auto w = plate.getWidth();
    // Negatives stop here because the <= tests below would accept them: bodyA at -1 would land at
    // x 14 - 2 * 50 = -86.
    if (k < 0)
        return {};

    if (module == modules::striker)
    {
        switch (k)
        {
            case 0: return within (plate, 12, 34, 34, 18);
            // w - 64 leaves 12 free at the right: 52 + 76 = 128 on a plate 140 wide.
            case 1: return within (plate, 52, 32, w - 64, 22);
            case 2: case 3: case 4: return inRow (plate, k - 2, 12, 40, 66, 32);
            case 5: case 6: return inRow (plate, k - 5, 12, 40, 120, 32);
            default: return {};
        }
    }
    if (module == modules::bodyA)
    {
        if (k == 0) return within (plate, 12, 32, 34, 18);
        if (k <= 4) return inRow (plate, k - 1, 14, 50, 60, 32);
        if (k <= 7) return inRow (plate, k - 5, 14, 50, 118, 32);
        return {};
    }
    if (module == modules::wire)
    {
        if (k == 0) return within (plate, 12, 32, 34, 18);
        if (k == 1) return within (plate, 52, 30, w - 64, 22);
        if (k <= 4) return inRow (plate, k - 2, 18, 62, 60, 32);
        if (k <= 7) return inRow (plate, k - 5, 18, 62, 118, 32);
        return {};
    }
    if (module == modules::damper)
    {
        if (k == 0) return within (plate, 12, 32, 34, 18);
        if (k <= 3) return within (plate, 36, 56 + 40 * (k - 1), 26, 26);
        return {};
    }
    if (module == modules::pad)
    {
        if (k == 0) return within (plate, 12, 40, 34, 18);
        if (k <= 5) return inRow (plate, k - 1, 76, 70, 32, 32);
        return {};
    }
    // caseSpace and caseEcho share one plate: caseEcho's controls sit 46 lower, which keeps the
    // two rows apart.
    if (module == modules::caseSpace)
    {
        if (k == 0) return within (plate, 12, 34, 62, 18);
        if (k == 1) return within (plate, 80, 32, 92, 22);
        return inRow (plate, k - 2, 186, 60, 30, 26);
    }
    if (module == modules::caseEcho)
    {
        if (k == 0) return within (plate, 12, 80, 62, 18);
        if (k == 1) return within (plate, 80, 78, 92, 22);
        if (k == 2) return within (plate, 178, 78, 64, 22);
        return inRow (plate, k - 3, 258, 60, 76, 26);
    }
    if (module == modules::play)
    {
        switch (k)
        {
            case 0: return within (plate, 12, 38, 80, 22);
            case 1: return within (plate, 100, 40, 74, 18);
            case 2: return within (plate, 182, 38, 70, 22);
            case 3: return within (plate, 278, 32, 30, 30);
            case 4: return within (plate, 352, 32, 30, 30);
            default: return {};
        }
    }
    return {};
}

juce::Rectangle<int> chipDockBounds (int chips, bool quickPicks)
{
    const int columns = std::min (chips, 8);
    // Rounds up: 10 chips give (10 + 7) / 8 = 2 rows. With no chips the divisor becomes 1 and the
    // resulting -1 is raised to 0 rows.
    const int rows = std::max (0, (chips + columns - 1) / std::max (columns, 1));
    const int extra = rows * 30 + (quickPicks ? 30 : 0);
    // 620 + 116 fixes the bottom at 736: two rows with quick picks make extra 90, so y is 530 and
    // the height 206.
    return { 24, 620 - extra, 688, extra + 116 };
}

} // namespace vesk::tolvane
