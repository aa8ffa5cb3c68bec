#pragma once

#include "core/params/ParamSpec.h"

namespace vesk::tolvane
{

// The parameter table's ranges and defaults as plain arrays, for the pass that makes a
// block's 290 values safe to read on the audio thread.
struct ParamBounds
{
    float lo[numParams];
    float hi[numParams];
    float fallback[numParams]; // each parameter's default

    // A value that is not finite becomes its default; every value is then clamped to
    // its range. A value already in range comes out as it went in, bit for bit.
    // Allocation-free and branch-free: it runs at the start of every engine block.
    void apply (const float* in, float* out) const noexcept;
};

// Built once from the parameter table on first use (which allocates, so make the first
// call away from the audio thread), read-only after.
const ParamBounds& getParamBounds();

} // namespace vesk::tolvane
