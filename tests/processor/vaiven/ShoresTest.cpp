// Storing, emptying and changing shores on the message thread, and what the ferry
// hands the audio thread.
#include "tests/processor/vaiven/VaivenRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vesk::tolvane;
using namespace vesk::test;

// Walks the shores from empty to the first set, to the second and back, checking after each move
// that the processor's own array and the ferry's copies agree.
TEST (Shores, AChangeIsOneUndoStepThatRestoresAllEightEntries)
{
    auto processor = makeProcessor();
    ShoreSet first;
    first[1] = shoreOf ("MACHINE ROOM", { { padParam (0, slot::level), 0.25f } });
    first[4] = shoreOf ("GLASS", { { global::spaceSize, 0.9f } });
    processor->changeShores (first, "VAIVEN  STORE B");

    ShoreSet second = first;
    // The second change empties B and fills C in one call while shore 4 stays as it was, so a
    // single undo has to bring B back and clear C together.
    second[1].reset();
    second[2] = shoreOf ("IRON");
    processor->changeShores (second, "VAIVEN  STORE C");
    EXPECT_EQ (undoLabels (processor->undoManager), juce::StringArray ({ "VAIVEN  STORE C", "VAIVEN  STORE B" }));

    const auto published = [&] (const ShoreSet& set)
    {
        for (int k = 0; k < numShores; ++k)
        {
            EXPECT_EQ (processor->shores[(size_t) k].has_value(), set[(size_t) k].has_value()) << k;
            if (set[(size_t) k])
            {
                EXPECT_EQ (processor->shores[(size_t) k]->name, set[(size_t) k]->name) << k;
            }
            // Entry 0 is skipped because shore A is never handed to the ferry, so its flag there
            // says nothing about the set.
            if (k > 0)
            {
                EXPECT_EQ (processor->ferry.shoreOn[k], set[(size_t) k].has_value()) << k;
            }
        }
    };
    published (second);
    // The ferry holds normalised values, so the 0.9 in real units has to go through the
    // parameter's range before it can be compared.
    EXPECT_FLOAT_EQ (processor->ferry.shoreValues[4][(size_t) global::spaceSize], normalised (*processor, global::spaceSize, 0.9f));

    ASSERT_TRUE (processor->undoManager.undo());
    published (first);
    EXPECT_FLOAT_EQ (processor->ferry.shoreValues[1][(size_t) padParam (0, slot::level)], 0.25f);
    ASSERT_TRUE (processor->undoManager.undo());
    published (ShoreSet {});
    ASSERT_TRUE (processor->undoManager.redo());
    ASSERT_TRUE (processor->undoManager.redo());
    published (second);
}

TEST (Shores, AnEmptyLabelJoinsTheOpenTransaction)
{
    auto processor = makeProcessor();
    processor->setValues ([&] { auto v = realValues (*processor); v[(size_t) global::spaceSize] = 0.8f; return v; }(),
                          vesk::tolvane::ui::HistoryPanel::name ("RANDOM  CASE  (MILD)"));
    ShoreSet set;
    set[1] = shoreOf ("B");
    // With an empty label no new transaction begins, so the shore lands in the one setValues
    // opened and the single undo below takes back both the shore and the space size.
    processor->changeShores (set, {});
    ASSERT_EQ (undoLabels (processor->undoManager), juce::StringArray ({ "RANDOM  CASE  (MILD)" }));

    processor->undoManager.undo();
    EXPECT_FALSE (processor->shores[1].has_value());
    EXPECT_NEAR (realValue (*processor, global::spaceSize), getParamSpec (global::spaceSize).def, 1.0e-6f);
}

TEST (Shores, ShoreAIsNeverPublishedAndEveryPublishRaisesTheVersion)
{
    auto processor = makeProcessor();
    const int before = processor->ferry.version;
    ShoreSet set;
    set[0] = shoreOf ("KNOBS", { { padParam (0, slot::level), 0.1f } });
    set[7] = shoreOf ("H");
    processor->putShores (set);
    // Shores 1 to 7 each raise the version once, the empty ones 2 to 6 included; publishing shore
    // 0 as well would give 8.
    EXPECT_EQ (processor->ferry.version, before + 7);
    EXPECT_FALSE (processor->ferry.shoreOn[0]);
    EXPECT_TRUE (processor->ferry.shoreOn[7]);
    EXPECT_TRUE (processor->shores[0].has_value()); // kept, as the views may show it
}

TEST (Shores, AValueThatIsNoNumberBecomesItsDefaultBeforeItReachesAnEngine)
{
    auto processor = makeProcessor();
    const int level = padParam (1, slot::level), striker = padParam (1, slot::striker);
    ShoreSet set;
    set[1] = shoreOf ("FROM A FILE", { { level, std::nanf ("") }, { striker, INFINITY }, { global::spaceSize, -INFINITY } });
    processor->putShores (set);

    for (const int index : { level, striker, (int) global::spaceSize })
    {
        const float def = getParamSpec (index).def;
        // Exact equality also catches a NaN left in place, since NaN equals nothing.
        EXPECT_EQ (processor->shores[1]->values[index], def) << index;
        EXPECT_FLOAT_EQ (processor->ferry.shoreValues[1][(size_t) index], normalised (*processor, index, def)) << index;
    }

    // On the two-shore route with CUT, position 1 leaves engine B alone on shore B, so the
    // replaced values are the ones being played.
    setVaiven (*processor, 0, 0, 1.0f);
    Host host (*processor, 48000.0, 128);
    // Pad 1 is struck because its level and striker were the broken entries.
    processor->strike (1, 0.9f);
    EXPECT_TRUE (host.run (10).clean);
    for (int i = 0; i < numParams; ++i)
        ASSERT_TRUE (std::isfinite (processor->values[(size_t) i]) && std::isfinite (processor->valuesB[(size_t) i])) << i;
    EXPECT_EQ (processor->valuesB[(size_t) level], getParamSpec (level).def);
}
