#include "processor/pattern/Euclid.h"

#include <algorithm>
#include <iterator>

namespace vesk::tolvane
{
namespace
{
    // A step index in 0..n-1 for any offset, negative rotations included.
    int wrap (int i, int n) noexcept { return ((i % n) + n) % n; }
} // namespace

void fillEuclid (Pattern& pattern, int row, int hits, int rotation) noexcept
{
    if (row < 0 || row >= Pattern::rows)
        return;

    std::fill (std::begin (pattern.level[row]), std::end (pattern.level[row]), 0.0f);

    const int n = std::min (pattern.length[row], Pattern::steps);
    if (n <= 0)
        return;

    // A negative count would pass the spacing test below on most steps and fill the row.
    hits = std::max (0, hits);
    if (hits > 0)
        pattern.level[row][wrap (rotation, n)] = 0.95f;

    for (int i = 1; i < n; ++i)
        if ((i * hits) % n < hits)
            pattern.level[row][wrap (i + rotation, n)] = 0.75f;
}

} // namespace vesk::tolvane
