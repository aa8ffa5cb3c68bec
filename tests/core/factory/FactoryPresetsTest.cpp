/*
 * Checks the built-in programs against values written out by hand: their order, the parameters
 * they move away from the table defaults, their part names and their step patterns. Helpers find
 * one preset or a whole group in the shared list, and changedValues compares a preset with the
 * defaults from getParamSpec. Draft and keysBuild are tested on presets made on the spot, while
 * the group tests hold the real list to the rules of its kits and builds. The last test sweeps the
 * whole list for values, part names and row lengths that could not be loaded.
 */
#include "core/factory/FactoryParts.h"
#include "core/factory/FactoryPresets.h"
#include "core/factory/PresetDraft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vesk::tolvane;

namespace
{
// A wrong name records a failure without ending the test, and the first program is returned so
// that the caller still has a valid reference. Expectations that fail after a "no preset" message
// are therefore about that first program.
const Preset& preset (const char* name)
{
    for (const auto& p : getFactoryPresets())
        if (p.name == name)
            return p;
    ADD_FAILURE() << "no preset " << name;
    return getFactoryPresets().front();
}

float def (int index) { return getParamSpec (index).def; }

// The pointers lead into the list behind getFactoryPresets, in program order, and are good for as
// long as that list is. An unknown group gives an empty vector, so callers check a size or a count
// besides looping.
std::vector<const Preset*> group (const char* name)
{
    std::vector<const Preset*> found;
    for (const auto& p : getFactoryPresets())
        if (p.group == name)
            found.push_back (&p);
    return found;
}

bool emptyPattern (const Pattern& pattern) { return pattern == Pattern(); }

// Indices whose value differs from the table default.
std::vector<int> changedValues (const Preset& p)
{
    // The comparison is exact, so a value set again to its default does not count as changed.
    // Indices come out in rising order, and expected lists have to be sorted the same way.
    std::vector<int> changed;
    for (int i = 0; i < numParams; ++i)
        if (p.values[i] != def (i))
            changed.push_back (i);
    return changed;
}
} // namespace

TEST (FactoryPresets, ProgramListInOrder)
{
    const std::pair<const char*, const char*> programs[] = {
        { "INIT", "INIT" },
        { "KITCHEN AT NIGHT", "KITS" }, { "PLATFORM", "KITS" }, { "RUST", "KITS" }, { "WOODSHED", "KITS" },
        { "GLASS HOUSE", "KITS" }, { "SKIN AND BONE", "KITS" }, { "MACHINE ROOM", "KITS" },
        { "RAIN ON TIN", "KITS" }, { "ODD METERS", "KITS" }, { "FIELD OF IRON", "KITS" },
        { "STRUCK PIPE", "BUILDS" }, { "GLASS BOWL", "BUILDS" }, { "TAUT WIRE", "BUILDS" },
        { "FELT ON A JAR", "BUILDS" }, { "RAIL BELL", "BUILDS" }, { "THE GATE, TOUCHED", "BUILDS" },
        { "DROPPED SPOON", "BUILDS" }, { "WOODEN KEYS", "BUILDS" }, { "STRING", "BUILDS" },
        { "BAR", "BUILDS" }, { "BELL", "BUILDS" }, { "TUBE", "BUILDS" }, { "BOTTLE NECK", "BUILDS" },
        { "STRETCHED PLATE", "BUILDS" }, { "DARK IRON, LOW", "BUILDS" }, { "WINDOW", "BUILDS" },
        { "PIPE LEANING ON GLASS", "WIRED" }, { "SYMPATHY", "WIRED" }, { "LOOSE SCREW", "WIRED" },
        { "TWO BELLS, ONE ROPE", "WIRED" }, { "BOX ON A SPRING", "WIRED" }, { "GLASS IN THE WATER", "WIRED" },
        { "BOWED GLASS", "BOWED" }, { "BOWED IRON", "BOWED" }, { "BOWED WIRE", "BOWED" },
        { "BREATH ACROSS A BOTTLE", "BOWED" }, { "WIND IN THE PIPE", "BOWED" }, { "BOWED RAIL", "BOWED" },
    };

    const auto& list = getFactoryPresets();
    // The loop indexes both lists with one counter, so a difference in size has to end the test
    // before it reads past the shorter one. The table holds 39 programs: INIT, 10 kits, 16 builds,
    // 6 wired and 6 bowed.
    ASSERT_EQ (list.size(), std::size (programs));
    for (size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ (list[i].name, programs[i].first) << "program " << i;
        EXPECT_EQ (list[i].group, programs[i].second) << "program " << i;
    }
}

