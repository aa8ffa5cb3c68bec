#pragma once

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
    enum class Kind
    {
        knob,
        toggle,
        choice
    };

    const char* module;
    Kind kind;
    int param;   // the slot for a per-pad control (its parameter on pad 1), else the index
    int padSlot; // -1 for a global control
    const char* label;
    const char* tooltip;
    bool bipolar;
};

namespace detail
{
struct Where
{
    int param, padSlot;
};
constexpr Where pad (int slot) { return { slot, slot }; }
constexpr Where global (int index) { return { index, -1 }; }
constexpr ControlRow row (const char* module, ControlRow::Kind kind, Where where, const char* label,
                          const char* tooltip, bool bipolar)
{
    return { module, kind, where.param, where.padSlot, label, tooltip, bipolar };
}
} // namespace detail

// Every control the editor builds for the plates, module after module, in the order they
// are made and placed: 33 per-pad controls (every slot once) and the globals 264 to 278.
inline constexpr auto controlRows = []
{
    using Kind = ControlRow::Kind;
    using detail::global;
    using detail::pad;
    using detail::row;
    return std::array {
        row ("STRIKER", Kind::toggle, pad (30), "ON", "STRIKER: what sets the body moving. OFF: a plain tap, no striker of its own", false),
        row ("STRIKER", Kind::choice, pad (6), "", "STRIKER: what sets the body moving. HIT a hard knock; MALLET a soft round one; SCRAPE a comb dragged across; BOW friction, it sings while held; BREATH air across it; DROP something dropped, bouncing; TOUCH the recording's own attack", false),
        row ("STRIKER", Kind::knob, pad (7), "HARD", "HARDNESS: how much top end the strike gives (a soft hand is dark). With BOW: how fast the bow moves", false),
        row ("STRIKER", Kind::knob, pad (8), "TIME", "TIME: how long a SCRAPE, BOW, BREATH or DROP lasts when a pad or step strikes it (held keys: while held)", false),
        row ("STRIKER", Kind::knob, pad (9), "GRIT", "GRIT: a little dirt in the first moments of every strike", false),
        row ("STRIKER", Kind::knob, pad (31), "BEND", "BEND: the strike starts this many semitones off its pitch and glides home. Right: it starts high and drops, like a tom; left: it starts low and rises", true),
        row ("STRIKER", Kind::knob, pad (32), "GLIDE", "GLIDE: how long the BEND takes to come home", false),
        row ("BODY A", Kind::toggle, pad (10), "ON", "BODY A: the thing that rings. OFF: you hear the striker alone", false),
        row ("BODY A", Kind::knob, pad (11), "SIZE", "SIZE: bigger is lower and rings longer. In KEYS the note sets the pitch, SIZE only how long it rings", false),
        row ("BODY A", Kind::knob, pad (12), "DECAY", "DECAY: how long every mode rings, against the part as recorded", false),
        row ("BODY A", Kind::knob, pad (13), "MATERIAL", "MATERIAL: left, wood and cloth (the high modes die first); right, glass and metal (they ring on); centre: as recorded", false),
        row ("BODY A", Kind::knob, pad (14), "POSITION", "POSITION: where it is struck. Edge: bright, every mode. Centre: round, the odd modes", false),
        row ("BODY A", Kind::knob, pad (15), "BRIGHT", "BRIGHT: the high modes louder or quieter", true),
        row ("BODY A", Kind::knob, pad (16), "STRETCH", "STRETCH: pulls the modes towards a plain harmonic series (left) or spreads them apart, stranger (right)", true),
        row ("BODY A", Kind::knob, pad (17), "MODES", "MODES: how many of the part's modes ring, up to the part's own count (1 .. 32; the INIT box has 8). Fewer is purer. Ask for more than the part has and the label says how many really ring", false),
        row ("WIRE", Kind::toggle, pad (18), "ON", "WIRE: a second body, B, touching A", false),
        row ("WIRE", Kind::choice, pad (19), "", "WIRE TYPE: LEAN, A rests on B and plays it; SYMPATHY, both are struck and B rings along with A; BUZZ, a loose screw: when A is loud, B rattles", false),
        row ("WIRE", Kind::knob, pad (20), "AMOUNT", "AMOUNT: how hard the two touch", false),
        row ("WIRE", Kind::knob, pad (21), "BACK", "BACK: B rings back into A; turned up it blooms and rings on, then dies away when you stop (it never blows up)", false),
        row ("WIRE", Kind::knob, pad (25), "B LEVEL", "B LEVEL: how much of B you hear", false),
        row ("WIRE", Kind::knob, pad (22), "B SIZE", "B SIZE: B bigger (lower) or smaller (higher)", false),
        row ("WIRE", Kind::knob, pad (23), "B DECAY", "B DECAY: how long B rings", false),
        row ("WIRE", Kind::knob, pad (24), "B MAT", "B MATERIAL: wood (left) .. glass and metal (right)", false),
        row ("DAMPER", Kind::toggle, pad (26), "ON", "DAMPER: felt on the body and the hand that chokes it", false),
        row ("DAMPER", Kind::knob, pad (27), "FELT", "FELT: on the body: every mode rings shorter", false),
        row ("DAMPER", Kind::knob, pad (28), "HAND", "HAND: when a key (or MIDI note) lets go, a hand on the body: 0 lets it ring, 100 % chokes it at once. Steps and clicks never choke", false),
        row ("DAMPER", Kind::knob, pad (29), "VELOCITY", "VELOCITY: how much a harder hit is louder and brighter", false),
        row ("PAD", Kind::toggle, pad (0), "ON", "PAD: this build plays", false),
        row ("PAD", Kind::knob, pad (1), "LEVEL", "LEVEL: the pad's level", false),
        row ("PAD", Kind::knob, pad (2), "PAN", "PAN: left .. right", true),
        row ("PAD", Kind::knob, pad (3), "TUNE", "TUNE: semitones (THE KIT and KEYS)", true),
        row ("PAD", Kind::knob, pad (4), "SPACE", "SPACE SEND: how much of this pad goes into SPACE (08)", false),
        row ("PAD", Kind::knob, pad (5), "ECHO", "ECHO SEND: how much of this pad goes into ECHO (08)", false),
        row ("CASE SPACE", Kind::toggle, global (268), "SPACE", "SPACE: the room the brask is in (the suite's six spaces)", false),
        row ("CASE SPACE", Kind::choice, global (269), "", "SPACE TYPE: HALL, ROOM, PLATE, SPRING, SHIMMER, CLOUD", false),
        row ("CASE SPACE", Kind::knob, global (270), "SIZE", "SPACE SIZE", false),
        row ("CASE SPACE", Kind::knob, global (271), "DECAY", "SPACE DECAY", false),
        row ("CASE SPACE", Kind::knob, global (272), "LEVEL", "SPACE LEVEL: what comes back from it", false),
        row ("CASE ECHO", Kind::toggle, global (273), "ECHO", "ECHO: the suite's echo, on the beat", false),
        row ("CASE ECHO", Kind::choice, global (274), "", "ECHO TYPE: TAPE, DIGITAL, BUCKET, REVERSE", false),
        row ("CASE ECHO", Kind::choice, global (275), "", "ECHO TIME: on the beat (dotted, triplets)", false),
        row ("CASE ECHO", Kind::knob, global (276), "FEEDBACK", "ECHO FEEDBACK: how many repeats", false),
        row ("CASE ECHO", Kind::knob, global (277), "LEVEL", "ECHO LEVEL", false),
        row ("PLAY", Kind::choice, global (264), "", "PLAY: KIT, the eight pads on notes 36 .. 43 and THE PATTERN (any other note plays the selected pad at its pitch); KEYS, every note plays the selected pad's build (eight voices)", false),
        row ("PLAY", Kind::toggle, global (265), "PATTERN", "PATTERN: THE PATTERN plays with the DAW's transport (the standalone: PLAY)", false),
        row ("PLAY", Kind::choice, global (266), "", "RATE: how long a step is", false),
        row ("PLAY", Kind::knob, global (267), "SWING", "SWING: every second step a little late", false),
        row ("PLAY", Kind::knob, global (278), "OUTPUT", "OUTPUT: BRASK's level", false),
    };
}();

} // namespace vesk::tolvane
