/*
 * Turns numbers into text and back with std::to_chars and std::from_chars. Both writers go through
 * charsOf. readNumber does the parsing; readLeadingNumber asks it first and handles just the texts
 * it turns down, so the two agree wherever a text starts with a number.
 */
#include "core/params/NumberText.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace vesk::tolvane
{
namespace
{
    template <typename... Format>
    juce::String charsOf (double value, Format... format)
    {
        char buffer[64];
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, format...);
        // Text that doesn't fit the 64 characters comes out as "0": 1e70 with no decimals needs
        // 71.
        if (result.ec != std::errc())
            return "0";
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

std::optional<double> readNumber (const juce::String& text)
{
    const char* p = text.toRawUTF8();
    const char* const end = p + text.getNumBytesAsUTF8();
    while (p < end && (*p == ' ' || (*p >= 9 && *p <= 13)))
        ++p;

    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';

    const auto isDigit = [end] (const char* at) { return at < end && *at >= '0' && *at <= '9'; };
    // Without this test from_chars would take "inf" and "nan", and a second minus sign after the
    // one already read. ".5" passes, a lone "." doesn't.
    if (! isDigit (p) && ! (p < end && *p == '.' && isDigit (p + 1)))
        return std::nullopt;

    double value = 0.0;
    const auto [stop, ec] = std::from_chars (p, end, value, std::chars_format::general);
    // from_chars leaves value untouched here and doesn't say which end was passed, but stop still
    // marks the end of the number. For "0.002e400" the two zeros after the point give place -2,
    // the exponent makes it 398, and the result is infinity; "5e-400" gives 1 - 400 = -399, hence
    // 0.
    if (ec == std::errc::result_out_of_range)
    {
        // Too large or too small: the place of the first significant digit decides.
        long long place = 0; // decimal exponent of the first nonzero digit, plus one
        bool found = false;
        const char* q = p;
        for (; q < stop && *q != '.' && *q != 'e' && *q != 'E'; ++q)
            if (found || *q != '0')
            {
                found = true;
                ++place;
            }
        if (q < stop && *q == '.')
            for (++q; q < stop && *q != 'e' && *q != 'E'; ++q)
            {
                if (found)
                    continue;
                if (*q != '0')
                    found = true;
                else
                    --place;
            }
        if (q < stop && (*q == 'e' || *q == 'E'))
        {
            ++q;
            const bool down = q < stop && *q == '-';
            if (q < stop && (*q == '-' || *q == '+'))
                ++q;
            long long exponent = 0;
            // Held at a billion on every digit, so an exponent of any length can't overflow.
            for (; q < stop; ++q)
                exponent = std::min (exponent * 10 + (*q - '0'), 1000000000LL);
            place += down ? -exponent : exponent;
        }
        value = place > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    else if (ec != std::errc())
    {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double readLeadingNumber (const juce::String& text)
{
    if (const auto number = readNumber (text))
        return *number;

    // The framework's reader takes "nan" and "inf" as numbers; they stay not finite,
    // for the caller to replace.
    const auto rest = text.trimStart();
    const bool negative = rest.startsWithChar ('-');
    const auto word = rest.substring (rest.startsWithChar ('-') || rest.startsWithChar ('+') ? 1 : 0);
    // Just the first three letters count, in either case, so "Infinity" passes as "inf" does.
    if (word.startsWithIgnoreCase ("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (word.startsWithIgnoreCase ("inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return 0.0;
}

} // namespace vesk::tolvane
