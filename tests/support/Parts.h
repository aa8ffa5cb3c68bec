#pragma once

// Parts compared byte for byte, the factory's parts found by name, and the files in the
// user's part folder.
#include "core/factory/FactoryParts.h"
#include "core/params/Part.h"
#include "core/params/PartFile.h"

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

// The names of the files in the user's part folder, sorted.
inline juce::StringArray userPartFileNames()
{
    juce::StringArray names;
    for (const auto& file : tolvane::getUserPartFolder().findChildFiles (juce::File::findFiles, false, "*"))
        names.add (file.getFileName());
    names.sort (false);
    return names;
}

} // namespace vesk::test
