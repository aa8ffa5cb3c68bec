#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>

namespace vesk::tolvane
{

// One row of the parameter table. The row's position is the parameter index that
// the engines, the saved state, MIDI links and every control know it by.
struct ParamSpec
{
    enum Kind : int { realKind = 0, integerKind = 1, switchKind = 2, choiceKind = 3 };

    juce::String id;
    juce::String name;
    juce::String unit;
    int kind = realKind;
    float min = 0.0f;
    float max = 1.0f;
    float def = 0.0f;
    float centre = 0.0f;
    juce::StringArray choices;
};

constexpr int numParams = 290;
constexpr int slotsPerPad = 33;
constexpr int numPads = 8;
constexpr int firstGlobal = numPads * slotsPerPad; // 264

// A pad number brought into 0..numPads - 1, for hooks and menus that may be handed any.
constexpr int clampPad (int pad)
{
    return std::clamp (pad, 0, numPads - 1);
}

// Slots of every pad; the parameter index is pad * slotsPerPad + slot.
namespace slot
{
    enum : int
    {
        on, level, pan, tune, space, echo, striker, hard, strTime, grit,
        aOn, aSize, aDecay, aMaterial, aPosition, aBright, aStretch, aModes,
        wireOn, wire, wireAmount, wireBack, bSize, bDecay, bMaterial, bLevel,
        damperOn, felt, hand, velocity, strOn, bend, glide
    };
}

// Indices of the global parameters.
namespace global
{
    enum : int
    {
        playMode = firstGlobal, seqOn, seqRate, swing,
        spaceOn, spaceType, spaceSize, spaceDecay, spaceLevel,
        echoOn, echoType, echoTime, echoFeedback, echoLevel,
        output, tempo,
        vaivenOn, vaivenPos, vaivenRoute, vaivenTide, vaivenTideRate, vaivenTideShape,
        vaivenCrossing, vaivenPad, vaivenPadX, vaivenPadY
    };
}

constexpr int padParam (int pad, int slotIndex) noexcept { return pad * slotsPerPad + slotIndex; }

// MIDI targets, the numbers a MIDI link, a learn and a control's "midiTarget" name: a
// parameter by its index, then the pad's four axes, which the parameter tree holds after
// the table's rows, then the actions a link can post.
constexpr int numPadAxes = 4;
constexpr int numTargets = numParams + numPadAxes; // every parameter of the tree

namespace target
{
    enum : int { padX = numParams, padY, padZ, padW };

    enum : int
    {
        random = 100000, nextPreset, previousPreset, nextPad, playStop, tide, recIn, undo, redo
    };
    constexpr int firstAction = random;
    constexpr int numActions = redo - firstAction + 1;
}

// The row for index, clamped to the table. Built once on first use, read-only after.
const ParamSpec& getParamSpec (int index);

// The skew of the control's travel: centre sits at mid-travel when it lies strictly
// inside the range, otherwise the travel is linear (1).
double skewOf (const ParamSpec& spec);

// The module word that groups a parameter ("PAD", "STRIKER", "BODY", "WIRE",
// "DAMPER", "PLAY", "CASE"), or the empty text for ungrouped and out-of-range indices.
juce::String partOf (int index);

} // namespace vesk::tolvane
