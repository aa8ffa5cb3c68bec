#pragma once

#include "core/params/Part.h"

#include <vector>

namespace vesk::tolvane
{

// The kinds of ideal body computed from textbook mode series. Any other value is
// accepted by makeIdeal and gives a part without modes.
enum Ideal : int
{
    idealString = 0,
    idealBar = 1,
    idealSkin = 2,
    idealPlate = 3,
    idealTube = 4,
    idealBell = 5
};

// The 37 factory parts: "CARDBOARD BOX" (the default, empty body) first, then the six
// ideals, then the bodies measured from real objects. Built once on first use, read-only after.
const std::vector<NamedPart>& getFactoryParts();

// Index of the first factory part named exactly so (case-sensitive), or -1.
int findFactoryPart (const juce::String& name);

// The first factory part named exactly so, else factory part 0: a preset naming a part
// no factory part has still puts a part on its body.
const NamedPart& factoryPartOrFirst (const juce::String& name);

// An ideal body of the given kind at f0 (not clamped), with the 96-sample excitation.
Part makeIdeal (Ideal kind, float f0);

} // namespace vesk::tolvane
