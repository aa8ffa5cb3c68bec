// The standing hint: the first reason the selected pad may be silent, else what the steps
// are doing, with every threshold on both of its sides.
#include "editor/status/Hint.h"

#include "core/params/ParamSpec.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace vesk::tolvane;

constexpr int pad = 2; // shown as PAD 3

struct Row
{
    const char* name;
    // A row lists only what it changes; hintFor takes every other value from the parameter's own
    // default.
    std::map<int, float> values; // over every parameter's default
    bool steps;                  // a step on, beyond its row's length
    const char* hint;
};

// Builds the pattern and a parameter lookup for one row, then asks for the hint of the tested pad.
juce::String hintFor (const Row& r)
{
    Pattern pattern;
    if (r.steps)
    {
        // Row 5 is 4 steps long and the lit step has index 12, so the rows with steps also show
        // that a step counts even when it lies past its row's end.
        pattern.length[5] = 4;
        pattern.level[5][12] = 0.4f;
    }
    return standingHint (
        pad,
        [&] (int index) {
            const auto it = r.values.find (index);
            return it != r.values.end() ? it->second : getParamSpec (index).def;
        },
        pattern);
}

TEST (StandingHint, TheFirstCaseThatHoldsSpeaks)
{
    // Ties a slot to the tested pad. The "another pad off" row calls padParam itself with pad 0,
    // to show that only the selected pad's state matters.
    const auto at = [] (int s) { return padParam (pad, s); };
    // Thresholds come in pairs that differ by a hair: a LEVEL of 0.0099 speaks and 0.01 does not;
    // OUTPUT speaks at -23.01 and not at -23. Rows with two causes fix the order: a pad that is
    // off speaks before its LEVEL and before a stopped pattern, and KEYS speaks before PATTERN
    // off. A new case needs a row for both kinds of check.
    const Row rows[] = {
        { "nothing to say", {}, false, "" },
        { "PAD off", { { at (slot::on), 0.0f } }, false, "PAD 3 IS OFF (07 PAD)  |  IT PLAYS NOTHING" },
        { "PAD off before LEVEL down", { { at (slot::on), 0.0f }, { at (slot::level), 0.0f } }, false,
          "PAD 3 IS OFF (07 PAD)  |  IT PLAYS NOTHING" },
        { "another pad off", { { padParam (0, slot::on), 0.0f } }, false, "" },
        { "LEVEL 0.0099", { { at (slot::level), 0.0099f } }, false, "PAD 3 LEVEL ALL THE WAY DOWN (07 PAD)" },
        { "LEVEL 0.01", { { at (slot::level), 0.01f } }, false, "" },
        { "OUTPUT -23.01 dB", { { global::output, -23.01f } }, false, "OUTPUT ALL THE WAY DOWN (09 PLAY)" },
        { "OUTPUT -23 dB", { { global::output, -23.0f } }, false, "" },
        { "BODY A off, WIRE off", { { at (slot::aOn), 0.0f }, { at (slot::wireOn), 0.0f } }, false,
          "BODY A OFF  |  YOU HEAR THE STRIKER ALONE" },
        { "BODY A off, WIRE on", { { at (slot::aOn), 0.0f }, { at (slot::wireOn), 1.0f } }, false, "" },
        { "WIRE on, B LEVEL 0.0099", { { at (slot::wireOn), 1.0f }, { at (slot::bLevel), 0.0099f } }, false,
          "WIRE ON, B LEVEL AT 0  |  B CHANGES A, BUT YOU DON'T HEAR B" },
        { "WIRE on, B LEVEL 0.01", { { at (slot::wireOn), 1.0f }, { at (slot::bLevel), 0.01f } }, false, "" },
        { "WIRE off, B LEVEL 0", { { at (slot::wireOn), 0.0f }, { at (slot::bLevel), 0.0f } }, false, "" },
        { "a step beyond its row, PATTERN off", { { global::seqOn, 0.0f }, { global::playMode, 0.0f } }, true,
          "PATTERN OFF (09 PLAY)  |  THE STEPS WAIT" },
        { "steps, PATTERN on", { { global::seqOn, 1.0f }, { global::playMode, 0.0f } }, true, "" },
        { "no steps, PATTERN off", { { global::seqOn, 0.0f } }, false, "" },
        { "KEYS with steps, PATTERN on", { { global::seqOn, 1.0f }, { global::playMode, 1.0f } }, true,
          "KEYS: THE KEYS PLAY PAD 3; THE PATTERN STILL PLAYS THE KIT" },
        { "KEYS with steps, PATTERN off", { { global::seqOn, 0.0f }, { global::playMode, 1.0f } }, true,
          "KEYS: THE KEYS PLAY PAD 3; THE PATTERN STILL PLAYS THE KIT" },
        { "KEYS without steps", { { global::playMode, 1.0f } }, false, "" },
        { "a silent pad before the steps", { { at (slot::on), 0.0f }, { global::seqOn, 0.0f } }, true,
          "PAD 3 IS OFF (07 PAD)  |  IT PLAYS NOTHING" },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        EXPECT_EQ (hintFor (r), juce::String (r.hint));
    }
}

// Only a level above zero makes a step, however small. The step tried is row 7, index 15, far from
// the start, so a search that stopped early would miss it.
TEST (StandingHint, AnyStepOfAnyRowCounts)
{
    Pattern pattern;
    EXPECT_FALSE (hasAnyStep (pattern));
    pattern.level[7][15] = 0.01f;
    EXPECT_TRUE (hasAnyStep (pattern));
    // Taken back to zero first, so that the values set next are the only ones that differ from an
    // empty pattern.
    pattern.level[7][15] = 0.0f;
    pattern.chance[0][0] = 1.0f; // chance, position and pitch alone are no step
    pattern.position[0][0] = 0.5f;
    EXPECT_FALSE (hasAnyStep (pattern));
}

} // namespace
