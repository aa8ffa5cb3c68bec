/*
 * Formats doubles through std::to_chars, which ignores the locale, and hands reading to the shared
 * number readers.
 */
#include "processor/state/StateNumbers.h"
#include "core/params/NumberText.h"
#include "midi/map/FileValues.h"

#include <charconv>

namespace vesk::tolvane
{
namespace
{
    template <typename... Format>
    juce::String charsOf (double value, Format... format)
    {
        // Fixed form writes out the whole integer part, so 1e70 needs more than 64 characters and
        // comes back as "0".
        char buffer[64];
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, format...);
        if (result.ec != std::errc())
            return "0";
        // std::to_chars writes no closing null, so the length comes from its end pointer.
        return juce::String (buffer, (size_t) (result.ptr - buffer));
    }
} // namespace

juce::String fixedText (double value, int decimals)
{
    return charsOf (value, std::chars_format::fixed, decimals);
}

juce::String generalText (double value)
{
    return charsOf (value, std::chars_format::general, 6);
}

int leadingInt (const juce::String& text, int lo, int hi)
{
    return vesk::filevalues::integer (juce::var (text), 0, lo, hi);
}

double leadingNumber (const juce::String& text)
{
    return readLeadingNumber (text);
}

} // namespace vesk::tolvane
