#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// The user's Music folder / "Quessel" / "VESK TOLVANE": the root of the user's
// parts, presets, kits, sequences and takes.
juce::File getProductFolder();

} // namespace vesk::tolvane
