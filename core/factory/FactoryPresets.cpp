/*
 * Holds the Draft setters that turn table entries into parameter values, and builds the list of 39
 * factory presets with them. Labels are resolved to choice indices as they are written, numbers
 * are stored as given, and a wire, space or echo with a null type is left at its defaults. The
 * list is made on first request in a fixed order: INIT, the kits, then the BUILDS, WIRED and BOWED
 * tables. Presets from those three tables use KEYS mode with pad 1 alone switched on. The code
 * counts pads from 0, so pad 1 is index 0.
 */
#include "core/factory/FactoryPresets.h"
#include "core/factory/FactoryParts.h"
#include "core/factory/PresetDraft.h"

#include <cstring>

namespace vesk::tolvane
{

// Looks the label up in the choices of that one parameter, so an index is good for that parameter
// alone. An absent label yields -1, which is returned as -1.0f where jassert is compiled out.
float choiceIndex (int paramIndex, const char* label)
{
    const int index = getParamSpec (paramIndex).choices.indexOf (label);
    jassert (index >= 0); // a label the table does not have: a typo in a preset table
    return (float) index;
}

// Gives every parameter a value before any setter runs, since the setters touch just what a table
// mentions. Both bodies of each pad start as the empty part, the first in the factory list.
Draft::Draft (const juce::String& presetName, const juce::String& presetGroup)
{
    name = presetName;
    group = presetGroup;
    for (int i = 0; i < numParams; ++i)
        values[i] = getParamSpec (i).def;

    const auto& emptyBody = getFactoryParts().front().name;
    for (auto& part : partNames)
        part = emptyBody;
}

// Turns text into step levels and the row's length. "..x.." gives length 5 with 0.72 at step 2 and
// 0 elsewhere; null or empty text gives length 1 and no hits; text beyond Pattern::steps is cut
// off.
Draft& Draft::row (int pad, const char* text)
{
    jassert (pad >= 0 && pad < Pattern::rows);
    const int n = text == nullptr ? 0 : (int) std::strlen (text);

    pattern.length[pad] = juce::jlimit (1, Pattern::steps, n);
    // Runs over the full width, not just the text, so a second call leaves nothing of a longer
    // earlier row.
    for (int s = 0; s < Pattern::steps; ++s)
    {
        float level = 0.0f;
        if (s < n)
        {
            switch (text[s])
            {
                case 'X': level = 0.95f; break;
                case 'x': level = 0.72f; break;
                case '-': level = 0.42f; break;
                default:  break;
            }
        }
        pattern.level[pad][s] = level;
    }
    return *this;
}

Draft& Draft::setPad (int pad, int slotIndex, float value)
{
    values[padParam (pad, slotIndex)] = value;
    return *this;
}

Draft& Draft::setPad (int pad, const Settings& settings)
{
    // Entries with a negative slot are passed over. Where a slot appears twice, the later entry
    // wins.
    for (const auto& s : settings)
        if (s.slot >= 0)
            setPad (pad, s.slot, s.value);
    return *this;
}

Draft& Draft::setBodies (int pad, const char* bodyA, const char* bodyB)
{
    // Each pad owns two neighbouring names, with body A at the even index: pad 3 uses 6 and 7.
    partNames[2 * pad] = bodyA;
    partNames[2 * pad + 1] = bodyB;
    return *this;
}

Draft& Draft::setWire (int pad, const WireSettings& wire)
{
    if (wire.type == nullptr)
        return *this;
    setPad (pad, slot::wireOn, 1.0f);
    setPad (pad, slot::wire, choiceIndex (padParam (pad, slot::wire), wire.type));
    setPad (pad, slot::wireAmount, wire.amount);
    return setPad (pad, slot::wireBack, wire.back);
}

Draft& Draft::setSpace (const SpaceSettings& space)
{
    if (space.type == nullptr)
        return *this;
    values[global::spaceType] = choiceIndex (global::spaceType, space.type);
    values[global::spaceSize] = space.size;
    values[global::spaceDecay] = space.decay;
    values[global::spaceLevel] = space.level;
    return *this;
}

Draft& Draft::setEcho (const EchoSettings& echo)
{
    if (echo.type == nullptr)
        return *this;
    values[global::echoType] = choiceIndex (global::echoType, echo.type);
    // The time is a label such as "1/4", not a number, so it needs a lookup in its own list of
    // choices.
    values[global::echoTime] = choiceIndex (global::echoTime, echo.time);
    values[global::echoFeedback] = echo.feedback;
    values[global::echoLevel] = echo.level;
    return *this;
}

// The common base of the BUILDS and BOWED presets. It takes the striker as an index already
// resolved, whereas the tables hold labels. Pad settings not written here stay at their defaults,
// and the caller overwrites what it needs on the returned Draft.
Draft keysBuild (const char* name, const char* part, int striker, float aDecay, float aMaterial, float hardness)
{
    Draft d (name, "BUILDS");
    d.values[global::playMode] = choiceIndex (global::playMode, "KEYS");
    for (int pad = 0; pad < numPads; ++pad)
        d.setPad (pad, slot::on, pad == 0 ? 1.0f : 0.0f);

    d.setBodies (0, part, part); // body B stays silent while the wire is off
    d.setPad (0, slot::striker, (float) striker);
    d.setPad (0, slot::aSize, 1.0f);
    d.setPad (0, slot::aDecay, aDecay);
    d.setPad (0, slot::aMaterial, aMaterial);
    d.setPad (0, slot::hard, hardness);
    d.setPad (0, slot::hand, 0.45f);
    return d;
}

namespace
{
    int strikerIndex (const char* label) { return (int) choiceIndex (padParam (0, slot::striker), label); }

