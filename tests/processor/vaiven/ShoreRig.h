#pragma once

// Shores made from the parameters' defaults, for the tests and the fuzz seeds.
#include "tests/processor/ProcessorRig.h"

#include <initializer_list>
#include <utility>

namespace vesk::test
{

using ShoreSet = std::array<std::optional<tolvane::Shore>, tolvane::numShores>;

// Every parameter at its default but the given ones (index, value in real units).
inline tolvane::Shore shoreOf (const juce::String& name, std::initializer_list<std::pair<int, float>> changes = {})
{
    tolvane::Shore shore;
    shore.name = name;
    for (int i = 0; i < tolvane::numParams; ++i)
        shore.values[i] = tolvane::getParamSpec (i).def;
    for (const auto& [index, value] : changes)
        shore.values[index] = value;
    return shore;
}

} // namespace vesk::test
