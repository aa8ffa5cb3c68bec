#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// Numbers as the state tree writes them: a point as decimal separator whatever the
// locale, rounded to nearest from the exact binary value.
juce::String fixedText (double value, int decimals);      // exactly that many decimals
juce::String generalText (double value);                  // six significant digits, as %g

// The integer at the start of text (0 when no digits start it), limited to lo..hi, so a
// long row of digits never wraps around into range.
int leadingInt (const juce::String& text, int lo, int hi);

// The number at the start of text (0 when there is none); not finite when the text
// says "nan" or "inf" or overflows, for the caller to replace.
double leadingNumber (const juce::String& text);

} // namespace vesk::tolvane