TEST (FactoryPresets, InitIsTheDefaultSoundWithAMalletAndOneBeat)
{
    const auto& init = getFactoryPresets().front();
    EXPECT_EQ (changedValues (init), std::vector<int> { padParam (0, slot::striker) });
    EXPECT_EQ (init.values[padParam (0, slot::striker)], 1.0f); // MALLET

    // Four strokes on the first row, four steps apart, alternate 0.95 and 0.72, the levels
    // Draft::row writes for X and x. Everything else has to stay as in a new Pattern.
    Pattern expected;
    expected.level[0][0] = 0.95f;
    expected.level[0][4] = 0.72f;
    expected.level[0][8] = 0.95f;
    expected.level[0][12] = 0.72f;
    EXPECT_TRUE (init.pattern == expected);

    for (const auto& part : init.partNames)
        EXPECT_EQ (part, "CARDBOARD BOX");
}

TEST (FactoryPresets, RowWritesLoudnessFromText)
{
    struct Case
    {
        const char* text;
        int length;
        std::vector<std::pair<int, float>> sounding; // every other step is a rest
    };
    // A null text behaves like an empty one: the row keeps length 1, the least that
    // EveryPresetIsLoadable accepts, and that step rests.
    const Case cases[] = {
        { "..x.....", 8, { { 2, 0.72f } } },
        { "", 1, {} },
        { nullptr, 1, {} },
        { "x.x", 3, { { 0, 0.72f }, { 2, 0.72f } } },
        { "X-x", 3, { { 0, 0.95f }, { 1, 0.42f }, { 2, 0.72f } } },
        { " .oO*X", 6, { { 5, 0.95f } } },             // anything but X, x and - rests
        { "...............xXXXX", 16, { { 15, 0.72f } } }, // 20 characters: the last four are ignored
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text == nullptr ? "(null)" : c.text);
        Draft d ("T", "INIT");
        d.row (3, "XXXXXXXXXXXXXXXX"); // a full row underneath: row rewrites every step
        d.row (3, c.text);

        EXPECT_EQ (d.pattern.length[3], c.length);
        // Zeroed, so a step that a case does not list is expected to rest. For "x.x" that includes
        // steps 3 to 15, which held 0.95 from the full row.
        float expected[Pattern::steps] {};
        for (const auto& [step, level] : c.sounding)
            expected[step] = level;
        for (int s = 0; s < Pattern::steps; ++s)
            EXPECT_EQ (d.pattern.level[3][s], expected[s]) << "step " << s;

        // positions, chances, pitches and the other rows are not touched
        Pattern untouched;
        // Row 3 has been checked above, so its levels and length are copied into a new Pattern;
        // the two can then be equal only if row left the rest at its defaults.
        for (int s = 0; s < Pattern::steps; ++s)
            untouched.level[3][s] = d.pattern.level[3][s];
        untouched.length[3] = d.pattern.length[3];
        EXPECT_TRUE (d.pattern == untouched);
    }
}

TEST (FactoryPresets, DraftStartsFromTheDefaultSound)
{
    const Draft d ("NAME", "BUILDS");
    EXPECT_EQ (d.name, "NAME");
    EXPECT_EQ (d.group, "BUILDS");
    EXPECT_TRUE (changedValues (d).empty());
    for (const auto& part : d.partNames)
        EXPECT_EQ (part, getFactoryParts().front().name);
    EXPECT_TRUE (emptyPattern (d.pattern));
}

TEST (FactoryPresets, KeysBuildChangesOnlyWhatMakesItOneBuild)
{
    // The numbers land in pad 1's striker, A decay, A material and hardness, in that order. The
    // hand value of 0.45 and KEYS mode come from keysBuild itself, as no argument carries them.
    const auto d = keysBuild ("N", "JAR", 1, 0.9f, 0.2f, 0.15f);
    EXPECT_EQ (d.group, "BUILDS");

    std::vector<int> expected = { padParam (0, slot::striker), padParam (0, slot::hard), padParam (0, slot::aDecay),
                                  padParam (0, slot::aMaterial), padParam (0, slot::hand), global::playMode };
    for (int pad = 1; pad < numPads; ++pad)
        expected.push_back (padParam (pad, slot::on));
    // changedValues reports by rising index, but this list was built by topic: playMode is 264 and
    // went in before the on switch of pad 2, which is 33.
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (changedValues (d), expected); // ASize is set to 1, its default

    EXPECT_EQ (d.values[global::playMode], 1.0f);
    EXPECT_EQ (d.values[padParam (0, slot::on)], 1.0f);
    EXPECT_EQ (d.values[padParam (0, slot::striker)], 1.0f);
    EXPECT_EQ (d.values[padParam (0, slot::aDecay)], 0.9f);
    EXPECT_EQ (d.values[padParam (0, slot::aMaterial)], 0.2f);
    EXPECT_EQ (d.values[padParam (0, slot::hard)], 0.15f);
    EXPECT_EQ (d.values[padParam (0, slot::hand)], 0.45f);
    // partNames holds two bodies for each pad, A at 2 * pad and B at 2 * pad + 1. Equal names in
    // both are how a pad with a single body looks to the later tests.
    EXPECT_EQ (d.partNames[0], "JAR");
    EXPECT_EQ (d.partNames[1], "JAR");
    for (int body = 2; body < Preset::numBodies; ++body)
        EXPECT_EQ (d.partNames[body], "CARDBOARD BOX");
    EXPECT_TRUE (emptyPattern (d.pattern));
}

