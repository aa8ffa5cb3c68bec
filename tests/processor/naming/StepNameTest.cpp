/*
 * Checks how the name of a history step is packed and unpacked: name joins a label, the character
 * 0x1F and the current time in milliseconds, and labelOf gets the label back, using CHANGE where
 * there is none.
 */
#include "ui/history/HistoryPanel.h"

#include <gtest/gtest.h>

using vesk::tolvane::ui::HistoryPanel;

TEST (StepName, IsTheLabelTheSeparatorAndTheTimeInMilliseconds)
{
    // The clock is read on both sides of the call, so the stamp can be checked without knowing its
    // exact value. The bounds are inclusive because all three readings may fall in the same
    // millisecond.
    const auto before = juce::Time::currentTimeMillis();
    const auto name = HistoryPanel::name ("PATTERN  1 STEP 1 ON");
    const auto after = juce::Time::currentTimeMillis();

    ASSERT_EQ (name.indexOfChar (0x1F), juce::String ("PATTERN  1 STEP 1 ON").length());
    const auto stamp = name.fromFirstOccurrenceOf (juce::String::charToString (0x1F), false, false);
    EXPECT_TRUE (stamp.containsOnly ("0123456789"));
    EXPECT_GE (stamp.getLargeIntValue(), before);
    EXPECT_LE (stamp.getLargeIntValue(), after);
    EXPECT_EQ (HistoryPanel::labelOf (name), "PATTERN  1 STEP 1 ON");
}

TEST (StepName, LabelOfNamesWithoutASeparatorOrLabel)
{
    struct Case { juce::String name; const char* label; };
    // In the case with two separators the first one ends the label.
    const Case cases[] = {
        { "GAIN", "GAIN" },                                              // no separator: the whole name
        { "", "CHANGE" },                                                // a transaction begun unnamed
        { juce::String::charToString (0x1F) + "123", "CHANGE" },         // empty label
        { "A" + juce::String::charToString (0x1F) + "1" + juce::String::charToString (0x1F) + "2", "A" },
        { "lower case" + juce::String::charToString (0x1F) + "5", "lower case" }, // stored as given
    };
    for (const auto& c : cases)
        EXPECT_EQ (HistoryPanel::labelOf (c.name), c.label) << c.name;
}
