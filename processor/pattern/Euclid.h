#pragma once

#include "core/params/Pattern.h"

namespace vesk::tolvane
{

// Spreads hits as evenly as the row's length allows, turned by rotation steps: the
// first hit is loud (0.95), the rest 0.75, every other step of the row a rest. Only the
// levels change. A negative count is no hits.
void fillEuclid (Pattern& pattern, int row, int hits, int rotation) noexcept;

} // namespace vesk::tolvane
