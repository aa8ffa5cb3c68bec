#include "midi/map/JsonFile.h"
#include "core/params/FileBytes.h"
#include "core/params/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace vesk
{
namespace
{
    bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

    // The framework's JSON parser reads a number's leading digits into a 64-bit integer
    // and an exponent into an int, and both wrap: 18446744073709551623 and 7e4294967296
    // both read as 7. Such a number is written anew, as the core's reader reads it, in a
    // form the parser reads right: out of every range, never wrapped back into one.
    bool parserMisreads (std::string_view token) noexcept
    {
        size_t at = 0;
        int leading = 0;
        bool significant = false;
        for (; at < token.size() && isDigit (token[at]); ++at)
            if (significant || token[at] != '0')
            {
                significant = true;
                ++leading;
            }
        if (leading >= 19) // the largest 64-bit integer has 19 digits
            return true;

        const auto e = token.find_first_of ("eE");
        if (e == std::string_view::npos)
            return false;
        int exponent = 0;
        significant = false;
        for (size_t i = e + 1; i < token.size(); ++i)
            if (isDigit (token[i]) && (significant || token[i] != '0'))
            {
                significant = true;
                ++exponent;
            }
        return exponent > 4; // anything past 1e308 or below 1e-324 is already out
    }

    std::string rewritten (std::string_view token)
    {
        const auto value = tolvane::readNumber (juce::String (juce::CharPointer_UTF8 (token.data()),
                                                              juce::CharPointer_UTF8 (token.data() + token.size())));
        if (! value || ! std::isfinite (*value))
            return "1e999"; // read as infinity

        // With an exponent, whose digits the parser reads as a double: plain digits it
        // would read as an integer again, and wrap.
        char text[64];
        const auto written = std::to_chars (text, text + sizeof (text), *value, std::chars_format::scientific);
        return std::string (text, written.ptr);
    }

    bool isBlank (char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }

    // Walks the text as the parser would, outside strings: brackets deeper than
    // maxDepth refuse the text (the parser recurses once per level); numbers it would
    // misread are written anew. Structural characters are ASCII, and no byte of a
    // multi-byte UTF-8 sequence is, so the raw bytes can be scanned.
    juce::Result screen (const juce::String& text, int maxDepth, juce::String& screened)
    {
        const std::string_view in (text.toRawUTF8(), text.getNumBytesAsUTF8());
        std::string out;
        size_t copied = 0; // in[copied..] is not in out yet
        int depth = 0;
        char quote = 0;
        bool escaped = false;

        for (size_t at = 0; at < in.size(); ++at)
        {
            const char c = in[at];
            if (quote != 0)
            {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'') // the framework's parser takes both quotes
            {
                quote = c;
            }
            else if (c == '{' || c == '[')
            {
                if (++depth > maxDepth)
                    return juce::Result::fail ("nested deeper than " + juce::String (maxDepth) + " levels");
            }
            else if (c == '-')
            {
                // The parser takes the character after a minus sign (and blanks) as the
                // number's first digit whatever it is: a quote or a bracket there would
                // no longer be one to it, and the walk would lose step with the parser.
                size_t next = at + 1;
                while (next < in.size() && isBlank (in[next]))
                    ++next;
                if (next >= in.size() || ! isDigit (in[next]))
                    return juce::Result::fail ("a minus sign with no number after it");
                at = next - 1;
            }
            else if (c == '}' || c == ']')
            {
                --depth;
            }
            else if (isDigit (c))
            {
                // A number as the parser takes it: digits, a point and digits, an
                // exponent with its sign.
                size_t end = at;
                while (end < in.size() && isDigit (in[end]))
                    ++end;
                if (end < in.size() && in[end] == '.')
                    for (++end; end < in.size() && isDigit (in[end]);)
                        ++end;
                if (end < in.size() && (in[end] == 'e' || in[end] == 'E'))
                {
                    ++end;
                    if (end < in.size() && (in[end] == '+' || in[end] == '-'))
                        ++end;
                    while (end < in.size() && isDigit (in[end]))
                        ++end;
                }

                const auto token = in.substr (at, end - at);
                if (parserMisreads (token))
                {
                    out.append (in.substr (copied, at - copied));
                    out += rewritten (token);
                    copied = end;
                }
                at = end - 1;
            }
        }

        if (copied == 0)
        {
            screened = text;
        }
        else
        {
            out.append (in.substr (copied));
            screened = juce::String::fromUTF8 (out.data(), (int) out.size());
        }
        return juce::Result::ok();
    }
} // namespace

juce::var parseJsonFile (const juce::File& file, juce::int64 maxBytes, int maxDepth)
{
    juce::var parsed;
    if (readJsonFile (file, parsed, maxBytes, maxDepth).failed())
        return {};
    return parsed;
}

juce::Result readJsonFile (const juce::File& file, juce::var& parsed, juce::int64 maxBytes, int maxDepth)
{
    parsed = juce::var();

    juce::MemoryBlock bytes;
    switch (tolvane::readFileBytes (file, maxBytes, bytes))
    {
        case tolvane::FileRefusal::notAFile: return juce::Result::fail ("not a file");
        case tolvane::FileRefusal::cannotOpen: return juce::Result::fail ("cannot be read");
        case tolvane::FileRefusal::tooLarge: return juce::Result::fail ("larger than " + juce::String (maxBytes / 1024) + " KB");
        case tolvane::FileRefusal::none: break;
    }

    return readJsonText (tolvane::textOfBytes (bytes.getData(), bytes.getSize()), parsed, maxDepth);
}

juce::Result readJsonText (const juce::String& text, juce::var& parsed, int maxDepth)
{
    parsed = juce::var();
    juce::String screened;
    if (const auto walked = screen (text, maxDepth, screened); walked.failed())
        return walked;

    return juce::JSON::parse (screened, parsed);
}

} // namespace vesk
