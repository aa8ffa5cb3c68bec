#include "processor/controllers/FrontPanelJobs.h"

namespace vesk::tolvane
{

std::vector<MidiMap::Job> frontPanelJobs()
{
    constexpr int firstAction = MidiMap::firstAction;

    // MAIN: pad 1's A size, A decay, A material, A bright, hardness, strike time, grit,
    // tune, A position, wire amount, felt, hand; SPACE SIZE, SPACE LEVEL, ECHO FEEDBACK,
    // OUTPUT. SWITCH: SPACE, ECHO, PATTERN; pad 1's WIRE, DAMPER, BODY A, STRIKER ON;
    // ZEDERA. STRIP n: pad n's level. "VAIVEN" and "ZEDERA" both name ZEDERA POSITION.
    return {
        { "MAIN 1", 11 }, { "MAIN 2", 12 }, { "MAIN 3", 13 }, { "MAIN 4", 15 },
        { "MAIN 5", 7 }, { "MAIN 6", 8 }, { "MAIN 7", 9 }, { "MAIN 8", 3 },
        { "MAIN 9", 14 }, { "MAIN 10", 20 }, { "MAIN 11", 27 }, { "MAIN 12", 28 },
        { "MAIN 13", 270 }, { "MAIN 14", 272 }, { "MAIN 15", 276 }, { "MAIN 16", 278 },
        { "SWITCH 1", 268 }, { "SWITCH 2", 273 }, { "SWITCH 3", 265 }, { "SWITCH 4", 18 },
        { "SWITCH 5", 26 }, { "SWITCH 6", 10 }, { "SWITCH 7", 30 }, { "SWITCH 8", 280 },
        { "PAD X", 290 }, { "PAD Y", 291 }, { "PAD Z", 292 }, { "PAD W", 293 },
        { "STRIP 1 LEVEL", 1 }, { "STRIP 2 LEVEL", 34 }, { "STRIP 3 LEVEL", 67 }, { "STRIP 4 LEVEL", 100 },
        { "STRIP 5 LEVEL", 133 }, { "STRIP 6 LEVEL", 166 }, { "STRIP 7 LEVEL", 199 }, { "STRIP 8 LEVEL", 232 },
        { "LEVEL", 278 },
        { "VAIVEN", 281 },
        { "ZEDERA", 281 },
        { "RANDOM", firstAction + 0 },
        { "NEXT PRESET", firstAction + 1 },
        { "PREVIOUS PRESET", firstAction + 2 },
        { "NEXT PAD", firstAction + 3 },
        { "PLAY", firstAction + 4 },
        { "TIDE", firstAction + 5 },
        { "REC IN", firstAction + 6 },
        { "UNDO", firstAction + 7 },
        { "REDO", firstAction + 8 },
    };
}

} // namespace vesk::tolvane
