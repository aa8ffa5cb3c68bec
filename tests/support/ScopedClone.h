#pragma once

// Runs every cloned kernel on one clone for a scope's duration, then on the one before,
// for tests that hold the clones to the same bits.
#include "core/dsp/Clones.h"

#include <vector>

namespace vesk::test
{

struct ScopedClone
{
    explicit ScopedClone (dsp::Clone clone) { dsp::useClone (clone); }
    ~ScopedClone() { dsp::useClone (before); }
    const dsp::Clone before = dsp::activeClone();
};

// The clones wider than the baseline that this processor runs.
inline std::vector<dsp::Clone> widerClonesHere()
{
    std::vector<dsp::Clone> wider;
    for (const auto clone : { dsp::Clone::avx2, dsp::Clone::avx512 })
        if (dsp::processorRuns (clone))
            wider.push_back (clone);
    return wider;
}

} // namespace vesk::test
