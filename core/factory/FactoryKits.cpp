/*
 * Turns a fixed table of ten drum kits into presets and appends them to the caller's list. A table
 * row holds part names, striker and wire labels and pattern text as plain strings, with numbers
 * beside them. One row at a time is replayed onto a Draft, whose setters turn labels into choice
 * indices and pattern text into step levels. The Draft starts from the parameter defaults, so
 * whatever a row leaves empty keeps its default. Later writes to a slot replace earlier ones,
 * which makes the order of the setter calls part of the result.
 */
#include "core/factory/PresetDraft.h"

#include <optional>

namespace vesk::tolvane
{
namespace
{
    // One pad of a kit: its two bodies, its pattern row, its striker and body, and the
    // few further settings that make it what it is.
    struct KitPad
    {
        // Bodies are held as part names, and setBodies stores them without looking them up, so a
        // name has to match a factory part exactly, case included.
        const char* bodyA;
        // In this table a second part that differs from bodyA comes with a wire entry; the other
        // rows repeat bodyA's name.
        const char* bodyB;
        // One character per step: X gives level 0.95, x gives 0.72, - gives 0.42 and a dot gives
        // 0. The length of the text is also the length of the row, so trailing dots count:
        // "X......" makes a seven-step row and "x.x" a three-step one.
        const char* row;
        // A choice label, turned into an index against the striker parameter's own list, so it has
        // to be one of those choices.
        const char* striker;
        float hardness;
        // Body A's settings are given for every pad. Body B has no such fields: its size and level
        // come from bSize and bLevel entries in further, or stay at their defaults.
        float aSize, aDecay, aMaterial;
        Settings further;
        // A null type means no wire: setWire then returns before writing anything, and wireOn
        // keeps its default. With a type given, the on switch, type, amount and back slots are all
        // written.
        WireSettings wire;
    };

    // The table fills this by position, so adding, removing or moving a field shifts the meaning
    // of the braces below, and two neighbouring floats swapped by mistake would still compile.
    struct Kit
    {
        const char* name;
        SpaceSettings space;
        EchoSettings echo;
        // Optional because 0 would be a value to write, whereas empty means the parameter's
        // default stays. MACHINE ROOM is the one kit that sets it, to 0.1.
        std::optional<float> swing;
        KitPad pads[numPads];
    };

    // Short names that keep a row of further settings on one line. They number a setting within a
    // pad and are not parameter indices; setPad combines them with the pad number through
    // padParam.
    constexpr int level = slot::level, pan = slot::pan, tune = slot::tune, space = slot::space,
                  echo = slot::echo, strTime = slot::strTime, grit = slot::grit, bSize = slot::bSize,
                  bLevel = slot::bLevel, felt = slot::felt, bend = slot::bend, glide = slot::glide;