    // A second part on body B, coupled by the wire.
    struct SecondBody
    {
        const char* part = nullptr; // nullptr: body B keeps body A's part and the wire stays off
        WireSettings wire;
    };

    // A KEYS build on pad 1: the arguments of keysBuild, then pad 1's further settings and the CASE.
    struct BuildRow
    {
        const char* name;
        const char* part;
        const char* striker;
        // Mind the order of these three: hardness comes last here but first in WiredRow, and a
        // swapped pair still compiles.
        float aDecay, aMaterial, hardness;
        // Written after the other pad settings, so an entry here can override any of them,
        // including wire and hand.
        Settings further;
        SpaceSettings space;
        EchoSettings echo;
        SecondBody bodyB;
    };

    // A two-body build on pad 1, coupled by the wire.
    struct WiredRow
    {
        const char* name;
        const char* bodyA;
        const char* bodyB;
        const char* striker;
        float hardness;
        float aDecay, aMaterial;
        // Body B's size and level are spelled out here, whereas a BuildRow gives them through
        // further.
        float bSize, bLevel;
        WireSettings wire;
        float hand;
        Settings further;
        SpaceSettings space;
    };

    const BuildRow builds[] = {
        { "STRUCK PIPE", "STRUCK PIPE", "HIT", 0.8f, 0.6f, 0.7f, { { slot::space, 0.3f } }, { "HALL", 0.5f, 2.4f, 0.7f }, {}, {} },
        { "GLASS BOWL", "GLASS BOWL", "MALLET", 1.2f, 0.7f, 0.5f, { { slot::space, 0.35f } }, { "PLATE", 0.5f, 2.6f, 0.7f }, {}, {} },
        { "TAUT WIRE", "TAUT WIRE", "HIT", 1.4f, 0.55f, 0.75f, { { slot::echo, 0.25f } }, {}, { "TAPE", "1/4", 0.35f, 0.6f }, {} },
        { "FELT ON A JAR", "JAR", "MALLET", 0.9f, 0.5f, 0.15f, { { slot::felt, 0.35f }, { slot::space, 0.3f } }, {}, {}, {} },
        { "RAIL BELL", "RAIL", "HIT", 1.6f, 0.7f, 0.8f, { { slot::aPosition, 0.1f }, { slot::space, 0.4f } }, { "HALL", 0.7f, 3.5f, 0.7f }, {}, {} },
        { "THE GATE, TOUCHED", "GATE", "TOUCH", 1.0f, 0.5f, 0.6f, { { slot::space, 0.3f } }, {}, {}, {} },
        { "DROPPED SPOON", "WINE GLASS", "DROP", 0.8f, 0.8f, 0.85f, { { slot::strTime, 500.0f }, { slot::space, 0.3f } }, {}, {}, {} },
        { "WOODEN KEYS", "BLOCK", "MALLET", 1.0f, 0.3f, 0.55f, { { slot::aStretch, -0.6f }, { slot::space, 0.25f } }, { "ROOM", 0.4f, 1.2f, 0.7f }, {}, {} },
        { "STRING", "STRING", "HIT", 1.0f, 0.5f, 0.6f, { { slot::aPosition, 0.15f }, { slot::space, 0.25f } }, {}, {}, {} },
        { "BAR", "BAR", "MALLET", 1.0f, 0.65f, 0.5f, { { slot::space, 0.3f } }, {}, {}, {} },
        { "BELL", "BELL", "HIT", 1.0f, 0.75f, 0.6f, { { slot::space, 0.45f } }, { "HALL", 0.7f, 4.0f, 0.7f }, {}, {} },
        { "TUBE", "TUBE", "BREATH", 1.0f, 0.5f, 0.4f, { { slot::strTime, 1500.0f }, { slot::space, 0.4f } }, {}, {}, {} },
        { "BOTTLE NECK", "BOTTLE", "BREATH", 1.4f, 0.6f, 0.3f, { { slot::aModes, 8.0f }, { slot::space, 0.4f } }, { "CLOUD", 0.6f, 3.0f, 0.7f }, {}, {} },
        { "STRETCHED PLATE", "PLATE", "HIT", 1.2f, 0.6f, 0.7f, { { slot::aStretch, 0.7f }, { slot::space, 0.4f } }, {}, {}, {} },
        { "DARK IRON, LOW", "DARK IRON", "MALLET", 1.2f, 0.35f, 0.3f, { { slot::aBright, -0.6f }, { slot::space, 0.3f } }, {}, {}, {} },
        { "WINDOW", "WINDOW", "HIT", 1.0f, 0.7f, 0.75f, { { slot::echo, 0.3f } }, {}, { "BUCKET", "1/4", 0.4f, 0.5f }, {} },
    };

