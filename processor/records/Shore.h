#pragma once

#include "core/params/ParamSpec.h"

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// A VAIVEN snapshot: a name and every parameter in real units.
struct Shore
{
    juce::String name;
    float values[numParams] {};
};

constexpr int numShores = 8; // A (the knobs) and B..H

} // namespace vesk::tolvane
