#pragma once

#include "core/params/Part.h"

namespace vesk::tolvane
{

// The one-line text form of a part, as stored in part files and the saved state:
// "v1;f0;count;ratio,decay,amp ratio,decay,amp ...;<attack samples as a memory block>".
juce::String toText (const Part& part);

// Reads a text form into out and returns true; on any failure returns false and
// leaves out unchanged. Values outside their ranges are clamped, malformed modes skipped.
bool fromText (const juce::String& text, Part& out);

// "8 MODES  |  A#1  58 Hz  |  RINGS 2.4 s"
juce::String describePart (const Part& part);

} // namespace vesk::tolvane
