#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// A shore's "values" text: "id=value" for the parameters below TEMPO (TEMPO and
// VAIVEN's own are never stored in a shore), in index order, separated by blanks, each
// value in general number form ("0.15", "100", "1e-05").
juce::String toShoreText (const float* values);

// Reads a "values" text over every parameter's default. Unknown ids and empty tokens
// are skipped; a value that is not finite takes the parameter's default, and every
// value is clamped to its range.
void fromShoreText (const juce::String& text, float* values);

} // namespace vesk::tolvane
