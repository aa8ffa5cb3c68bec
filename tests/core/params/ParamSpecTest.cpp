/*
 * Holds the parameter table to a second copy written out here, because stored files and controls
 * rely on its indices, ids and target numbers. An index counts through 8 pads of 33 slots and then
 * 26 globals, 290 in all, so the order of the two Row lists is itself under test. The table tests
 * read specs by plain number, and the name tests reach the same specs through the slot, global and
 * target constants. The remaining tests check what follows from a spec or an index: bounds,
 * default labels, skew and module word.
 */
#include "core/params/ParamSpec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace vesk::tolvane;

namespace
{
// One expected spec. Pad rows leave out the pad number, which the test puts in front of key and
// name, so one row serves all eight pads.
struct Row
{
    const char* key; // per-pad key, or the whole id of a global
    const char* name;
    const char* unit;
    int kind;
    // A centre of 0 is a real value, not a mark for none: on a range that starts at 0 it lies at
    // the minimum and leaves the control linear, while on output, from -24 to 6, it bends the
    // travel.
    float min, max, def, centre;
    std::vector<const char*> choices;
};

constexpr int R = ParamSpec::realKind, I = ParamSpec::integerKind, S = ParamSpec::switchKind, C = ParamSpec::choiceKind;

// The place in this list is the slot number, from On at 0 to Glide at 32, so moving a row here
// stands for moving that slot on every pad.
const std::vector<Row> padRows = {
    { "On", "PAD", "", S, 0, 1, 1, 0, {} },
    { "Level", "LEVEL", "", R, 0, 1, 0.75f, 0, {} },
    { "Pan", "PAN", "", R, -1, 1, 0, 0, {} },
    { "Tune", "TUNE", "st", R, -24, 24, 0, 0, {} },
    { "Space", "SPACE SEND", "", R, 0, 1, 0.15f, 0, {} },
    { "Echo", "ECHO SEND", "", R, 0, 1, 0, 0, {} },
    { "Striker", "STRIKER", "", C, 0, 6, 0, 0, { "HIT", "MALLET", "SCRAPE", "BOW", "BREATH", "DROP", "TOUCH" } },
    { "Hard", "HARDNESS", "", R, 0, 1, 0.55f, 0, {} },
    { "StrTime", "STRIKE TIME", "ms", R, 5, 4000, 300, 300, {} },
    { "Grit", "GRIT", "", R, 0, 1, 0.15f, 0, {} },
    { "AOn", "BODY A", "", S, 0, 1, 1, 0, {} },
    { "ASize", "A SIZE", "x", R, 0.25f, 4, 1, 1, {} },
    { "ADecay", "A DECAY", "x", R, 0.05f, 4, 1, 1, {} },
    { "AMaterial", "A MATERIAL", "", R, 0, 1, 0.5f, 0, {} },
    { "APosition", "A POSITION", "", R, 0, 1, 0.3f, 0, {} },
    { "ABright", "A BRIGHT", "", R, -1, 1, 0, 0, {} },
    { "AStretch", "A STRETCH", "", R, -1, 1, 0, 0, {} },
    { "AModes", "A MODES", "", I, 1, 32, 32, 0, {} },
    { "WireOn", "WIRE", "", S, 0, 1, 0, 0, {} },
    { "Wire", "WIRE TYPE", "", C, 0, 2, 0, 0, { "LEAN", "SYMPATHY", "BUZZ" } },
    { "WireAmount", "WIRE AMOUNT", "", R, 0, 1, 0.5f, 0, {} },
    { "WireBack", "WIRE BACK", "", R, 0, 1, 0, 0, {} },
    { "BSize", "B SIZE", "x", R, 0.25f, 4, 1, 1, {} },
    { "BDecay", "B DECAY", "x", R, 0.05f, 4, 1, 1, {} },
    { "BMaterial", "B MATERIAL", "", R, 0, 1, 0.5f, 0, {} },
    { "BLevel", "B LEVEL", "", R, 0, 1, 0.6f, 0, {} },
    { "DamperOn", "DAMPER", "", S, 0, 1, 1, 0, {} },
    { "Felt", "FELT", "", R, 0, 1, 0, 0, {} },
    { "Hand", "HAND", "", R, 0, 1, 0, 0, {} },
    { "Velocity", "VELOCITY", "", R, 0, 1, 0.6f, 0, {} },
    { "StrOn", "STRIKER ON", "", S, 0, 1, 1, 0, {} },
    { "Bend", "BEND", "st", R, -12, 12, 0, 0, {} },
    { "Glide", "GLIDE", "ms", R, 5, 2000, 120, 120, {} },
};

// The first row is index 264, right after the last slot of pad 8, and the last is 289. For a
// choice, def is the zero-based place of a label.
const std::vector<Row> globalRows = {
    { "playMode", "PLAY", "", C, 0, 1, 0, 0, { "KIT", "KEYS" } },
    { "seqOn", "PATTERN", "", S, 0, 1, 1, 0, {} },
    { "seqRate", "RATE", "", C, 0, 3, 1, 0, { "1/8", "1/16", "1/16T", "1/32" } },
    { "swing", "SWING", "", R, 0, 0.6f, 0, 0, {} },
    { "spaceOn", "SPACE", "", S, 0, 1, 1, 0, {} },
    { "spaceType", "SPACE TYPE", "", C, 0, 5, 1, 0, { "HALL", "ROOM", "PLATE", "SPRING", "SHIMMER", "CLOUD" } },
    { "spaceSize", "SPACE SIZE", "", R, 0, 1, 0.45f, 0, {} },
    { "spaceDecay", "SPACE DECAY", "s", R, 0.2f, 12, 1.8f, 2, {} },
    { "spaceLevel", "SPACE LEVEL", "", R, 0, 1, 0.7f, 0, {} },
    { "echoOn", "ECHO", "", S, 0, 1, 1, 0, {} },
    { "echoType", "ECHO TYPE", "", C, 0, 3, 0, 0, { "TAPE", "DIGITAL", "BUCKET", "REVERSE" } },
    { "echoTime", "ECHO TIME", "", C, 0, 8, 5, 0, { "1/16", "1/8T", "1/16.", "1/8", "1/4T", "1/8.", "1/4", "1/4.", "1/2" } },
    { "echoFeedback", "ECHO FEEDBACK", "", R, 0, 1, 0.35f, 0, {} },
    { "echoLevel", "ECHO LEVEL", "", R, 0, 1, 0.6f, 0, {} },
    { "output", "OUTPUT", "dB", R, -24, 6, -3, 0, {} },
    { "tempo", "TEMPO", "BPM", R, 40, 240, 100, 110, {} },
    { "vaivenOn", "ZEDERA", "", S, 0, 1, 0, 0, {} },
    { "vaivenPos", "ZEDERA POSITION", "", R, 0, 1, 0, 0, {} },
    { "vaivenRoute", "ROUTE", "", C, 0, 6, 0, 0, { "2 SHORES", "3 SHORES", "4 SHORES", "5 SHORES", "6 SHORES", "7 SHORES", "8 SHORES" } },
    { "vaivenTide", "TIDE", "", S, 0, 1, 0, 0, {} },
    { "vaivenTideRate", "TIDE RATE", "", C, 0, 8, 4, 0, { "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS", "32 BARS", "64 BARS" } },
    { "vaivenTideShape", "TIDE SHAPE", "", C, 0, 3, 0, 0, { "SINE", "RAMP", "STEP", "HOLD" } },
    { "vaivenCrossing", "CROSSING", "", C, 0, 8, 4, 0, { "CUT", "1/16", "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS" } },
    { "vaivenPad", "PAD", "", S, 0, 1, 0, 0, {} },
    { "vaivenPadX", "PAD X", "", R, 0, 1, 0, 0, {} },
    { "vaivenPadY", "PAD Y", "", R, 0, 1, 0, 0, {} },
};

void expectRow (const ParamSpec& spec, const juce::String& id, const juce::String& name, const Row& row)
{
    SCOPED_TRACE (id.toStdString());
    EXPECT_EQ (spec.id, id);
    EXPECT_EQ (spec.name, name);
    EXPECT_EQ (spec.unit, juce::String (row.unit));
    EXPECT_EQ (spec.kind, row.kind);
    EXPECT_EQ (spec.min, row.min);
    EXPECT_EQ (spec.max, row.max);
    EXPECT_EQ (spec.def, row.def);
    EXPECT_EQ (spec.centre, row.centre);
    // The loop reads row.choices by the spec's count, so a longer spec list has to stop here. The
    // assertion ends this function alone, and the calling loop goes on to the next row.
    ASSERT_EQ (spec.choices.size(), (int) row.choices.size());
    for (int i = 0; i < spec.choices.size(); ++i)
        EXPECT_EQ (spec.choices[i], juce::String (row.choices[(size_t) i]));
}
} // namespace

