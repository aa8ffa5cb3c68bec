#pragma once

#include "core/params/Part.h"

namespace vesk::tolvane
{

// Music / "Quessel" / "VESK TOLVANE" / "Parts"; not created here.
juce::File getUserPartFolder();

// Writes a "VESK_TOLVANE_PART" document, creating missing folders; false on failure.
bool savePartFile (const juce::File& file, const juce::String& name, const Part& part);

// Reads a part file into out (family "MINE"); on failure out is left unchanged.
bool loadPartFile (const juce::File& file, NamedPart& out);

} // namespace vesk::tolvane
