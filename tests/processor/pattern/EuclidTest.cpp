/*
 * Checks how hits are spread over one pattern row. The helper fills row 2 with known values, runs
 * fillEuclid on it and reports the steps that sound and the loud one, which the table compares by
 * length, hits and rotation.
 */
#include "processor/pattern/Euclid.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vesk::tolvane;

namespace
{
    struct Sounding
    {
        std::vector<int> steps;
        // Stays at -1 when no step has the loud level.
        int loud = -1;
    };

    Sounding fill (int length, int hits, int rotation)
    {
        Pattern pattern;
        pattern.length[2] = length;
        for (auto& level : pattern.level[2])
            level = 0.5f; // every level is cleared, the steps past the length too
        pattern.pitch[2][3] = 5.0f;
        fillEuclid (pattern, 2, hits, rotation);

        EXPECT_EQ (pattern.pitch[2][3], 5.0f); // only levels change
        Sounding result;
        for (int s = 0; s < Pattern::steps; ++s)
        {
            if (pattern.level[2][s] > 0.0f)
                result.steps.push_back (s);
            // Exact comparison works because levels are expected to be one of three fixed values:
            // 0, 0.75 or, for the loud hit, 0.95.
            if (pattern.level[2][s] == 0.95f)
                result.loud = s;
            else
                EXPECT_TRUE (pattern.level[2][s] == 0.0f || pattern.level[2][s] == 0.75f);
        }
        return result;
    }
} // namespace

TEST (Euclid, SpreadsTheHitsEvenlyWithTheFirstLoud)
{
    struct Case { int length, hits, rotation; std::vector<int> steps; int loud; };
    // Unrotated hits fall on i * length / hits rounded up: 16 over 5 gives 0, 3.2, 6.4, 9.6, 12.8,
    // hence 0, 4, 7, 10, 13. Rotation adds to each and wraps, so 0, 3, 6 turned by 2 in a length
    // of 8 becomes 2, 5, 0, and the loud hit moves along to 2.
    const Case cases[] = {
        { 16, 5, 0, { 0, 4, 7, 10, 13 }, 0 },
        { 8, 3, 0, { 0, 3, 6 }, 0 },
        { 12, 5, 0, { 0, 3, 5, 8, 10 }, 0 },
        { 8, 3, 2, { 0, 2, 5 }, 2 },
        { 8, 3, -1, { 2, 5, 7 }, 7 },
        { 4, 9, 0, { 0, 1, 2, 3 }, 0 },   // more hits than steps: every step sounds
        { 1, 3, 0, { 0 }, 0 },
        { 16, 0, 0, {}, -1 },
        { 16, -3, 0, {}, -1 },            // a negative count is no hits, not a full row
    };
    for (const auto& c : cases)
    {
        const auto result = fill (c.length, c.hits, c.rotation);
        EXPECT_EQ (result.steps, c.steps) << c.length << " " << c.hits << " " << c.rotation;
        EXPECT_EQ (result.loud, c.loud) << c.length << " " << c.hits << " " << c.rotation;
    }
}
