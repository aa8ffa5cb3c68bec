/*
 * Checks the values a new Pattern starts with and that equality covers its four cell arrays and
 * the row lengths. Each inequality case makes one edit to a fresh pattern, so a failure points to
 * the array that the comparison missed.
 */
#include "core/params/Pattern.h"

#include <gtest/gtest.h>

#include <limits>

using vesk::tolvane::Pattern;

TEST (Pattern, StartsEmpty)
{
    const Pattern p;
    for (int r = 0; r < Pattern::rows; ++r)
    {
        EXPECT_EQ (p.length[r], 16);
        for (int s = 0; s < Pattern::steps; ++s)
        {
            EXPECT_EQ (p.level[r][s], 0.0f);
            EXPECT_EQ (p.position[r][s], -1.0f);
            EXPECT_EQ (p.chance[r][s], 1.0f);
            EXPECT_EQ (p.pitch[r][s], 0.0f);
        }
    }
}

TEST (Pattern, EqualityComparesEveryCellAndLength)
{
    const Pattern base;
    EXPECT_TRUE (base == Pattern());

    auto changed = [&] (auto edit) { Pattern p; edit (p); return p; };
    EXPECT_FALSE (base == changed ([] (Pattern& p) { p.level[7][15] = 0.5f; }));
    EXPECT_FALSE (base == changed ([] (Pattern& p) { p.position[0][0] = 0.0f; }));
    EXPECT_FALSE (base == changed ([] (Pattern& p) { p.chance[3][4] = 0.5f; }));
    EXPECT_FALSE (base == changed ([] (Pattern& p) { p.pitch[2][9] = 1.0f; }));
    EXPECT_FALSE (base == changed ([] (Pattern& p) { p.length[5] = 3; }));

    const auto withNaN = changed ([] (Pattern& p) { p.pitch[1][1] = std::numeric_limits<float>::quiet_NaN(); });
    // NaN differs from itself, so cells must be compared as floats, without a shortcut for the
    // same object or a comparison of raw bytes.
    EXPECT_FALSE (withNaN == withNaN);
}
