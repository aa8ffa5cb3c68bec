/*
 * Describes the plates' controls as one compile-time table, so that building, labelling and
 * binding them can all work from the same rows. Each row goes through detail::row, while perPad or
 * globalParam fills the parameter and the slot together, which keeps the two consistent. A reader
 * looks at padSlot first: it tells whether param is a fixed global index or has to be worked out
 * again for the selected pad. The table holds only numbers, flags and pointers to constant text,
 * so it needs no set-up at run time and no order of initialisation.
 */
#pragma once

#include "core/params/ParamSpec.h"
#include "editor/controls/Modules.h"

#include <juce_core/juce_core.h>

#include <array>

namespace vesk::tolvane
{

// Appended to the tooltip of every module's ON switch: switching a module off keeps its
// settings, which players otherwise fear to lose.
inline const juce::String offKeeps { " (OFF keeps every setting)" };

// One control of the face's plates: the module it belongs to, its kind, the parameter it
// drives (a pad's slot, re-bound to the selected pad, or a global index), its label and
// its tooltip (an ON switch's without offKeeps).
struct ControlRow
{
    // The kind also settles how the label is used. Every choice row leaves its label empty and
    // names itself at the start of its tooltip, while knobs and toggles carry a label. A toggle
    // that switches a whole numbered module says "ON"; those for SPACE, ECHO and PATTERN carry
    // their own names.
    enum class Kind
    {
        knob,
        toggle,
        choice
    };