TEST (FactoryPresets, SingleBuildGroupsPlayPadOneInKeysMode)
{
    for (const char* name : { "BUILDS", "WIRED", "BOWED" })
    {
        const auto presets = group (name);
        // The counts keep an empty group from passing with nothing to loop over. The name is
        // wrapped in juce::String because == on two char pointers would compare addresses.
        EXPECT_EQ (presets.size(), juce::String (name) == "BUILDS" ? 16u : 6u);
        for (const auto* p : presets)
        {
            SCOPED_TRACE (p->name);
            EXPECT_EQ (p->values[global::playMode], 1.0f);
            for (int pad = 0; pad < numPads; ++pad)
                EXPECT_EQ (p->values[padParam (pad, slot::on)], pad == 0 ? 1.0f : 0.0f);
            EXPECT_EQ (p->values[padParam (0, slot::aSize)], 1.0f);
            EXPECT_TRUE (emptyPattern (p->pattern));

            // A negative hand skips the check for the wired builds, which are not held to a common
            // value; LOOSE SCREW has 0.5 in the spot values.
            const float hand = juce::String (name) == "BUILDS" ? 0.45f : juce::String (name) == "BOWED" ? 0.6f : -1.0f;
            if (hand >= 0.0f)
            {
                EXPECT_EQ (p->values[padParam (0, slot::hand)], hand);
            }

            // wired builds and the one bowed build with a second body have the wire on
            const bool twoBodies = p->partNames[1] != p->partNames[0];
            // twoBodies is read from the names alone, so a second part without a wire, or a wire
            // between two equal parts, fails here.
            EXPECT_EQ (p->values[padParam (0, slot::wireOn)], twoBodies ? 1.0f : 0.0f);
            EXPECT_EQ (twoBodies, juce::String (name) == "WIRED" || p->name == "BOWED RAIL");
        }
    }
}