TEST (ParamTable, EveryPadRowAsTabled)
{
    ASSERT_EQ ((int) padRows.size(), slotsPerPad);
    for (int p = 0; p < numPads; ++p)
        for (int k = 0; k < slotsPerPad; ++k)
        {
            const auto& row = padRows[(size_t) k];
            // The plain 33 keeps this check independent of padParam. Tune on pad 2, for example,
            // is 1 * 33 + 3 = 36, with the id "p2Tune" and the name "2 TUNE".
            expectRow (getParamSpec (p * 33 + k), "p" + juce::String (p + 1) + row.key,
                       juce::String (p + 1) + " " + row.name, row);
        }
}

TEST (ParamTable, EveryGlobalRowAsTabled)
{
    ASSERT_EQ ((int) globalRows.size(), numParams - firstGlobal);
    for (size_t i = 0; i < globalRows.size(); ++i)
        expectRow (getParamSpec (firstGlobal + (int) i), globalRows[i].key, globalRows[i].name, globalRows[i]);
}

TEST (ParamTable, EndsAndClampedIndices)
{
    EXPECT_EQ (getParamSpec (0).id, "p1On");
    EXPECT_EQ (getParamSpec (0).name, "1 PAD");
    EXPECT_EQ (getParamSpec (263).id, "p8Glide");
    EXPECT_EQ (getParamSpec (263).name, "8 GLIDE");
    EXPECT_EQ (getParamSpec (264).id, "playMode");
    EXPECT_EQ (getParamSpec (289).id, "vaivenPadY");
    // Addresses are compared, so an index off either end has to give the very spec at that end,
    // not an equal copy. The caller gets a valid reference but no sign that the index was wrong.
    EXPECT_EQ (&getParamSpec (-1), &getParamSpec (0));
    EXPECT_EQ (&getParamSpec (-5), &getParamSpec (0));
    EXPECT_EQ (&getParamSpec (290), &getParamSpec (289));
    EXPECT_EQ (&getParamSpec (400), &getParamSpec (289));
}

