/*
 * Pins the thanks list to a fixed order of rows, a dedication, four headed sections of names and a
 * closing line, and checks that its texts are valid UTF-8 with no main text used twice.
 */
#include "ui/thanks/Entries.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using vesk::thanks::Entry;
using vesk::thanks::entries;

// Counts characters, where strlen would count each byte of a multi-byte character.
int lengthOf (const char* utf8)
{
    return juce::String::fromUTF8 (utf8).length();
}

TEST (ThanksEntries, RowsInTheirShape)
{
    ASSERT_EQ (entries.size(), 84u);

    EXPECT_EQ (entries[0].kind, Entry::dedication);
    EXPECT_EQ (lengthOf (entries[0].text), 6);
    ASSERT_NE (entries[0].note, nullptr);
    EXPECT_EQ (lengthOf (entries[0].note), 109);

    // A section's names fill the rows right after its heading, so the next heading is at row +
    // names + 1: FAMILY at 1 with 32 names puts FRIENDS at 34. The last section ends at 61 + 21 =
    // 82, just before the closing row.
    const struct
    {
        size_t row;
        const char* heading;
        int names;
    } sections[] = { { 1, "FAMILY", 32 }, { 34, "FRIENDS", 22 }, { 57, "COMMUNITY", 3 }, { 61, "INSPIRATION", 21 } };
    int names = 0;
    for (const auto& s : sections)
    {
        SCOPED_TRACE (s.heading);
        EXPECT_EQ (entries[s.row].kind, Entry::heading);
        EXPECT_STREQ (entries[s.row].text, s.heading);
        EXPECT_EQ (entries[s.row].note, nullptr);
        for (int i = 1; i <= s.names; ++i)
        {
            const auto& e = entries[s.row + (size_t) i];
            EXPECT_EQ (e.kind, Entry::name) << e.text;
            EXPECT_EQ (e.note, nullptr) << e.text;
            EXPECT_GT (std::strlen (e.text), 0u);
            ++names;
        }
    }
    EXPECT_EQ (names, 78);

    EXPECT_EQ (entries[83].kind, Entry::closing);
    EXPECT_EQ (lengthOf (entries[83].text), 49);
    ASSERT_NE (entries[83].note, nullptr);
    EXPECT_EQ (lengthOf (entries[83].note), 52);
}

TEST (ThanksEntries, TextsAreValidUtf8AndUnique)
{
    juce::StringArray seen;
    for (const auto& e : entries)
    {
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (e.text, (int) std::strlen (e.text))) << e.text;
        if (e.note != nullptr)
        {
            EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (e.note, (int) std::strlen (e.note)));
        }
        // Comparing in upper case also catches two texts that differ only in case.
        const auto upper = juce::String::fromUTF8 (e.text).toUpperCase();
        EXPECT_FALSE (seen.contains (upper)) << e.text;
        seen.add (upper);
    }
}

} // namespace
