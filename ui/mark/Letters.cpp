#include "ui/mark/Letters.h"

namespace vesk::mark
{

namespace
{
constexpr juce::juce_wchar replacement = 0xFFFD;

bool isContinuation (juce::uint8 b) noexcept
{
    return (b & 0xC0) == 0x80;
}
} // namespace

bool Letters::read (Letter& out) noexcept
{
    if (next == nullptr || *next == 0)
        return false;
    out.written = decode();
    out.letter = fold (out.written);
    return true;
}

juce::juce_wchar Letters::fold (juce::juce_wchar c) noexcept
{
    switch (c)
    {
        case 0xC1: return 'A'; // Á
        case 0xC9: return 'E'; // É
        case 0xCD: return 'I'; // Í
        case 0xD1: return 'N'; // Ñ
        case 0xD3: return 'O'; // Ó
        case 0xD8: return 'O'; // Ø
        case 0xDA: return 'U'; // Ú
        default: break;
    }
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// Strict UTF-8: overlong forms, surrogates, values past U+10FFFF, stray continuation
// bytes and cut-short sequences all read as U+FFFD. A bad sequence swallows its lead
// byte and the bytes that were valid so far, never the byte that broke it (the
// standard's "maximal subpart"), so one stray byte cannot hide the letter after it.
juce::juce_wchar Letters::decode() noexcept
{
    const juce::uint8 lead = *next++;
    if (lead < 0x80)
        return lead;

    int extra;
    juce::juce_wchar value;
    juce::uint8 secondLow = 0x80, secondHigh = 0xBF; // narrower after some leads
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        extra = 1;
        value = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        extra = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) secondLow = 0xA0;  // overlong below U+0800
        if (lead == 0xED) secondHigh = 0x9F; // surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        extra = 3;
        value = lead & 0x07;
        if (lead == 0xF0) secondLow = 0x90;  // overlong below U+10000
        if (lead == 0xF4) secondHigh = 0x8F; // past U+10FFFF
    }
    else
    {
        return replacement; // a continuation byte, an overlong lead (C0, C1) or F5 to FF
    }

    for (int i = 0; i < extra; ++i)
    {
        const juce::uint8 b = *next;
        const bool fits = i == 0 ? (b >= secondLow && b <= secondHigh) : isContinuation (b);
        if (! fits)
            return replacement;
        value = (value << 6) | (b & 0x3F);
        ++next;
    }
    return value;
}

} // namespace vesk::mark