// Every name the code and the tests use for a parameter is the row with that id: one
// slip in the order of the names would move every control, link and template at once.
TEST (ParamNames, EachNameIsTheRowOfItsId)
{
    // Constants are paired with keys instead of numbers, so the order of this list does not
    // matter; the size check below keeps a slot from being left out.
    const std::pair<int, const char*> slots[] = {
        { slot::on, "On" }, { slot::level, "Level" }, { slot::pan, "Pan" }, { slot::tune, "Tune" },
        { slot::space, "Space" }, { slot::echo, "Echo" }, { slot::striker, "Striker" }, { slot::hard, "Hard" },
        { slot::strTime, "StrTime" }, { slot::grit, "Grit" }, { slot::aOn, "AOn" }, { slot::aSize, "ASize" },
        { slot::aDecay, "ADecay" }, { slot::aMaterial, "AMaterial" }, { slot::aPosition, "APosition" },
        { slot::aBright, "ABright" }, { slot::aStretch, "AStretch" }, { slot::aModes, "AModes" },
        { slot::wireOn, "WireOn" }, { slot::wire, "Wire" }, { slot::wireAmount, "WireAmount" },
        { slot::wireBack, "WireBack" }, { slot::bSize, "BSize" }, { slot::bDecay, "BDecay" },
        { slot::bMaterial, "BMaterial" }, { slot::bLevel, "BLevel" }, { slot::damperOn, "DamperOn" },
        { slot::felt, "Felt" }, { slot::hand, "Hand" }, { slot::velocity, "Velocity" }, { slot::strOn, "StrOn" },
        { slot::bend, "Bend" }, { slot::glide, "Glide" },
    };
    ASSERT_EQ ((int) std::size (slots), slotsPerPad);
    for (const auto& [slotIndex, key] : slots)
        for (int pad = 0; pad < numPads; ++pad)
            EXPECT_EQ (getParamSpec (padParam (pad, slotIndex)).id, "p" + juce::String (pad + 1) + key);

    const std::pair<int, const char*> globals[] = {
        { global::playMode, "playMode" }, { global::seqOn, "seqOn" }, { global::seqRate, "seqRate" },
        { global::swing, "swing" }, { global::spaceOn, "spaceOn" }, { global::spaceType, "spaceType" },
        { global::spaceSize, "spaceSize" }, { global::spaceDecay, "spaceDecay" },
        { global::spaceLevel, "spaceLevel" }, { global::echoOn, "echoOn" }, { global::echoType, "echoType" },
        { global::echoTime, "echoTime" }, { global::echoFeedback, "echoFeedback" },
        { global::echoLevel, "echoLevel" }, { global::output, "output" }, { global::tempo, "tempo" },
        { global::vaivenOn, "vaivenOn" }, { global::vaivenPos, "vaivenPos" }, { global::vaivenRoute, "vaivenRoute" },
        { global::vaivenTide, "vaivenTide" }, { global::vaivenTideRate, "vaivenTideRate" },
        { global::vaivenTideShape, "vaivenTideShape" }, { global::vaivenCrossing, "vaivenCrossing" },
        { global::vaivenPad, "vaivenPad" }, { global::vaivenPadX, "vaivenPadX" },
        { global::vaivenPadY, "vaivenPadY" },
    };
    ASSERT_EQ ((int) std::size (globals), numParams - firstGlobal);
    for (const auto& [index, id] : globals)
        EXPECT_EQ (getParamSpec (index).id, id);
}