    // Table order is preset order: these ten take places 1 to 10 in the factory list, right after
    // INIT, and inserting a kit moves those behind it. In these rows strTime is given exactly
    // where the striker is DROP, SCRAPE, BREATH or BOW. As an example, PLATFORM's second pad puts
    // RAIL on body A and GATE on body B, hits with hardness 0.9, sets body A's size to 1.0, decay
    // to 0.25 and material to 0.5, then switches on a BUZZ wire of amount 0.55.
    const Kit factoryKits[] = {
        { "KITCHEN AT NIGHT", { "ROOM", 0.35f, 1.2f, 0.7f }, {}, {}, {
            { "WATER TANK", "WATER TANK", "X.....x...X.....", "MALLET", 0.2f, 1.6f, 0.5f, 0.3f, { { level, 0.9f }, { felt, 0.4f } }, {} },
            { "LID", "SHEET", "....X.......X..-", "HIT", 0.8f, 1.0f, 0.4f, 0.4f, { { grit, 0.6f }, { bSize, 0.6f }, { bLevel, 0.5f } }, { "BUZZ", 0.7f, 0.0f } },
            { "WINE GLASS", "WINE GLASS", "x.x.x.x.x.x.x.x.", "HIT", 0.9f, 0.6f, 0.12f, 0.8f, { { level, 0.5f }, { felt, 0.3f } }, {} },
            { "JAR", "JAR", "..-.....-..-....", "MALLET", 0.6f, 1.0f, 0.6f, 0.7f, { { pan, -0.4f } }, {} },
            { "DRAWER", "DRAWER", ".....x.........x", "HIT", 0.6f, 1.0f, 0.8f, 0.3f, { { pan, 0.4f } }, {} },
            { "BOTTLE", "BOTTLE", "..............X.", "DROP", 0.7f, 0.8f, 0.7f, 0.7f, { { level, 0.5f }, { strTime, 420.0f } }, {} },
            { "TABLE", "TABLE", "...x......x.....", "TOUCH", 0.6f, 1.0f, 0.5f, 0.3f, {}, {} },
            { "GLASS BOWL", "GLASS BOWL", "X...............", "HIT", 0.5f, 1.0f, 1.0f, 0.6f, { { level, 0.55f }, { space, 0.45f } }, {} },
        } },
        { "PLATFORM", { "HALL", 0.6f, 2.6f, 0.6f }, { "TAPE", "1/8.", 0.4f, 0.5f }, {}, {
            { "PLATFORM", "PLATFORM", "X..x......X.....", "MALLET", 0.25f, 1.3f, 0.35f, 0.3f, { { level, 0.95f } }, {} },
            { "RAIL", "GATE", "....X.......X...", "HIT", 0.9f, 1.0f, 0.25f, 0.5f, { { grit, 0.5f }, { bSize, 1.0f }, { bLevel, 0.4f } }, { "BUZZ", 0.55f, 0.0f } },
            { "HIGH IRON", "HIGH IRON", "x-x-x-x-x-x-x-xx", "HIT", 0.95f, 0.45f, 0.1f, 0.6f, { { level, 0.45f }, { felt, 0.5f } }, {} },
            { "CARRIAGE", "CARRIAGE", "......x.......x.", "SCRAPE", 0.4f, 1.0f, 0.6f, 0.4f, { { pan, 0.3f }, { strTime, 180.0f } }, {} },
            { "STRUCK PIPE", "STRUCK PIPE", "..x.....", "HIT", 0.7f, 1.0f, 0.7f, 0.6f, { { tune, -5.0f }, { echo, 0.3f } }, {} },
            { "GEAR", "GEAR", "...........x....", "DROP", 0.8f, 1.0f, 0.4f, 0.5f, { { pan, -0.3f }, { strTime, 260.0f } }, {} },
            { "ENGINE HOUSING", "ENGINE HOUSING", "x...............", "BREATH", 0.2f, 1.0f, 0.3f, 0.3f, { { level, 0.4f }, { strTime, 900.0f } }, {} },
            { "OPEN IRON", "OPEN IRON", "........X.......", "MALLET", 0.4f, 1.0f, 1.5f, 0.6f, { { level, 0.5f }, { space, 0.5f } }, {} },
        } },
        { "RUST", { "ROOM", 0.5f, 1.6f, 0.6f }, {}, {}, {
            { "LOW IRON", "LOW IRON", "X.......X.x.....", "MALLET", 0.2f, 1.8f, 0.3f, 0.2f, { { level, 0.95f }, { felt, 0.5f } }, {} },
            { "SHEET", "LID", "....X.......X...", "HIT", 0.85f, 1.0f, 0.3f, 0.5f, { { grit, 0.8f }, { bSize, 0.8f }, { bLevel, 0.55f } }, { "BUZZ", 0.8f, 0.0f } },
            { "GATE", "GATE", "x.xxx.xxx.xxx.x", "HIT", 1.0f, 0.35f, 0.08f, 0.7f, { { level, 0.4f } }, {} },
            { "DARK IRON", "DARK IRON", "...........x....", "HIT", 0.5f, 1.0f, 0.6f, 0.4f, { { tune, -12.0f } }, {} },
            { "STRUCK PIPE", "STRUCK PIPE", ".x....x..x....x.", "MALLET", 0.6f, 0.7f, 0.5f, 0.6f, { { pan, 0.5f } }, {} },
            { "GATE", "GATE", "......x.", "SCRAPE", 0.6f, 1.0f, 0.4f, 0.5f, { { pan, -0.5f }, { strTime, 120.0f } }, {} },
            { "SHEET", "SHEET", "..............x.", "DROP", 0.7f, 1.2f, 0.5f, 0.5f, { { strTime, 600.0f } }, {} },
            { "OPEN IRON", "OPEN IRON", "X...............", "BOW", 0.5f, 1.0f, 1.0f, 0.6f, { { level, 0.45f }, { space, 0.5f }, { strTime, 1600.0f } }, {} },
        } },
        { "WOODSHED", { "ROOM", 0.3f, 0.9f, 0.6f }, {}, {}, {
            { "CRATE", "CRATE", "X.....X...x.....", "MALLET", 0.3f, 1.5f, 0.6f, 0.2f, { { level, 0.95f } }, {} },
            { "TABLE", "TABLE", "....X.......X..x", "HIT", 0.8f, 0.8f, 0.3f, 0.3f, { { grit, 0.5f } }, {} },
            { "BLOCK", "BLOCK", "x.x.x.xx", "HIT", 0.9f, 0.6f, 0.3f, 0.3f, { { level, 0.5f } }, {} },
            { "DRAWER", "DRAWER", "..x.......x.....", "MALLET", 0.5f, 1.0f, 0.8f, 0.3f, { { pan, -0.4f } }, {} },
            { "BLOCK", "BLOCK", ".....x.x.....x..", "MALLET", 0.6f, 1.2f, 0.6f, 0.3f, { { pan, 0.4f }, { tune, -5.0f } }, {} },
            { "CRATE", "CRATE", "x.......", "SCRAPE", 0.3f, 1.0f, 0.4f, 0.3f, { { level, 0.5f }, { strTime, 90.0f } }, {} },
            { "TABLE", "TABLE", "...............x", "DROP", 0.7f, 1.0f, 0.4f, 0.3f, { { strTime, 380.0f } }, {} },
            { "DRAWER", "DRAWER", "......x.......", "TOUCH", 0.6f, 1.0f, 0.8f, 0.3f, {}, {} },
        } },
        // ECHO is set here although no pad sends to it; kept as the kit was voiced
        { "GLASS HOUSE", { "PLATE", 0.5f, 2.2f, 0.6f }, { "DIGITAL", "1/4", 0.3f, 0.4f }, {}, {
            { "GLASS BOWL", "GLASS BOWL", "X.......X.......", "MALLET", 0.2f, 2.2f, 0.4f, 0.4f, { { level, 0.9f }, { felt, 0.4f } }, {} },
            { "WINDOW", "THIN GLASS", "....X.......X...", "HIT", 0.85f, 1.0f, 0.3f, 0.6f, { { grit, 0.4f }, { bSize, 1.0f }, { bLevel, 0.4f } }, { "BUZZ", 0.6f, 0.0f } },
            { "WINE GLASS", "WINE GLASS", "xx.xx.xx.xx.xx.x", "HIT", 1.0f, 0.5f, 0.1f, 0.8f, { { level, 0.4f } }, {} },
            { "JAR", "JAR", "..x.....x.....", "HIT", 0.6f, 1.0f, 0.8f, 0.7f, { { pan, -0.5f }, { tune, 3.0f } }, {} },
            { "BOTTLE", "BOTTLE", ".....x.......x..", "HIT", 0.6f, 1.0f, 0.8f, 0.7f, { { pan, 0.5f }, { tune, -2.0f } }, {} },
            { "GLASS RIM", "GLASS RIM", "X...............", "BOW", 0.4f, 1.0f, 1.0f, 0.8f, { { level, 0.45f }, { strTime, 1200.0f } }, {} },
            { "THIN GLASS", "THIN GLASS", "............x...", "DROP", 0.8f, 0.8f, 0.5f, 0.7f, { { strTime, 500.0f } }, {} },
            { "WINE GLASS", "WINE GLASS", "......x.........", "MALLET", 0.4f, 1.0f, 1.0f, 0.8f, { { level, 0.45f }, { space, 0.6f } }, {} },
        } },
        { "SKIN AND BONE", { "ROOM", 0.45f, 1.1f, 0.5f }, {}, {}, {
            { "FLOOR TOM", "FLOOR TOM", "X..x....X..x....", "MALLET", 0.3f, 1.6f, 0.6f, 0.4f, { { level, 0.95f } }, {} },
            { "TOM", "SHEET", "....X.......X...", "HIT", 0.85f, 0.7f, 0.4f, 0.5f, { { grit, 0.7f }, { bSize, 1.5f }, { bLevel, 0.5f } }, { "BUZZ", 0.75f, 0.0f } },
            { "BLOCK", "BLOCK", "x.x.x.x.x.x.x.x.", "HIT", 0.9f, 0.5f, 0.2f, 0.4f, { { level, 0.5f } }, {} },
            { "TOM", "TOM", "...........x.x..", "MALLET", 0.5f, 1.0f, 0.7f, 0.5f, { { pan, -0.4f }, { bend, 5.0f }, { glide, 90.0f } }, {} },
            { "TOM", "TOM", "..............xx", "MALLET", 0.5f, 0.8f, 0.6f, 0.5f, { { pan, 0.4f }, { bend, 4.0f }, { glide, 70.0f } }, {} },
            { "SKIN", "SKIN", ".x...x...x...x..", "SCRAPE", 0.4f, 1.0f, 0.5f, 0.5f, { { level, 0.5f }, { strTime, 140.0f } }, {} },
            { "FLOOR TOM", "FLOOR TOM", "......x.", "TOUCH", 0.6f, 1.2f, 0.5f, 0.4f, {}, {} },
            { "SKIN", "SKIN", "..........X.....", "DROP", 0.7f, 1.0f, 0.5f, 0.5f, { { strTime, 450.0f } }, {} },
        } },
        { "MACHINE ROOM", { "ROOM", 0.4f, 1.0f, 0.5f }, { "BUCKET", "1/4T", 0.35f, 0.5f }, 0.1f, {
            { "ENGINE HOUSING", "ENGINE HOUSING", "X...X...X...X...", "MALLET", 0.3f, 1.3f, 0.4f, 0.3f, { { level, 0.95f } }, {} },
            { "GEAR", "SHEET", "....X.......X...", "HIT", 0.9f, 1.0f, 0.3f, 0.5f, { { grit, 0.6f }, { bSize, 1.0f }, { bLevel, 0.5f } }, { "BUZZ", 0.65f, 0.0f } },
            { "GEAR", "GEAR", "xxxxxxxxxxxxxxxx", "HIT", 1.0f, 0.4f, 0.12f, 0.6f, { { level, 0.4f } }, {} },
            { "STRUCK PIPE", "STRUCK PIPE", "..x...x...x..x..", "HIT", 0.7f, 1.0f, 0.4f, 0.5f, { { tune, 7.0f } }, {} },
            { "ENGINE HOUSING", "ENGINE HOUSING", "x.x.x.x.x.x.x", "SCRAPE", 0.5f, 1.0f, 0.3f, 0.4f, { { strTime, 70.0f } }, {} },
            { "RAIL", "RAIL", ".......x........", "DROP", 0.9f, 1.0f, 0.4f, 0.5f, { { strTime, 200.0f } }, {} },
            { "CARRIAGE", "CARRIAGE", "........x.......", "BREATH", 0.3f, 1.0f, 0.4f, 0.4f, { { level, 0.5f }, { strTime, 300.0f } }, {} },
            { "GATE", "GATE", "...x.......", "HIT", 0.6f, 1.0f, 0.6f, 0.5f, { { echo, 0.4f } }, {} },
        } },
        { "RAIN ON TIN", { "HALL", 0.5f, 2.0f, 0.6f }, {}, {}, {
            { "WATER TANK", "WATER TANK", "X.........x.....", "MALLET", 0.2f, 1.4f, 0.5f, 0.4f, { { level, 0.9f } }, {} },
            { "SHEET", "SHEET", "....x.......x...", "DROP", 0.8f, 1.0f, 0.4f, 0.5f, { { strTime, 160.0f } }, {} },
            { "LID", "LID", "x-x--x-x-x--x-x-", "HIT", 0.95f, 0.5f, 0.15f, 0.6f, { { level, 0.45f } }, {} },
            { "SHEET", "SHEET", "-..-.-..-.-", "HIT", 0.9f, 0.6f, 0.3f, 0.6f, { { level, 0.45f }, { pan, -0.6f } }, {} },
            { "LID", "LID", ".-.-..-.-..-.", "HIT", 0.9f, 0.7f, 0.3f, 0.6f, { { level, 0.45f }, { pan, 0.6f } }, {} },
            { "GATE", "GATE", "..x..", "DROP", 0.9f, 0.6f, 0.4f, 0.6f, { { strTime, 120.0f } }, {} },
            { "WATER TANK", "WATER TANK", "X...............", "BREATH", 0.6f, 1.0f, 0.6f, 0.5f, { { level, 0.4f }, { strTime, 1500.0f } }, {} },
            { "HIGH IRON", "HIGH IRON", "........x.......", "MALLET", 0.5f, 1.0f, 1.0f, 0.6f, { { space, 0.5f } }, {} },
        } },
        // ECHO is set here although no pad sends to it; kept as the kit was voiced
        { "ODD METERS", { "ROOM", 0.4f, 1.4f, 0.55f }, { "TAPE", "1/4", 0.3f, 0.35f }, {}, {
            { "FLOOR TOM", "FLOOR TOM", "X......", "MALLET", 0.3f, 1.6f, 0.5f, 0.4f, { { level, 0.95f } }, {} },
            { "LID", "SHEET", "....X", "HIT", 0.85f, 1.0f, 0.3f, 0.5f, { { grit, 0.6f }, { bSize, 1.0f }, { bLevel, 0.5f } }, { "BUZZ", 0.7f, 0.0f } },
            { "WINE GLASS", "WINE GLASS", "x.x", "HIT", 1.0f, 0.5f, 0.1f, 0.8f, { { level, 0.4f } }, {} },
            { "JAR", "JAR", "..x......", "MALLET", 0.6f, 1.0f, 0.7f, 0.6f, {}, {} },
            { "BLOCK", "BLOCK", "x....x.....", "HIT", 0.8f, 1.0f, 0.5f, 0.3f, { { tune, -3.0f } }, {} },
            { "GLASS BOWL", "GLASS BOWL", "X.............", "HIT", 0.6f, 1.0f, 1.0f, 0.6f, { { tune, -7.0f } }, {} },
            { "TAUT WIRE", "TAUT WIRE", "..x.....x....", "HIT", 0.7f, 1.0f, 0.8f, 0.6f, { { tune, -12.0f } }, {} },
            { "BOTTLE", "BOTTLE", "....x.......x", "HIT", 0.7f, 1.0f, 0.7f, 0.7f, { { tune, 5.0f } }, {} },
        } },
        { "FIELD OF IRON", { "HALL", 0.7f, 3.0f, 0.55f }, {}, {}, {
            { "DARK IRON", "DARK IRON", "X.....x...X.....", "MALLET", 0.2f, 2.0f, 0.4f, 0.3f, { { level, 0.95f }, { felt, 0.3f } }, {} },
            { "GATE", "SHEET", "....X.......X...", "TOUCH", 0.8f, 1.0f, 0.4f, 0.5f, { { bSize, 1.0f }, { bLevel, 0.45f } }, { "BUZZ", 0.6f, 0.0f } },
            { "HIGH IRON", "HIGH IRON", "-x-x-x-x-x-x-x-x", "HIT", 1.0f, 0.4f, 0.12f, 0.6f, { { level, 0.4f } }, {} },
            { "OPEN IRON", "OPEN IRON", ".......x........", "HIT", 0.6f, 1.0f, 0.5f, 0.6f, { { tune, -12.0f } }, {} },
            { "STRUCK PIPE", "STRUCK PIPE", "..x..x....x..x..", "HIT", 0.7f, 0.8f, 0.6f, 0.6f, { { pan, -0.5f } }, {} },
            { "STRUCK PIPE", "STRUCK PIPE", "...x.....x...x..", "HIT", 0.7f, 0.6f, 0.6f, 0.6f, { { pan, 0.5f } }, {} },
            { "LID", "LID", "..............x.", "SCRAPE", 0.6f, 1.0f, 0.4f, 0.5f, { { strTime, 220.0f } }, {} },
            { "OPEN IRON", "OPEN IRON", "X...............", "BOW", 0.6f, 0.5f, 1.0f, 0.6f, { { level, 0.4f }, { space, 0.6f }, { strTime, 2400.0f } }, {} },
        } },
    };

