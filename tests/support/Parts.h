#pragma once

// Parts compared byte for byte, and the factory's parts found by name.
#include "core/factory/FactoryParts.h"
#include "core/params/Part.h"

#include <cstring>

namespace vesk::test
{

inline bool samePart (const tolvane::Part& a, const tolvane::Part& b)
{
    return std::memcmp (&a, &b, sizeof (tolvane::Part)) == 0;
}

inline tolvane::NamedPart factoryPart (const char* name)
{
    return tolvane::getFactoryParts()[(size_t) tolvane::findFactoryPart (name)];
}

} // namespace vesk::test
