#pragma once

#include <juce_core/juce_core.h>

namespace vesk::mark
{

// Reads a text as the lettering sees it: UTF-8, one character at a time, each as written
// (for its accent mark) and folded to the letter drawn for it. A malformed sequence is
// one character, U+FFFD, that has no letter.
class Letters
{
public:
    struct Letter
    {
        juce::juce_wchar written; // the character, or U+FFFD for a malformed sequence
        juce::juce_wchar letter;  // 'A' to 'Z' when it has a glyph; anything else has none
    };

    explicit Letters (juce::StringRef text) : next (reinterpret_cast<const juce::uint8*> (text.text.getAddress())) {}

    // False once the text is used up.
    bool read (Letter& out) noexcept;

    // The letter drawn for a character: the accented capitals fold to their letters,
    // ASCII is upper-cased, and nothing else changes.
    static juce::juce_wchar fold (juce::juce_wchar written) noexcept;

private:
    juce::juce_wchar decode() noexcept;

    const juce::uint8* next;
};

} // namespace vesk::mark
