#include "processor/controllers/FrontPanelJobs.h"
#include "core/params/ParamSpec.h"

namespace vesk::tolvane
{

std::vector<MidiMap::Job> frontPanelJobs()
{
    const auto pad1 = [] (int slotIndex) { return padParam (0, slotIndex); };
    const auto strip = [] (int pad) { return padParam (pad - 1, slot::level); };

    // MAIN: pad 1's A size, A decay, A material, A bright, hardness, strike time, grit,
    // tune, A position, wire amount, felt, hand; SPACE SIZE, SPACE LEVEL, ECHO FEEDBACK,
    // OUTPUT. SWITCH: SPACE, ECHO, PATTERN; pad 1's WIRE, DAMPER, BODY A, STRIKER ON;
    // ZEDERA. STRIP n: pad n's level. "VAIVEN" and "ZEDERA" both name ZEDERA POSITION.
    return {
        { "MAIN 1", pad1 (slot::aSize) }, { "MAIN 2", pad1 (slot::aDecay) },
        { "MAIN 3", pad1 (slot::aMaterial) }, { "MAIN 4", pad1 (slot::aBright) },
        { "MAIN 5", pad1 (slot::hard) }, { "MAIN 6", pad1 (slot::strTime) },
        { "MAIN 7", pad1 (slot::grit) }, { "MAIN 8", pad1 (slot::tune) },
        { "MAIN 9", pad1 (slot::aPosition) }, { "MAIN 10", pad1 (slot::wireAmount) },
        { "MAIN 11", pad1 (slot::felt) }, { "MAIN 12", pad1 (slot::hand) },
        { "MAIN 13", global::spaceSize }, { "MAIN 14", global::spaceLevel },
        { "MAIN 15", global::echoFeedback }, { "MAIN 16", global::output },
        { "SWITCH 1", global::spaceOn }, { "SWITCH 2", global::echoOn },
        { "SWITCH 3", global::seqOn }, { "SWITCH 4", pad1 (slot::wireOn) },
        { "SWITCH 5", pad1 (slot::damperOn) }, { "SWITCH 6", pad1 (slot::aOn) },
        { "SWITCH 7", pad1 (slot::strOn) }, { "SWITCH 8", global::vaivenOn },
        { "PAD X", target::padX }, { "PAD Y", target::padY }, { "PAD Z", target::padZ }, { "PAD W", target::padW },
        { "STRIP 1 LEVEL", strip (1) }, { "STRIP 2 LEVEL", strip (2) }, { "STRIP 3 LEVEL", strip (3) },
        { "STRIP 4 LEVEL", strip (4) }, { "STRIP 5 LEVEL", strip (5) }, { "STRIP 6 LEVEL", strip (6) },
        { "STRIP 7 LEVEL", strip (7) }, { "STRIP 8 LEVEL", strip (8) },
        { "LEVEL", global::output },
        { "VAIVEN", global::vaivenPos },
        { "ZEDERA", global::vaivenPos },
        { "RANDOM", target::random },
        { "NEXT PRESET", target::nextPreset },
        { "PREVIOUS PRESET", target::previousPreset },
        { "NEXT PAD", target::nextPad },
        { "PLAY", target::playStop },
        { "TIDE", target::tide },
        { "REC IN", target::recIn },
        { "UNDO", target::undo },
        { "REDO", target::redo },
    };
}

} // namespace vesk::tolvane