    // Writes the settings pad by pad, then the patterns, then the values that belong to the whole
    // kit. Neither the play mode nor slot::on is touched, so both stay at their defaults, unlike
    // in the KEYS presets, which set them.
    Preset makeKit (const Kit& kit)
    {
        Draft d (kit.name, "KITS");

        for (int pad = 0; pad < numPads; ++pad)
        {
            const auto& p = kit.pads[pad];
            d.setBodies (pad, p.bodyA, p.bodyB);
            d.setPad (pad, slot::striker, choiceIndex (padParam (pad, slot::striker), p.striker));
            d.setPad (pad, slot::hard, p.hardness);
            d.setPad (pad, slot::aSize, p.aSize);
            d.setPad (pad, slot::aDecay, p.aDecay);
            d.setPad (pad, slot::aMaterial, p.aMaterial);
            // Comes after the fixed fields, so an entry naming one of their slots would override
            // it for this pad.
            d.setPad (pad, p.further);
            // Comes last, so its values win over a wire slot listed in further; fromBuildRow and
            // fromWiredRow use the opposite order.
            d.setWire (pad, p.wire);
        }

        // Patterns are stored apart from the parameter values, so this loop gives the same result
        // before or after the settings. Each call rewrites the pad's whole row, with 0 beyond the
        // end of the text.
        for (int pad = 0; pad < numPads; ++pad)
            d.row (pad, kit.pads[pad].row);

        d.setSpace (kit.space);
        d.setEcho (kit.echo);
        // Read only when a value is present; otherwise the default from the Draft constructor
        // stands.
        if (kit.swing)
            d.values[global::swing] = *kit.swing;
        return d;
    }
} // namespace

// Called by buildPresets once INIT is in the list. It appends without clearing, so what the list
// already holds stays in front.
void kits (std::vector<Preset>& list)
{
    for (const auto& kit : factoryKits)
        list.push_back (makeKit (kit));
}

} // namespace vesk::tolvane
