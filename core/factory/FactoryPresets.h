#pragma once

#include "core/params/ParamSpec.h"
#include "core/params/Pattern.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace vesk::tolvane
{

// One factory preset: a whole sound. Plain and copied whole.
struct Preset
{
    static constexpr int numBodies = 2 * numPads; // body slot = 2 * pad + body (0 = A, 1 = B)

    juce::String name;
    juce::String group;                 // "INIT", "KITS", "BUILDS", "WIRED" or "BOWED"
    float values[numParams] {};         // in each parameter's own units
    juce::String partNames[numBodies];  // factory part names
    Pattern pattern;
};

// The 39 factory presets in program order: INIT, the ten kits, then the BUILDS, WIRED and
// BOWED builds. Built once on first use (any thread may be first), read-only after.
const std::vector<Preset>& getFactoryPresets();

} // namespace vesk::tolvane