TEST (FactoryPresets, SpotValuesPerGroup)
{
    struct Case
    {
        const char* preset;
        int index;
        float value;
    };
    const auto pad1 = [] (int s) { return padParam (0, s); };
    // For a choice the value is a zero-based place in its list, so echo time 6 is "1/4", the
    // seventh label. Some rows hold a default, such as ROOM for TAUT WIRE, and fail if a setting
    // of another build spreads to this one.
    const Case cases[] = {
        { "STRUCK PIPE", global::spaceType, 0 }, // HALL
        { "STRUCK PIPE", global::spaceDecay, 2.4f },
        { "TAUT WIRE", global::echoTime, 6 }, // 1/4
        { "TAUT WIRE", pad1 (slot::echo), 0.25f },
        { "TAUT WIRE", global::spaceType, 1 }, // untouched: ROOM
        { "WOODEN KEYS", pad1 (slot::aStretch), -0.6f },
        { "BOTTLE NECK", pad1 (slot::aModes), 8 },
        { "BOTTLE NECK", global::spaceType, 5 },  // CLOUD
        { "THE GATE, TOUCHED", pad1 (slot::striker), 6 }, // TOUCH
        { "WINDOW", global::echoType, 2 },        // BUCKET
        { "DROPPED SPOON", pad1 (slot::strTime), 500 },
        { "LOOSE SCREW", pad1 (slot::wire), 2 },  // BUZZ
        { "LOOSE SCREW", pad1 (slot::hand), 0.5f },
        { "TWO BELLS, ONE ROPE", pad1 (slot::bSize), 1.5f },
        { "BOX ON A SPRING", global::spaceType, 3 }, // SPRING
        { "BOX ON A SPRING", pad1 (slot::space), 0.15f }, // no send given: the default
        { "GLASS IN THE WATER", pad1 (slot::wireBack), 0.6f },
        { "GLASS IN THE WATER", pad1 (slot::striker), 1 }, // MALLET
        { "BOWED WIRE", global::echoTime, 7 },    // 1/4.
        { "BOWED WIRE", pad1 (slot::striker), 3 }, // BOW
        { "BREATH ACROSS A BOTTLE", pad1 (slot::aModes), 10 },
        { "WIND IN THE PIPE", global::spaceType, 4 }, // SHIMMER
        { "WIND IN THE PIPE", global::spaceLevel, 0.5f },
        { "WIND IN THE PIPE", pad1 (slot::grit), 0.5f },
        { "BOWED RAIL", pad1 (slot::wire), 1 }, // SYMPATHY
        { "BOWED RAIL", pad1 (slot::wireAmount), 0.45f },
        { "BOWED RAIL", pad1 (slot::bLevel), 0.4f },
        { "KITCHEN AT NIGHT", padParam (1, slot::bSize), 0.6f },
        { "KITCHEN AT NIGHT", padParam (5, slot::strTime), 420 },
        { "PLATFORM", global::echoTime, 5 }, // 1/8.
        { "PLATFORM", padParam (4, slot::tune), -5 },
        { "MACHINE ROOM", global::echoType, 2 }, // BUCKET
        { "MACHINE ROOM", global::echoTime, 4 }, // 1/4T
        { "SKIN AND BONE", padParam (3, slot::bend), 5 },
        { "SKIN AND BONE", padParam (4, slot::glide), 70 },
        { "FIELD OF IRON", padParam (7, slot::strTime), 2400 },
        { "FIELD OF IRON", padParam (1, slot::striker), 6 }, // TOUCH
    };
    for (const auto& c : cases)
        EXPECT_EQ (preset (c.preset).values[c.index], c.value) << c.preset << " " << getParamSpec (c.index).id;

    // Index 0 is body A of pad 1, index 1 its body B, and index 3 is body B of pad 2, the one pad
    // that may be wired in a kit.
    EXPECT_EQ (preset ("BOWED RAIL").partNames[1], "HIGH IRON");
    EXPECT_EQ (preset ("SYMPATHY").partNames[1], "STRING");
    EXPECT_EQ (preset ("FELT ON A JAR").partNames[0], "JAR");
    EXPECT_EQ (preset ("GLASS HOUSE").partNames[3], "THIN GLASS");
}

TEST (FactoryPresets, KitsPlayEightPadsFromTheirPattern)
{
    const auto kits = group ("KITS");
    ASSERT_EQ (kits.size(), 10u);
    for (const auto* k : kits)
    {
        SCOPED_TRACE (k->name);
        for (int pad = 0; pad < numPads; ++pad)
        {
            EXPECT_EQ (k->values[padParam (pad, slot::on)], 1.0f);

            // One step above zero is enough. The row length would not show this, since a text of
            // dots has a length and no sound.
            bool sounds = false;
            for (int s = 0; s < Pattern::steps; ++s)
                sounds = sounds || k->pattern.level[pad][s] > 0.0f;
            EXPECT_TRUE (sounds) << "row " << pad;
        }

        // a kit never touches the play mode, the pattern switch, the output, the tempo or VAIVEN
        EXPECT_EQ (k->values[global::playMode], def (global::playMode));
        EXPECT_EQ (k->values[global::seqOn], 1.0f);
        // This leans on the order of the globals: output is 278, followed by tempo and the vaiven
        // rows up to 289, so one loop covers all twelve. A parameter inserted after output would
        // come under the check as well.
        for (int index = global::output; index < numParams; ++index)
            EXPECT_EQ (k->values[index], def (index)) << getParamSpec (index).id;
    }
}

TEST (FactoryPresets, KitRowsAreAsLongAsTheirText)
{
    const auto& odd = preset ("ODD METERS");
    const int oddLengths[] = { 7, 5, 3, 9, 11, 14, 13, 13 };
    for (int pad = 0; pad < numPads; ++pad)
        EXPECT_EQ (odd.pattern.length[pad], oddLengths[pad]) << "pad " << pad + 1;

    EXPECT_EQ (odd.pattern.level[2][0], 0.72f); // "x.x"
    EXPECT_EQ (odd.pattern.level[2][1], 0.0f);
    EXPECT_EQ (odd.pattern.level[2][2], 0.72f);

    EXPECT_EQ (preset ("RAIN ON TIN").pattern.length[5], 5);
    EXPECT_EQ (preset ("MACHINE ROOM").pattern.length[4], 13);
    EXPECT_EQ (preset ("KITCHEN AT NIGHT").pattern.length[0], 16);
    // The dash is the sixteenth character and gives 0.42 at step 15, counted from zero, which
    // shows that the last step of a full row is written too.
    EXPECT_EQ (preset ("KITCHEN AT NIGHT").pattern.level[1][15], 0.42f); // "....X.......X..-"
}