    const WiredRow wired[] = {
        { "PIPE LEANING ON GLASS", "STRUCK PIPE", "WINE GLASS", "HIT", 0.7f, 0.8f, 0.6f, 1.0f, 0.7f, { "LEAN", 0.6f, 0.0f }, 0.4f, { { slot::space, 0.3f } }, {} },
        { "SYMPATHY", "TAUT WIRE", "STRING", "HIT", 0.7f, 1.2f, 0.6f, 1.0f, 0.6f, { "SYMPATHY", 0.7f, 0.3f }, 0.4f, { { slot::space, 0.3f } }, {} },
        { "LOOSE SCREW", "SKIN", "SHEET", "MALLET", 0.5f, 0.8f, 0.5f, 1.0f, 0.6f, { "BUZZ", 0.75f, 0.0f }, 0.5f, {}, {} },
        { "TWO BELLS, ONE ROPE", "BELL", "RAIL", "HIT", 0.6f, 1.0f, 0.7f, 1.5f, 0.6f, { "SYMPATHY", 0.6f, 0.4f }, 0.35f, { { slot::space, 0.45f } }, { "HALL", 0.7f, 3.5f, 0.7f } },
        { "BOX ON A SPRING", "CRATE", "LOW WIRE", "HIT", 0.6f, 0.8f, 0.3f, 1.0f, 0.7f, { "LEAN", 0.7f, 0.5f }, 0.45f, {}, { "SPRING", 0.5f, 2.0f, 0.7f } },
        { "GLASS IN THE WATER", "GLASS RIM", "WATER TANK", "MALLET", 0.5f, 1.0f, 0.8f, 0.7f, 0.6f, { "SYMPATHY", 0.55f, 0.6f }, 0.4f, { { slot::space, 0.45f } }, {} },
    };

