#include "core/params/Pattern.h"

namespace vesk::tolvane
{

Pattern::Pattern() noexcept
{
    for (int r = 0; r < rows; ++r)
    {
        for (int s = 0; s < steps; ++s)
        {
            level[r][s] = 0.0f;
            position[r][s] = -1.0f;
            chance[r][s] = 1.0f;
            pitch[r][s] = 0.0f;
        }
        length[r] = steps;
    }
}

bool Pattern::operator== (const Pattern& other) const noexcept
{
    for (int r = 0; r < rows; ++r)
    {
        if (length[r] != other.length[r])
            return false;

        for (int s = 0; s < steps; ++s)
            if (level[r][s] != other.level[r][s] || position[r][s] != other.position[r][s]
                || chance[r][s] != other.chance[r][s] || pitch[r][s] != other.pitch[r][s])
                return false;
    }
    return true;
}

} // namespace vesk::tolvane