TEST (FactoryPresets, KitsPutASecondBodyOnlyOnAWiredPadTwo)
{
    // Counted across the loop, so that an empty KITS group cannot pass: ten kits less the two
    // without a wire make eight.
    int wiredPadTwo = 0;
    for (const auto* k : group ("KITS"))
    {
        SCOPED_TRACE (k->name);
        const bool wireOn = k->values[padParam (1, slot::wireOn)] == 1.0f;
        wiredPadTwo += wireOn ? 1 : 0;

        for (int pad = 0; pad < numPads; ++pad)
        {
            // For pad 2 this compares names 3 and 2. They have to differ exactly when its wire is
            // on, and the other seven pads have to hold equal names.
            const bool differs = k->partNames[2 * pad + 1] != k->partNames[2 * pad];
            EXPECT_EQ (differs, pad == 1 && wireOn) << "pad " << pad + 1;
            if (pad != 1)
            {
                EXPECT_EQ (k->values[padParam (pad, slot::wireOn)], 0.0f) << "pad " << pad + 1;
            }
        }

        const bool sameEverywhere = k->name == "WOODSHED" || k->name == "RAIN ON TIN";
        EXPECT_EQ (wireOn, ! sameEverywhere);
    }
    EXPECT_EQ (wiredPadTwo, 8);
}

TEST (FactoryPresets, OnlyMachineRoomSwings)
{
    for (const auto& p : getFactoryPresets())
        EXPECT_EQ (p.values[global::swing], p.name == "MACHINE ROOM" ? 0.1f : 0.0f) << p.name;
}

// Two kits set the ECHO while no pad sends to it, so their echo is never heard; the
// settings stay as voiced in case a pad's send is turned up.
TEST (FactoryPresets, EchoOnlyKitsKeepTheirEchoWithoutSends)
{
    struct Case
    {
        const char* kit;
        float type, time, feedback, level;
    };
    // Both rows differ from the defaults in time, feedback and level (1/8., 0.35 and 0.6), so a
    // kit that lost its echo settings would fail here.
    const Case cases[] = {
        { "GLASS HOUSE", 1, 6, 0.3f, 0.4f }, // DIGITAL, 1/4
        { "ODD METERS", 0, 6, 0.3f, 0.35f }, // TAPE, 1/4
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kit);
        const auto& k = preset (c.kit);
        EXPECT_EQ (k.values[global::echoType], c.type);
        EXPECT_EQ (k.values[global::echoTime], c.time);
        EXPECT_EQ (k.values[global::echoFeedback], c.feedback);
        EXPECT_EQ (k.values[global::echoLevel], c.level);
        for (int pad = 0; pad < numPads; ++pad)
            EXPECT_EQ (k.values[padParam (pad, slot::echo)], 0.0f);
    }

    // the kits without an echo line keep the ECHO defaults
    for (const char* name : { "KITCHEN AT NIGHT", "RUST", "WOODSHED", "SKIN AND BONE", "RAIN ON TIN", "FIELD OF IRON" })
        for (int index = global::echoOn; index <= global::echoLevel; ++index)
            EXPECT_EQ (preset (name).values[index], def (index)) << name;
}

// Needs no expected sound, so a new preset is covered as soon as it is in the list.
TEST (FactoryPresets, EveryPresetIsLoadable)
{
    for (const auto& p : getFactoryPresets())
    {
        SCOPED_TRACE (p.name);
        for (const auto& part : p.partNames)
            EXPECT_GE (findFactoryPart (part), 0) << part;

        for (int i = 0; i < numParams; ++i)
        {
            const auto& spec = getParamSpec (i);
            const float v = p.values[i];
            EXPECT_GE (v, spec.min) << spec.id;
            EXPECT_LE (v, spec.max) << spec.id;
            // Integers, switches and choices are stored as floats but have to be whole: 1.5 can
            // lie within the range and still name no choice.
            if (spec.kind != ParamSpec::realKind)
            {
                EXPECT_EQ (v, std::round (v)) << spec.id;
            }
        }

        for (int r = 0; r < Pattern::rows; ++r)
        {
            // Draft::row gives at least 1 even for an empty text; a pattern filled in another way
            // has to keep to the same limits.
            EXPECT_GE (p.pattern.length[r], 1);
            EXPECT_LE (p.pattern.length[r], Pattern::steps);
        }
    }
}