// MIDI target numbers are stored in map files and named by controller maps: the pad axes
// follow the 290 parameters, and the nine actions start at 100000 in their fixed order.
TEST (ParamNames, MidiTargetsKeepTheirNumbers)
{
    // Written as plain numbers because one more parameter would shift the pad axes, now 290 to
    // 293, and with them the targets already stored.
    EXPECT_EQ (numParams, 290);
    EXPECT_EQ (numTargets, 294);
    const int axes[] = { target::padX, target::padY, target::padZ, target::padW };
    for (int a = 0; a < numPadAxes; ++a)
        EXPECT_EQ (axes[a], 290 + a);

    // Listed by number, from random at 100000 to redo at 100008, so two actions that changed
    // places would both fail.
    const int actions[] = { target::random, target::nextPreset, target::previousPreset, target::nextPad,
                            target::playStop, target::tide, target::recIn, target::undo, target::redo };
    ASSERT_EQ ((int) std::size (actions), target::numActions);
    EXPECT_EQ (target::firstAction, 100000);
    for (int k = 0; k < target::numActions; ++k)
        EXPECT_EQ (actions[k], 100000 + k);
}

TEST (ParamTable, ZederaNamesArePlainAscii)
{
    EXPECT_EQ (getParamSpec (280).name.toStdString(), "ZEDERA");
    EXPECT_EQ (getParamSpec (281).name.toStdString(), "ZEDERA POSITION");
}

TEST (ParamTable, InvariantsHoldOnEveryRow)
{
    // insert gives false in second when the text is already there. The pad number keeps names
    // apart: "1 PAD" is a pad's switch and "PAD" a global.
    std::set<juce::String> ids, names;
    for (int i = 0; i < numParams; ++i)
    {
        const auto& spec = getParamSpec (i);
        SCOPED_TRACE (spec.id.toStdString());
        EXPECT_TRUE (ids.insert (spec.id).second) << "duplicate id";
        EXPECT_TRUE (names.insert (spec.name).second) << "duplicate name";
        EXPECT_EQ (spec.name, spec.name.toUpperCase());
        EXPECT_GE (spec.def, spec.min);
        EXPECT_LE (spec.def, spec.max);
        EXPECT_LT (spec.min, spec.max);

        switch (spec.kind)
        {
            // A choice value is the index of its label, so seven strikers run from 0 to 6, and the
            // default has to be whole to name one.
            case ParamSpec::choiceKind:
                EXPECT_EQ (spec.min, 0.0f);
                EXPECT_EQ (spec.max, (float) spec.choices.size() - 1);
                EXPECT_EQ (spec.def, std::floor (spec.def));
                break;
            case ParamSpec::switchKind:
                EXPECT_EQ (spec.min, 0.0f);
                EXPECT_EQ (spec.max, 1.0f);
                EXPECT_TRUE (spec.def == 0.0f || spec.def == 1.0f);
                EXPECT_TRUE (spec.choices.isEmpty());
                break;
            default:
                EXPECT_TRUE (spec.choices.isEmpty());
        }
    }
}

