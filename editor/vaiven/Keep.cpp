#include "editor/vaiven/Keep.h"

#include "processor/vaiven/Crossing.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane::ui
{

VeskTolvaneProcessor::Values keptValues (const VeskTolvaneProcessor& processor)
{
    using Ferry = vesk::vaiven::Ferry;
    const auto knobs = processor.currentValues();
    const auto toNorm = [&] (int i, float v) { return processor.params[(size_t) i]->convertTo0to1 (v); };

    // Each shore normalised; A and the empty ones read as the knobs.
    std::array<std::array<float, numParams>, numShores> shores {};
    for (int i = 0; i < numParams; ++i)
        shores[0][(size_t) i] = toNorm (i, knobs[(size_t) i]);
    for (int k = 1; k < numShores; ++k)
    {
        const auto& shore = processor.shores[(size_t) k];
        for (int i = 0; i < numParams; ++i)
            shores[(size_t) k][(size_t) i] = shore ? toNorm (i, shore->values[i]) : shores[0][(size_t) i];
    }

    // The blend: for a continuous parameter the weights of the shores, for a stepped one
    // the one shore it is taken from whole.
    std::array<float, numShores> weights {};
    int steppedFrom = 0;
    if (knobs[(size_t) global::vaivenPad] < 0.5f)
    {
        const int c = std::clamp ((int) knobs[(size_t) global::vaivenRoute], 0, 6);
        const float p = std::clamp (processor.ferry.vaivenPosition.load(), 0.0f, 1.0f);
        const float a = (float) (c + 1) * p;
        const int lower = std::clamp ((int) std::floor (a), 0, c);
        const float f = std::clamp (a - (float) lower, 0.0f, 1.0f);
        weights[(size_t) lower] += 1.0f - f;
        weights[(size_t) lower + 1] += f;
        steppedFrom = f < 0.5f ? lower : lower + 1;
    }
    else
    {
        const vesk::vaiven::Point puck { std::clamp (processor.ferry.vaivenPuck[0].load(), 0.0f, 1.0f),
                                         std::clamp (processor.ferry.vaivenPuck[1].load(), 0.0f, 1.0f) };
        float corners[4]; // W the knobs, X shore B, Y shore C, Z shore D
        vesk::vaiven::cornerWeights (puck, corners);
        for (int k = 0; k < 4; ++k)
        {
            weights[(size_t) k] = corners[k];
            if (corners[k] > corners[steppedFrom]) // a tie stays with the earlier corner
                steppedFrom = k;
        }
    }

    auto kept = knobs;
    for (int i = 0; i < numParams; ++i)
    {
        const int kind = processor.ferry.kind[(size_t) i];
        if (kind == Ferry::untouched)
            continue;
        float blended = shores[(size_t) steppedFrom][(size_t) i];
        if (kind == Ferry::continuous)
        {
            blended = 0.0f;
            for (int k = 0; k < numShores; ++k)
                blended += weights[(size_t) k] * shores[(size_t) k][(size_t) i];
        }
        // Back in real units, which snaps stepped and choice values to legal ones.
        kept[(size_t) i] = processor.params[(size_t) i]->convertFrom0to1 (std::clamp (blended, 0.0f, 1.0f));
    }

    for (const int index : { global::vaivenOn, global::vaivenPos, global::vaivenTide, global::vaivenPadX, global::vaivenPadY })
        kept[(size_t) index] = 0.0f;
    return kept;
}

} // namespace vesk::tolvane::ui
