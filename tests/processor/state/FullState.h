#pragma once

// A saved state with something in every corner: a preset's parameters and parts, two
// of the user's parts (one named like a factory part), pattern cells with positions,
// chances and pitches, a row length, names with markup in them, shores, MIDI links and
// MIDI settings. For the saved-state tests and the fuzz seeds.
#include "tests/processor/vaiven/ShoreRig.h"
#include "core/factory/FactoryParts.h"

namespace vesk::test
{

inline tolvane::NamedPart minePart()
{
    tolvane::NamedPart mine { "TIN ROOF", "MINE", tolvane::makeIdeal (tolvane::idealPlate, 311.0f) };
    mine.part.nSamples = 96;
    return mine;
}

// A processor with something in every corner of the state.
inline void fillEverything (VeskTolvaneProcessor& processor)
{
    processor.loadFactoryPreset (3);
    processor.setPart (2, 0, minePart());
    auto sameName = minePart();
    sameName.name = "CARDBOARD BOX"; // a user's part named like a factory one
    processor.setPart (5, 1, sameName);
    processor.setStep (1, 3, 0.72f);
    processor.setStepPosition (1, 3, 0.3f);
    processor.setStepLane (1, 3, 0.5f, VeskTolvaneProcessor::laneChance);
    processor.setStepLane (6, 0, -5.0f, VeskTolvaneProcessor::lanePitch);
    processor.setRowLength (4, 7);
    processor.held.selectedPad = 6;
    processor.held.kitName = "MY KIT";
    processor.held.sequenceName = "MY <SEQ> & \"MORE\"";
    setReal (processor, tolvane::padParam (3, tolvane::slot::tune), -7.25f);
    setReal (processor, tolvane::padParam (3, tolvane::slot::strTime), 1234.5f);
    setReal (processor, tolvane::global::vaivenOn, 1.0f);
    setReal (processor, tolvane::global::tempo, 133.0f);

    ShoreSet shores;
    shores[1] = shoreOf ("DUSK", { { tolvane::padParam (0, tolvane::slot::level), 0.15f }, { tolvane::padParam (1, tolvane::slot::strTime), 4000.0f },
                                    { tolvane::global::spaceSize, 0.00001f } });
    shores[6] = shoreOf ("DAWN", { { tolvane::padParam (7, tolvane::slot::striker), 4 } });
    processor.changeShores (shores, "VAIVEN  STORE");

    setLinks (processor, { ccLink (2, 7, tolvane::padParam (0, tolvane::slot::level), 0.1f, 0.9f, true, true), noteLink (10, 40, tolvane::target::tide) });
    processor.listenChannel = 5;
    processor.programChange = false;
    processor.thru = true;
    processor.outChannel = 12;
}

} // namespace vesk::test