TEST (ParamTable, ChoiceDefaultsName)
{
    const std::vector<std::pair<int, const char*>> cases = {
        { global::seqRate, "1/16" }, { global::spaceType, "ROOM" }, { global::echoTime, "1/8." },
        { global::vaivenTideRate, "4 BARS" }, { global::vaivenCrossing, "1 BAR" },
        { global::playMode, "KIT" }, { global::echoType, "TAPE" }, { global::vaivenRoute, "2 SHORES" },
        { global::vaivenTideShape, "SINE" }, { padParam (3, slot::striker), "HIT" }, { padParam (7, slot::wire), "LEAN" },
    };
    for (const auto& [index, label] : cases)
    {
        // The default is looked up as an index: echo time 5 is "1/8.", the sixth label. A label
        // inserted ahead of it would change the default sound without any change to def.
        const auto& spec = getParamSpec (index);
        EXPECT_EQ (spec.choices[(int) spec.def], juce::String (label)) << spec.id;
    }
}

TEST (ParamTable, CentreSitsAtMidTravel)
{
    // (index, value that sits at mid-travel); skew 1 rows are linear.
    const std::vector<std::pair<int, float>> skewed = {
        { padParam (0, slot::strTime), 300 }, { padParam (2, slot::glide), 120 },
        { padParam (1, slot::aSize), 1 }, { padParam (1, slot::aDecay), 1 },
        { padParam (4, slot::bSize), 1 }, { padParam (4, slot::bDecay), 1 },
        { global::spaceDecay, 2 }, { global::tempo, 110 }, { global::output, 0 },
    };
    for (const auto& [index, centre] : skewed)
    {
        const auto& spec = getParamSpec (index);
        // The position along the range, from 0 to 1, raised to the skew has to give one half.
        // Tempo 110 in 40 to 240 lies at 0.35, and a skew of about 0.66 lifts that to 0.5.
        const double proportion = ((double) centre - spec.min) / ((double) spec.max - spec.min);
        EXPECT_NEAR (std::pow (proportion, skewOf (spec)), 0.5, 1e-9) << spec.id;
    }
    // 0 dB lies at 24 / 30 = 0.8 of the range, so the exponent is about 3.1 and the 6 dB above it
    // take half the travel.
    EXPECT_NEAR (skewOf (getParamSpec (global::output)), std::log (0.5) / std::log (0.8), 1e-9);

    // Linear for two reasons: level and swing have their centre at the minimum, while the others
    // have it in the middle of the range, where the exponent works out as 1.
    for (int index : { padParam (0, slot::pan), padParam (0, slot::tune), padParam (0, slot::bend),
                       padParam (0, slot::aBright), padParam (0, slot::aStretch), padParam (0, slot::level),
                       (int) global::swing })
        EXPECT_EQ (skewOf (getParamSpec (index)), 1.0) << getParamSpec (index).id;

    ParamSpec atMin, outside;
    // A centre at the minimum gives proportion 0, whose logarithm is not finite, and 20 in 5 to 10
    // gives 3, which would make the exponent negative. Both have to fall back to 1.
    atMin.min = 5; atMin.max = 10; atMin.centre = 5;
    outside.min = 5; outside.max = 10; outside.centre = 20;
    EXPECT_EQ (skewOf (atMin), 1.0);
    EXPECT_EQ (skewOf (outside), 1.0);
}

TEST (ParamTable, ModuleWords)
{
    // Each run within a pad is tested at its first and last slot. BODY and STRIKER come twice, as
    // the B slots 22 to 25 follow the wire and slots 30 to 32 follow the damper; 33 starts again
    // with pad 2.
    const std::vector<std::pair<int, const char*>> cases = {
        { 0, "PAD" }, { 5, "PAD" }, { 6, "STRIKER" }, { 9, "STRIKER" }, { 10, "BODY" }, { 17, "BODY" },
        { 18, "WIRE" }, { 21, "WIRE" }, { 22, "BODY" }, { 25, "BODY" }, { 26, "DAMPER" }, { 29, "DAMPER" },
        { 30, "STRIKER" }, { 32, "STRIKER" }, { 33, "PAD" }, { 263, "STRIKER" },
        { 264, "PLAY" }, { 267, "PLAY" }, { 268, "CASE" }, { 277, "CASE" },
        { 278, "" }, { 279, "" }, { 280, "" }, { 289, "" }, { 290, "" }, { -1, "" },
    };
    // Unlike getParamSpec, partOf does not clamp: -1 and 290 give an empty text, as do the tested
    // indices from output onwards.
    for (const auto& [index, word] : cases)
        EXPECT_EQ (partOf (index), juce::String (word)) << index;
}
