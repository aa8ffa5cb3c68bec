/*
 * Builds the one table that gives each parameter its id, name, kind, range and default, and
 * answers questions about it by index. Small helpers make single rows, padSlots and globals list
 * them, and buildTable repeats the pad rows for each pad and puts the globals behind them.
 * getParamSpec builds the table on its first call and only reads it afterwards. skewOf works from
 * a row handed to it, partOf from the index alone, so the row order here must agree with the slot
 * and global constants.
 */
#include "core/params/ParamSpec.h"

namespace vesk::tolvane
{
namespace
{
    // A centre left at 0 bends the scale only where 0 lies strictly inside the range; skewOf
    // decides that.
    ParamSpec real (const char* id, const char* name, float min, float max, float def,
                    const char* unit = "", float centre = 0.0f)
    {
        ParamSpec p;
        p.id = id;
        p.name = name;
        p.unit = unit;
        p.kind = ParamSpec::realKind;
        p.min = min;
        p.max = max;
        p.def = def;
        p.centre = centre;
        return p;
    }

    // min and max stay as ParamSpec itself sets them.
    ParamSpec toggle (const char* id, const char* name, bool on)
    {
        ParamSpec p;
        p.id = id;
        p.name = name;
        p.kind = ParamSpec::switchKind;
        p.def = on ? 1.0f : 0.0f;
        return p;
    }

    // The range is fixed at 1 to 32 with the top as default, so a whole-number parameter with
    // other limits can't be made with this as it stands.
    ParamSpec integer (const char* id, const char* name)
    {
        ParamSpec p;
        p.id = id;
        p.name = name;
        p.kind = ParamSpec::integerKind;
        p.min = 1.0f;
        p.max = 32.0f;
        p.def = 32.0f;
        return p;
    }

    // The value is a label's position, counted from 0, and def is such a position: 5 in the ECHO
    // TIME list is "1/8.". Inserting or reordering labels therefore changes what an already held
    // value means, while adding one at the end only raises max.
    ParamSpec choice (const char* id, const char* name, std::initializer_list<const char*> labels, int def)
    {
        ParamSpec p;
        p.id = id;
        p.name = name;
        p.kind = ParamSpec::choiceKind;
        for (auto* label : labels)
            p.choices.add (label);
        p.min = 0.0f;
        p.max = (float) (p.choices.size() - 1);
        p.def = (float) def;
        return p;
    }

    // The 33 slots of a pad, with the key that follows "p<n>" in the id and the
    // name that follows "<n> " in the display name.
    std::vector<ParamSpec> padSlots()
    {
        return {
            toggle ("On", "PAD", true),
            real ("Level", "LEVEL", 0, 1, 0.75f),
            real ("Pan", "PAN", -1, 1, 0),
            real ("Tune", "TUNE", -24, 24, 0, "st"),
            real ("Space", "SPACE SEND", 0, 1, 0.15f),
            real ("Echo", "ECHO SEND", 0, 1, 0),
            choice ("Striker", "STRIKER", { "HIT", "MALLET", "SCRAPE", "BOW", "BREATH", "DROP", "TOUCH" }, 0),
            real ("Hard", "HARDNESS", 0, 1, 0.55f),
            real ("StrTime", "STRIKE TIME", 5, 4000, 300, "ms", 300),
            real ("Grit", "GRIT", 0, 1, 0.15f),
            toggle ("AOn", "BODY A", true),
            real ("ASize", "A SIZE", 0.25f, 4, 1, "x", 1),
            real ("ADecay", "A DECAY", 0.05f, 4, 1, "x", 1),
            real ("AMaterial", "A MATERIAL", 0, 1, 0.5f),
            real ("APosition", "A POSITION", 0, 1, 0.3f),
            real ("ABright", "A BRIGHT", -1, 1, 0),
            real ("AStretch", "A STRETCH", -1, 1, 0),
            integer ("AModes", "A MODES"),
            toggle ("WireOn", "WIRE", false),
            choice ("Wire", "WIRE TYPE", { "LEAN", "SYMPATHY", "BUZZ" }, 0),
            real ("WireAmount", "WIRE AMOUNT", 0, 1, 0.5f),
            real ("WireBack", "WIRE BACK", 0, 1, 0),
            real ("BSize", "B SIZE", 0.25f, 4, 1, "x", 1),
            real ("BDecay", "B DECAY", 0.05f, 4, 1, "x", 1),
            real ("BMaterial", "B MATERIAL", 0, 1, 0.5f),
            real ("BLevel", "B LEVEL", 0, 1, 0.6f),
            toggle ("DamperOn", "DAMPER", true),
            real ("Felt", "FELT", 0, 1, 0),
            real ("Hand", "HAND", 0, 1, 0),
            real ("Velocity", "VELOCITY", 0, 1, 0.6f),
            toggle ("StrOn", "STRIKER ON", true),
            real ("Bend", "BEND", -12, 12, 0, "st"),
            real ("Glide", "GLIDE", 5, 2000, 120, "ms", 120),
        };
    }