    // The last row is the one with a second body: RAIL on A and HIGH IRON on B, joined by a
    // SYMPATHY wire of amount 0.45, with body B's size and level given in further.
    const BuildRow bowed[] = {
        { "BOWED GLASS", "GLASS BOWL", "BOW", 1.2f, 0.7f, 0.45f, { { slot::space, 0.45f } }, { "HALL", 0.6f, 3.0f, 0.7f }, {}, {} },
        { "BOWED IRON", "OPEN IRON", "BOW", 1.0f, 0.6f, 0.55f, { { slot::space, 0.4f } }, { "CLOUD", 0.6f, 4.0f, 0.7f }, {}, {} },
        { "BOWED WIRE", "LOW WIRE", "BOW", 1.2f, 0.55f, 0.5f, { { slot::echo, 0.25f } }, {}, { "TAPE", "1/4.", 0.45f, 0.6f }, {} },
        { "BREATH ACROSS A BOTTLE", "BOTTLE", "BREATH", 1.4f, 0.6f, 0.35f, { { slot::aModes, 10.0f }, { slot::space, 0.5f } }, {}, {}, {} },
        { "WIND IN THE PIPE", "TUBE", "BREATH", 1.4f, 0.5f, 0.6f, { { slot::grit, 0.5f }, { slot::space, 0.5f } }, { "SHIMMER", 0.6f, 4.0f, 0.5f }, {}, {} },
        { "BOWED RAIL", "RAIL", "BOW", 1.0f, 0.6f, 0.6f, { { slot::bSize, 1.0f }, { slot::bLevel, 0.4f }, { slot::space, 0.45f } }, {}, {},
          { "HIGH IRON", { "SYMPATHY", 0.45f, 0.0f } } },
    };

    // The call to keysBuild has to come first, because it sets the group to BUILDS, hand to 0.45
    // and both bodies to the same part; the lines after it replace these.
    Draft fromBuildRow (const BuildRow& r, const char* groupName, float hand)
    {
        auto d = keysBuild (r.name, r.part, strikerIndex (r.striker), r.aDecay, r.aMaterial, r.hardness);
        d.group = groupName;
        d.setPad (0, slot::hand, hand);
        if (r.bodyB.part != nullptr)
            d.setBodies (0, r.part, r.bodyB.part);
        d.setWire (0, r.bodyB.wire);
        d.setPad (0, r.further);
        d.setSpace (r.space);
        d.setEcho (r.echo);
        return d;
    }

    // Sets KEYS mode and the single active pad itself, without keysBuild. A WiredRow has no echo
    // field, so the echo's type, time, feedback and level stay at their defaults.
    Draft fromWiredRow (const WiredRow& r)
    {
        Draft d (r.name, "WIRED");
        d.values[global::playMode] = choiceIndex (global::playMode, "KEYS");
        for (int pad = 0; pad < numPads; ++pad)
            d.setPad (pad, slot::on, pad == 0 ? 1.0f : 0.0f);

        d.setBodies (0, r.bodyA, r.bodyB);
        d.setPad (0, slot::aSize, 1.0f);
        d.setPad (0, slot::striker, (float) strikerIndex (r.striker));
        d.setPad (0, slot::hard, r.hardness);
        d.setPad (0, slot::aDecay, r.aDecay);
        d.setPad (0, slot::aMaterial, r.aMaterial);
        d.setPad (0, slot::bSize, r.bSize);
        d.setPad (0, slot::bLevel, r.bLevel);
        d.setWire (0, r.wire);
        d.setPad (0, slot::hand, r.hand);
        d.setPad (0, r.further);
        d.setSpace (r.space);
        return d;
    }

    std::vector<Preset> buildPresets()
    {
        std::vector<Preset> list;
        // One INIT, 10 kits, 16 builds, 6 wired and 6 bowed rows; a number that is too low would
        // cost just a reallocation.
        list.reserve (39);

        // INIT keeps the default play mode and puts a pattern on pad 1: 0.95 at steps 0 and 8,
        // 0.72 at steps 4 and 12.
        Draft init ("INIT", "INIT");
        init.setPad (0, slot::striker, (float) strikerIndex ("MALLET"));
        init.row (0, "X...x...X...x...");
        list.push_back (init);

        kits (list);

        for (const auto& r : builds)
            list.push_back (fromBuildRow (r, "BUILDS", 0.45f));
        for (const auto& r : wired)
            list.push_back (fromWiredRow (r));
        for (const auto& r : bowed)
            list.push_back (fromBuildRow (r, "BOWED", 0.6f));

        return list;
    }
} // namespace

const std::vector<Preset>& getFactoryPresets()
{
    // The language makes this initialisation run once even with several threads calling. It also
    // builds the parts list if that does not exist yet, through the Draft constructor.
    static const std::vector<Preset> presets = buildPresets();
    return presets;
}

} // namespace vesk::tolvane
