#pragma once

#include "processor/VeskTolvaneProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The kit view's pattern menus: a pad's, a step's and the CLEAR key's. The builders read
// the state as it stands when the menu opens and need no editor; the editor shows each
// menu and carries out the choice.
namespace vesk::tolvane
{

enum PadMenuId : int
{
    padSwitchItem = 1,
    padClearRowItem = 2,
    firstLengthItem = 100, // + steps, 1..16
    firstEuclidItem = 200, // + hits, 1..the row's length
    firstCopyItem = 300    // + the pad copied onto, 0..7
};

enum StepMenuId : int
{
    stepLoudItem = 1,
    stepNormalItem = 2,
    stepSoftItem = 3,
    stepOffItem = 4,
    stepOwnPositionItem = 10,
    firstPositionItem = 11, // + the place in stepPositions
    chanceItemBase = 100,   // + percent: 110..200
    pitchItemBase = 300     // + semitones: 288..312
};

enum ClearMenuId : int
{
    clearEveryStepItem = 1,
    clearRowItem = 2,
    clearChancesItem = 3,
    clearPitchesItem = 4
};

// The loudness of items 1 to 4, the strike positions of items 11 to 15, the chance
// percentages and pitch semitones offered, in menu order.
inline constexpr std::array<float, 4> stepLevels { 0.95f, 0.72f, 0.42f, 0.0f };
inline constexpr std::array<float, 5> stepPositions { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
inline constexpr std::array<int, 5> chancePercents { 100, 75, 50, 25, 10 };
inline constexpr std::array<int, 8> pitchChoices { 12, 7, 5, 3, 0, -5, -7, -12 };

// Pad index pad (0..7) as held now; padOn is its PAD switch.
juce::PopupMenu buildPadMenu (int pad, const Held& held, bool padOn);
juce::PopupMenu buildStepMenu (int pad, int step, const Pattern& pattern);
// selectedPad is the pad whose row the menu's row item clears.
juce::PopupMenu buildClearMenu (int selectedPad, const Held& held);

} // namespace vesk::tolvane