    // One of the constants in modules, not owned by the row. Rows of the same module stand next to
    // each other in the table, so a change of module marks the start of the next group.
    const char* module;
    Kind kind;
    // Slot and index can be the same number here only because pad 1's parameters come first, in
    // slot order. For any other pad the index must come from padParam with padSlot; using param as
    // it stands would drive pad 1 whichever pad is selected.
    int param;   // the slot for a per-pad control (its parameter on pad 1), else the index
    // Test for a global with "less than 0", not with "equal to 0", since 0 is a possible slot
    // number.
    int padSlot; // -1 for a global control
    const char* label;
    const char* tooltip;
    // True for BEND, BRIGHT, STRETCH, PAN and TUNE, whose settings run to either side of a neutral
    // middle. Toggles and choices pass false.
    bool bipolar;
};

namespace detail
{
// Bundles the two numbers so that a row names its scope, perPad or globalParam, instead of listing
// two bare integers that could be swapped without the compiler noticing.
struct Where
{
    int param, padSlot;
};
// Slot 5 gives { 5, 5 }: the parameter for pad 1, and the slot from which the parameter of another
// pad is found.
constexpr Where perPad (int slotIndex) { return { slotIndex, slotIndex }; }
// Index 7 gives { 7, -1 }, so the control stays on parameter 7 when the selected pad changes.
constexpr Where globalParam (int index) { return { index, -1 }; }
// As a function this demands every argument. A braced ControlRow with its last values left out
// would still compile, with null text or a false flag in their place.
constexpr ControlRow row (const char* module, ControlRow::Kind kind, Where where, const char* label,
                          const char* tooltip, bool bipolar)
{
    // The values are matched by position, so this order must follow the order of ControlRow's
    // fields. Param and padSlot are both int, and exchanging them would compile: a global would
    // then get parameter -1 and its index as a slot.
    return { module, kind, where.param, where.padSlot, label, tooltip, bipolar };
}
} // namespace detail

// Every control the editor builds for the plates, module after module, in the order they
// are made and placed: the per-pad controls (every slot once) and the globals from PLAY
// to OUTPUT.
inline constexpr auto controlRows = []
{
    using Kind = ControlRow::Kind;
    using detail::globalParam;
    using detail::perPad;
    using detail::row;
    // The array's type and length are deduced from the rows, so adding one needs no count changed,
    // but every entry must be a ControlRow. A new row belongs inside its module's group, at the
    // place where its control should come. It shifts the position of every row after it, so code
    // should find a row by its module and parameter rather than by a fixed number.
    return std::array {
        row (modules::striker, Kind::toggle, perPad (slot::strOn), "ON", "STRIKER: what sets the body moving. OFF: a plain tap, no striker of its own", false),
        row (modules::striker, Kind::choice, perPad (slot::striker), "", "STRIKER: what sets the body moving. HIT a hard knock; MALLET a soft round one; SCRAPE a comb dragged across; BOW friction, it sings while held; BREATH air across it; DROP something dropped, bouncing; TOUCH the recording's own attack", false),
        row (modules::striker, Kind::knob, perPad (slot::hard), "HARD", "HARDNESS: how much top end the strike gives (a soft hand is dark). With BOW: how fast the bow moves", false),
        row (modules::striker, Kind::knob, perPad (slot::strTime), "TIME", "TIME: how long a SCRAPE, BOW, BREATH or DROP lasts when a pad or step strikes it (held keys: while held)", false),
        row (modules::striker, Kind::knob, perPad (slot::grit), "GRIT", "GRIT: a little dirt in the first moments of every strike", false),
        row (modules::striker, Kind::knob, perPad (slot::bend), "BEND", "BEND: the strike starts this many semitones off its pitch and glides home. Right: it starts high and drops, like a tom; left: it starts low and rises", true),
        row (modules::striker, Kind::knob, perPad (slot::glide), "GLIDE", "GLIDE: how long the BEND takes to come home", false),
        row (modules::bodyA, Kind::toggle, perPad (slot::aOn), "ON", "BODY A: the thing that rings. OFF: you hear the striker alone", false),
        row (modules::bodyA, Kind::knob, perPad (slot::aSize), "SIZE", "SIZE: bigger is lower and rings longer. In KEYS the note sets the pitch, SIZE only how long it rings", false),
        row (modules::bodyA, Kind::knob, perPad (slot::aDecay), "DECAY", "DECAY: how long every mode rings, against the part as recorded", false),
        row (modules::bodyA, Kind::knob, perPad (slot::aMaterial), "MATERIAL", "MATERIAL: left, wood and cloth (the high modes die first); right, glass and metal (they ring on); centre: as recorded", false),
        row (modules::bodyA, Kind::knob, perPad (slot::aPosition), "POSITION", "POSITION: where it is struck. Edge: bright, every mode. Centre: round, the odd modes", false),
        row (modules::bodyA, Kind::knob, perPad (slot::aBright), "BRIGHT", "BRIGHT: the high modes louder or quieter", true),
        row (modules::bodyA, Kind::knob, perPad (slot::aStretch), "STRETCH", "STRETCH: pulls the modes towards a plain harmonic series (left) or spreads them apart, stranger (right)", true),
        row (modules::bodyA, Kind::knob, perPad (slot::aModes), "MODES", "MODES: how many of the part's modes ring, up to the part's own count (1 .. 32; the INIT box has 8). Fewer is purer. Ask for more than the part has and the label says how many really ring", false),
        row (modules::wire, Kind::toggle, perPad (slot::wireOn), "ON", "WIRE: a second body, B, touching A", false),
        row (modules::wire, Kind::choice, perPad (slot::wire), "", "WIRE TYPE: LEAN, A rests on B and plays it; SYMPATHY, both are struck and B rings along with A; BUZZ, a loose screw: when A is loud, B rattles", false),
        row (modules::wire, Kind::knob, perPad (slot::wireAmount), "AMOUNT", "AMOUNT: how hard the two touch", false),
        row (modules::wire, Kind::knob, perPad (slot::wireBack), "BACK", "BACK: B rings back into A; turned up it blooms and rings on, then dies away when you stop (it never blows up)", false),
        row (modules::wire, Kind::knob, perPad (slot::bLevel), "B LEVEL", "B LEVEL: how much of B you hear", false),
        row (modules::wire, Kind::knob, perPad (slot::bSize), "B SIZE", "B SIZE: B bigger (lower) or smaller (higher)", false),
        row (modules::wire, Kind::knob, perPad (slot::bDecay), "B DECAY", "B DECAY: how long B rings", false),
        row (modules::wire, Kind::knob, perPad (slot::bMaterial), "B MAT", "B MATERIAL: wood (left) .. glass and metal (right)", false),
        row (modules::damper, Kind::toggle, perPad (slot::damperOn), "ON", "DAMPER: felt on the body and the hand that chokes it", false),
        row (modules::damper, Kind::knob, perPad (slot::felt), "FELT", "FELT: on the body: every mode rings shorter", false),
        row (modules::damper, Kind::knob, perPad (slot::hand), "HAND", "HAND: when a key (or MIDI note) lets go, a hand on the body: 0 lets it ring, 100 % chokes it at once. Steps and clicks never choke", false),
        row (modules::damper, Kind::knob, perPad (slot::velocity), "VELOCITY", "VELOCITY: how much a harder hit is louder and brighter", false),
        row (modules::pad, Kind::toggle, perPad (slot::on), "ON", "PAD: this build plays", false),
        row (modules::pad, Kind::knob, perPad (slot::level), "LEVEL", "LEVEL: the pad's level", false),
        row (modules::pad, Kind::knob, perPad (slot::pan), "PAN", "PAN: left .. right", true),
        row (modules::pad, Kind::knob, perPad (slot::tune), "TUNE", "TUNE: semitones (THE KIT and KEYS)", true),
        row (modules::pad, Kind::knob, perPad (slot::space), "SPACE", "SPACE SEND: how much of this pad goes into SPACE (08)", false),
        row (modules::pad, Kind::knob, perPad (slot::echo), "ECHO", "ECHO SEND: how much of this pad goes into ECHO (08)", false),
        row (modules::caseSpace, Kind::toggle, globalParam (global::spaceOn), "SPACE", "SPACE: the room the brask is in (the suite's six spaces)", false),
        row (modules::caseSpace, Kind::choice, globalParam (global::spaceType), "", "SPACE TYPE: HALL, ROOM, PLATE, SPRING, SHIMMER, CLOUD", false),
        row (modules::caseSpace, Kind::knob, globalParam (global::spaceSize), "SIZE", "SPACE SIZE", false),
        row (modules::caseSpace, Kind::knob, globalParam (global::spaceDecay), "DECAY", "SPACE DECAY", false),
        row (modules::caseSpace, Kind::knob, globalParam (global::spaceLevel), "LEVEL", "SPACE LEVEL: what comes back from it", false),
        row (modules::caseEcho, Kind::toggle, globalParam (global::echoOn), "ECHO", "ECHO: the suite's echo, on the beat", false),
        row (modules::caseEcho, Kind::choice, globalParam (global::echoType), "", "ECHO TYPE: TAPE, DIGITAL, BUCKET, REVERSE", false),
        row (modules::caseEcho, Kind::choice, globalParam (global::echoTime), "", "ECHO TIME: on the beat (dotted, triplets)", false),
        row (modules::caseEcho, Kind::knob, globalParam (global::echoFeedback), "FEEDBACK", "ECHO FEEDBACK: how many repeats", false),
        row (modules::caseEcho, Kind::knob, globalParam (global::echoLevel), "LEVEL", "ECHO LEVEL", false),
        row (modules::play, Kind::choice, globalParam (global::playMode), "", "PLAY: KIT, the eight pads on notes 36 .. 43 and THE PATTERN (any other note plays the selected pad at its pitch); KEYS, every note plays the selected pad's build (eight voices)", false),
        row (modules::play, Kind::toggle, globalParam (global::seqOn), "PATTERN", "PATTERN: THE PATTERN plays with the DAW's transport (the standalone: PLAY)", false),
        row (modules::play, Kind::choice, globalParam (global::seqRate), "", "RATE: how long a step is", false),
        row (modules::play, Kind::knob, globalParam (global::swing), "SWING", "SWING: every second step a little late", false),
        row (modules::play, Kind::knob, globalParam (global::output), "OUTPUT", "OUTPUT: BRASK's level", false),
    };
}();

} // namespace vesk::tolvane
