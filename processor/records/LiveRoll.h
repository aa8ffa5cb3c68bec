#pragma once

#include "processor/records/Held.h"

namespace vesk::tolvane
{

// A RANDOM roll that the AMOUNT control can still blend: where amount 0 and amount 1
// lead, what the last blend left, and the fixed thresholds at which each stepped value
// and each pattern cell or body crosses over, so dragging back and forth is repeatable.
struct LiveRoll
{
    static constexpr int numStepThresholds = Pattern::rows * Pattern::steps + numBodies; // 144

    float base[numParams] {};
    float target[numParams] {};
    float lastApplied[numParams] {};
    float threshold[numParams] {};
    Held heldBase;
    Held heldTarget;
    Held heldLastApplied;
    float stepThreshold[numStepThresholds] {}; // cells row * 16 + step; 128 + 2 * pad + body
    bool heldAllowed = true;
};

} // namespace vesk::tolvane
