/*
 * Sets up, clears and compares the step grid, which starts with every row at rest and 16 steps
 * long.
 */
#include "core/params/Pattern.h"

namespace vesk::tolvane
{

Pattern::Pattern() noexcept
{
    for (int r = 0; r < rows; ++r)
    {
        clearRow (r);
        length[r] = steps;
    }
}

void Pattern::clearRow (int row) noexcept
{
    for (int s = 0; s < steps; ++s)
    {
        level[row][s] = 0.0f;
        position[row][s] = -1.0f;
        chance[row][s] = 1.0f;
        pitch[row][s] = 0.0f;
    }
}

bool Pattern::operator== (const Pattern& other) const noexcept
{
    for (int r = 0; r < rows; ++r)
    {
        if (length[r] != other.length[r])
            return false;

        // All 16 steps are compared whatever the row's length, so patterns that differ only beyond
        // it are unequal.
        for (int s = 0; s < steps; ++s)
            if (level[r][s] != other.level[r][s] || position[r][s] != other.position[r][s]
                || chance[r][s] != other.chance[r][s] || pitch[r][s] != other.pitch[r][s])
                return false;
    }
    return true;
}

} // namespace vesk::tolvane
