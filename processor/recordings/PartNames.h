#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// The name a part made from this recording is offered under: the file's name without
// its extension, upper-cased, keeping only A-Z, 0-9, blank, "-", "_", "#" and ".",
// trimmed; "MY PART" when nothing is left. No separator survives, so the name always
// stays inside the folder it is saved into.
juce::String partNameFor (const juce::File& recording);

} // namespace vesk::tolvane
