/*
 * Checks that a saved state's text is accepted only when the byte count before its first dot
 * agrees with the length of the data after it, and that a stored state failing this is removed
 * from the settings. Sound texts come from one encoder helper, and the damaged ones are mostly cut
 * or re-prefixed from its output. A last test raises real signals in this process and pumps the
 * message loop until each has become a callback.
 */
#include "editor/app/QuitSignals.h"
#include "editor/app/SavedState.h"

#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{

using vesk::brask::countFitsItsText;

juce::String encoded (int bytes)
{
    juce::MemoryBlock block ((size_t) bytes);
    // Zero bytes skips the loop and leaves a count of 0 with no data.
    for (int i = 0; i < bytes; ++i)
        static_cast<char*> (block.getData())[i] = (char) (i * 37 + 11);
    return block.toBase64Encoding();
}

TEST (SavedState, WhatTheFrameworkWritesFits)
{
    for (const int bytes : { 0, 1, 2, 3, 4, 5, 6, 7, 100, 4099 })
    {
        SCOPED_TRACE (bytes);
        EXPECT_TRUE (countFitsItsText (encoded (bytes)));
    }
}

TEST (SavedState, ACountThatDoesNotFitIsRefused)
{
    const auto good = encoded (100);
    // The framework's Base64 alphabet has a dot of its own, so only the first one ends the count.
    const auto data = good.fromFirstOccurrenceOf (".", false, false);
    // Six bits go into a character, rounded up: 100 bytes take 134 characters, 99 take 132 and 101
    // take 135, so a count one byte off already disagrees.
    const struct
    {
        const char* name;
        juce::String text;
    } rows[] = {
        { "no dot", data },
        { "no count", "." + data },
        { "negative count", "-8." + data },
        { "count beyond the text", "2000000000." + data },
        { "count beyond an int", "99999999999." + data },
        { "count a byte short", "99." + data },
        { "count a byte long", "101." + data },
        { "data cut short", good.dropLastCharacters (3) },
        { "extra data", good + "AAAA" },
        { "a letter in the count", "1O0." + data },
        { "a blank before the count", " 100." + data },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        EXPECT_FALSE (countFitsItsText (r.text));
    }
}

TEST (SavedState, OnlyADamagedStateIsDropped)
{
    // 2147483647 still fits an int, so that row turns on the text's length, not on overflow.
    const struct
    {
        const char* name;
        juce::String stored; // empty: no key
        bool dropped;
    } rows[] = {
        { "none", {}, false },
        { "sound", encoded (64), false },
        { "damaged", "2147483647." + encoded (64).fromFirstOccurrenceOf (".", false, false), true },
        { "not Base64 at all", "hello", true },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        juce::PropertySet settings;
        if (r.stored.isNotEmpty())
            settings.setValue ("filterState", r.stored);
        EXPECT_EQ (vesk::brask::dropDamagedState (settings), r.dropped);
        EXPECT_EQ (settings.containsKey ("filterState"), r.stored.isNotEmpty() && ! r.dropped);
    }
}

TEST (QuitSignals, EachSignalBecomesOneQuitRequestOnTheMessageThread)
{
    int requests = 0;
    {
        vesk::brask::QuitSignals signals ([&] {
            EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
            ++requests;
        });
        // The signals object must exist by now, as SIGTERM's default action would end the test
        // process.
        std::raise (SIGTERM);
        EXPECT_EQ (requests, 0); // never from inside the handler
        EXPECT_TRUE (vesk::test::pumpUntil ([&] { return requests == 1; }));
        std::raise (SIGINT);
        EXPECT_TRUE (vesk::test::pumpUntil ([&] { return requests == 2; }));
        // Time for a surplus request to show itself.
        vesk::test::pump (120);
        EXPECT_EQ (requests, 2);
    }
}

} // namespace