    std::vector<ParamSpec> globals()
    {
        return {
            choice ("playMode", "PLAY", { "KIT", "KEYS" }, 0),
            toggle ("seqOn", "PATTERN", true),
            choice ("seqRate", "RATE", { "1/8", "1/16", "1/16T", "1/32" }, 1),
            real ("swing", "SWING", 0, 0.6f, 0),
            toggle ("spaceOn", "SPACE", true),
            choice ("spaceType", "SPACE TYPE", { "HALL", "ROOM", "PLATE", "SPRING", "SHIMMER", "CLOUD" }, 1),
            real ("spaceSize", "SPACE SIZE", 0, 1, 0.45f),
            real ("spaceDecay", "SPACE DECAY", 0.2f, 12, 1.8f, "s", 2),
            real ("spaceLevel", "SPACE LEVEL", 0, 1, 0.7f),
            toggle ("echoOn", "ECHO", true),
            choice ("echoType", "ECHO TYPE", { "TAPE", "DIGITAL", "BUCKET", "REVERSE" }, 0),
            choice ("echoTime", "ECHO TIME", { "1/16", "1/8T", "1/16.", "1/8", "1/4T", "1/8.", "1/4", "1/4.", "1/2" }, 5),
            real ("echoFeedback", "ECHO FEEDBACK", 0, 1, 0.35f),
            real ("echoLevel", "ECHO LEVEL", 0, 1, 0.6f),
            real ("output", "OUTPUT", -24, 6, -3, "dB", 0),
            real ("tempo", "TEMPO", 40, 240, 100, "BPM", 110),
            toggle ("vaivenOn", "ZEDERA", false),
            real ("vaivenPos", "ZEDERA POSITION", 0, 1, 0),
            choice ("vaivenRoute", "ROUTE", { "2 SHORES", "3 SHORES", "4 SHORES", "5 SHORES", "6 SHORES", "7 SHORES", "8 SHORES" }, 0),
            toggle ("vaivenTide", "TIDE", false),
            choice ("vaivenTideRate", "TIDE RATE", { "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS", "32 BARS", "64 BARS" }, 4),
            choice ("vaivenTideShape", "TIDE SHAPE", { "SINE", "RAMP", "STEP", "HOLD" }, 0),
            choice ("vaivenCrossing", "CROSSING", { "CUT", "1/16", "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS" }, 4),
            toggle ("vaivenPad", "PAD", false),
            real ("vaivenPadX", "PAD X", 0, 1, 0),
            real ("vaivenPadY", "PAD Y", 0, 1, 0),
        };
    }

    std::vector<ParamSpec> buildTable()
    {
        // Sized up front because the rows are written by index, not appended.
        std::vector<ParamSpec> table ((size_t) numParams);
        const auto slots = padSlots();
        jassert ((int) slots.size() == slotsPerPad);

        for (int p = 0; p < numPads; ++p)
        {
            const auto idPrefix = "p" + juce::String (p + 1);
            const auto namePrefix = juce::String (p + 1) + " ";

            for (int k = 0; k < slotsPerPad; ++k)
            {
                // A copy, since the same slot row serves every pad. Pad index 0 turns "On" into
                // "p1On" and "PAD" into "1 PAD".
                auto row = slots[(size_t) k];
                row.id = idPrefix + row.id;
                row.name = namePrefix + row.name;
                table[(size_t) padParam (p, k)] = std::move (row);
            }
        }

        auto rest = globals();
        // With 26 globals out of 290 parameters, firstGlobal has to be 264, which is 33 slots for
        // each of eight pads. The assertion checks this in debug builds only, so a row added here
        // needs numParams raised with it.
        jassert ((int) rest.size() == numParams - firstGlobal);
        for (size_t i = 0; i < rest.size(); ++i)
            table[(size_t) firstGlobal + i] = std::move (rest[i]);

        return table;
    }
} // namespace

const ParamSpec& getParamSpec (int index)
{
    // The static is initialised once even if several threads arrive together, and the table never
    // changes after that, so returned references stay valid. An index outside the table is clamped
    // and gives the first or last parameter.
    static const std::vector<ParamSpec> table = buildTable();
    return table[(size_t) juce::jlimit (0, numParams - 1, index)];
}

// The exponent that puts centre at the middle of a control: proportion raised to it is 0.5. For A
// SIZE, 0.25 to 4 around 1, the proportion is 0.75 / 3.75 = 0.2 and the skew about 0.43. For
// OUTPUT, -24 to 6 around 0, it is 0.8 and about 3.1.
double skewOf (const ParamSpec& spec)
{
    // A centre on or outside an end means a straight scale. This also keeps the proportion
    // strictly between 0 and 1, where its logarithm is finite and not zero.
    if (! (spec.centre > spec.min && spec.centre < spec.max))
        return 1.0;
    const double proportion = ((double) spec.centre - spec.min) / ((double) spec.max - spec.min);
    return -std::log (2.0) / std::log (proportion);
}

// The section a parameter belongs to, or empty text for a negative index and for whatever follows
// echoLevel. Unlike getParamSpec, it doesn't clamp.
juce::String partOf (int index)
{
    if (index < 0)
        return {};

    if (index < firstGlobal)
    {
        // The remainder drops the pad: index 40 is slot 7 of the second pad, HARDNESS, so
        // "STRIKER".
        const int k = index % slotsPerPad;
        // Each test relies on the ones above having returned, so their order matters. The
        // striker's last slots, from strOn on, and body B's sit apart from the rest of their
        // sections and are caught by the second halves of these tests; otherwise they would fall
        // through to "DAMPER".
        if (k <= slot::echo)                                   return "PAD";
        if (k <= slot::grit || k >= slot::strOn)               return "STRIKER";
        if (k <= slot::aModes || (k >= slot::bSize && k <= slot::bLevel)) return "BODY";
        if (k <= slot::wireBack)                               return "WIRE";
        return "DAMPER";
    }

    // These bounds follow the order of the rows in globals(): a row inserted before swing or
    // echoLevel joins that section.
    if (index <= global::swing)      return "PLAY";
    if (index <= global::echoLevel)  return "CASE";
    return {};
}

} // namespace vesk::tolvane
