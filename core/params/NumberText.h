#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vesk::tolvane
{

// Numbers as the program writes them into its own texts (part texts, pattern steps,
// shore values): a point as the decimal separator whatever the locale, rounded to the
// nearest last digit from the exact binary value.
juce::String fixedText (double value, int decimals); // exactly that many decimals
juce::String generalText (double value);             // six significant digits, as %g does

// The decimal number at the start of the text, read as the framework's reader reads it
// (blanks first, then an optional sign, digits, a point, an exponent), or nullopt when
// there is none. Its "nan" and "inf" are not numbers here. std::from_chars reads it,
// since the framework's reader overflows an int on a long exponent ("1e4294967297"
// gives 10). A number too large for a double reads as an infinity of its sign, one too
// small as 0, and the caller's clamp takes them to the ends of the range.
std::optional<double> readNumber (const juce::String& text);

// The number at the start of the text as the framework's reader gives it, without its
// fault: 0 when no number starts the text, and NaN or an infinity for "nan" and "inf"
// (and for numbers beyond a double), which the caller replaces with a default.
double readLeadingNumber (const juce::String& text);

} // namespace vesk::tolvane
