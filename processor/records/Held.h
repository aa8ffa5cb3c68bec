#pragma once

#include "core/params/ParamSpec.h"
#include "core/params/Part.h"
#include "core/params/Pattern.h"

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// Everything of the sound that is not a parameter: its names and numbers, the selected
// pad, the sixteen bodies and the pattern. A plain value, copied whole into every undo
// step, so a step can put back exactly what was there.
struct Held
{
    juce::String presetName { "INIT" };
    int program = 0;         // the program the processor reports to a host
    int factory = -1;        // the factory preset the sound came from; -1 for none
    int selectedPad = 0;     // 0..7: the pad the editor shows and KEYS notes play
    NamedPart parts[numPads][2]; // [pad][0] body A, [pad][1] body B
    Pattern pattern;
    juce::String kitName;
    juce::String sequenceName;
};

// Wherever the sixteen bodies form one list: slot = 2 * pad + body.
constexpr int numBodies = 2 * numPads;

} // namespace vesk::tolvane
