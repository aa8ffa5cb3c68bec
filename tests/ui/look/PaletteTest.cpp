/*
 * Pins the two palettes colour by colour and checks how the program-wide skin number selects one
 * of them. The palettes are compared by address, so a copy with equal colours would fail. The skin
 * is shared state, and the second test changes it only through SkinScope, which puts it back.
 */
#include "ui/look/Palette.h"

#include "tests/ui/look/SkinScope.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;

TEST (Palette, BothSkinsAndTheirFlags)
{
    struct
    {
        int skin;
        std::array<juce::uint32, 12> colours;
        bool subtle, displayHeadings;
    } const rows[] = {
        { 1,
          { 0xFF15140F, 0xFF1C1A15, 0xFF3A362C, 0xFF0F0E0B, 0xFF25231C, 0xFF57513F, 0xFF2D2A22, 0xFF86806C,
            0xFFE9E1CC, 0xFFE0A24A, 0xFF7FA39A, 0xFFC0603A },
          false, true },
        { 0,
          { 0xFF1A1917, 0xFF1F1E1B, 0xFF35342F, 0xFF131211, 0xFF242320, 0xFF504F49, 0xFF2E2D29, 0xFF77756B,
            0xFFE4E2DA, 0xFF9AA88C, 0xFFC46A45, 0xFFC9A35A },
          false, false },
        // Only exactly 1 is BRASK: anything a stored setting might hold falls back to VESK.
        { 2, {}, false, false },
        { -1, {}, false, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.skin);
        const auto& p = getPalette (static_cast<Skin> (row.skin));
        EXPECT_EQ (&p, row.skin == 1 ? &braskPalette : &veskPalette);
        EXPECT_EQ (p.subtle, row.subtle);
        EXPECT_EQ (p.displayHeadings, row.displayHeadings);
        // The fallback rows list no colours; the address check above has already tied them to the
        // VESK palette.
        if (row.skin != 0 && row.skin != 1)
            continue;
        for (int i = 0; i < Palette::roleCount; ++i)
            EXPECT_EQ (p[(Palette::Role) i].getARGB(), row.colours[(size_t) i]) << "colour " << i;
    }
}

TEST (Palette, CurrentSkinStartsAsBraskAndPicksThePalette)
{
    // Holds only while every earlier test in the same run has restored the skin it set.
    EXPECT_EQ (currentSkin(), 1);
    EXPECT_EQ (&currentPalette(), &braskPalette);
    {
        vesk::test::SkinScope vesk (Skin::vesk);
        EXPECT_EQ (&currentPalette(), &veskPalette);
    }
    EXPECT_EQ (&currentPalette(), &braskPalette);
}

} // namespace
