// Pattern edits: each accepted call is one held step with its own label; an ignored
// call makes no step and publishes nothing. Labels show the arguments as given.
#include "processor/VeskTolvaneProcessor.h"
#include "processor/layout/ValueText.h"
#include "processor/pattern/Euclid.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace vesk::tolvane;

namespace
{
    // The edits below index the pattern's arrays directly, so this check has to come first. It
    // compares with Pattern::steps and not with the row's own length, so steps past the end of a
    // shortened row can still be edited.
    bool isCell (int pad, int step) noexcept { return pad >= 0 && pad < Pattern::rows && step >= 0 && step < Pattern::steps; }
    bool isRow (int pad) noexcept { return pad >= 0 && pad < Pattern::rows; }

    juce::String whole (float x) { return juce::String (nearestWhole (x)); }

    // Indices count from 0 and labels from 1: pad 0, step 4 reads "PATTERN  1 STEP 5".
    juce::String stepLabel (int pad, int step)
    {
        return "PATTERN  " + juce::String (pad + 1) + " STEP " + juce::String (step + 1);
    }

    juce::String rowLabel (int pad) { return "PATTERN  " + juce::String (pad + 1); }
} // namespace

void VeskTolvaneProcessor::setStep (int pad, int step, float level)
{
    if (! isCell (pad, step))
        return;
    // A level of 1.4 reads ON and is stored as 1; -0.2 reads OFF and is stored as 0.
    heldStep (stepLabel (pad, step) + (level > 0.0f ? " ON" : " OFF"),
              [=] (Held& h) { h.pattern.level[pad][step] = juce::jlimit (0.0f, 1.0f, level); });
}

void VeskTolvaneProcessor::setStepLane (int pad, int step, float value, StepLane lane)
{
    if (! isCell (pad, step))
        return;

    // Any lane other than chance and pitch falls through to the level. Values are clamped only
    // when stored: a pitch of 2.5 becomes 3 and -2.5 becomes -3, while 14.2 rounds to 14 and is
    // held at 12.
    if (lane == laneChance)
        heldStep (stepLabel (pad, step) + " CHANCE " + whole (value * 100.0f) + "%",
                  [=] (Held& h) { h.pattern.chance[pad][step] = juce::jlimit (0.0f, 1.0f, value); });
    else if (lane == lanePitch) // whole semitones, halves away from zero
        heldStep (stepLabel (pad, step) + " PITCH " + whole (value) + " ST",
                  [=] (Held& h) { h.pattern.pitch[pad][step] = juce::jlimit (-12.0f, 12.0f, std::round (value)); });
    else
        heldStep (stepLabel (pad, step) + " AT " + whole (value * 100.0f) + "%",
                  [=] (Held& h) { h.pattern.level[pad][step] = juce::jlimit (0.0f, 1.0f, value); });
}

void VeskTolvaneProcessor::setStepPosition (int pad, int step, float value)
{
    if (! isCell (pad, step))
        return;
    // Every negative value means free and is stored as exactly -1, so only the upper end needs a
    // limit: -0.3 becomes -1, and 1.2 becomes 1.
    const bool free = value < 0.0f;
    heldStep (stepLabel (pad, step) + (free ? juce::String (" POSITION FREE") : " POSITION " + whole (value * 100.0f) + "%"),
              [=] (Held& h) { h.pattern.position[pad][step] = free ? -1.0f : std::min (value, 1.0f); });
}

void VeskTolvaneProcessor::setRowLength (int pad, int length)
{
    if (! isRow (pad))
        return;
    // A length of 0 is stored as 1, so this edit never leaves a row empty. The steps beyond a
    // shorter length keep their values and are there again when the row is lengthened.
    heldStep (rowLabel (pad) + " LENGTH " + juce::String (length),
              [=] (Held& h) { h.pattern.length[pad] = juce::jlimit (1, Pattern::steps, length); });
}

void VeskTolvaneProcessor::clearRow (int pad)
{
    if (! isRow (pad))
        return;
    heldStep (rowLabel (pad) + " CLEARED", [=] (Held& h) { h.pattern.clearRow (pad); });
}

void VeskTolvaneProcessor::clearPattern (Clear what)
{
    // Chances and pitches are reset over the whole stored row, past its length too, and leave the
    // levels as they are.
    if (what == clearChances)
        heldStep ("PATTERN  CHANCE ALWAYS", [] (Held& h) {
            for (auto& row : h.pattern.chance)
                std::fill (std::begin (row), std::end (row), 1.0f);
        });
    else if (what == clearPitches)
        heldStep ("PATTERN  PITCH 0", [] (Held& h) {
            for (auto& row : h.pattern.pitch)
                std::fill (std::begin (row), std::end (row), 0.0f);
        });
    else
        heldStep ("PATTERN  CLEARED", [] (Held& h) {
            for (int row = 0; row < Pattern::rows; ++row)
                h.pattern.clearRow (row);
        });
}

void VeskTolvaneProcessor::fillEuclid (int pad, int hits, int rotation)
{
    if (! isRow (pad))
        return;
    // The full name is needed, as the member of the same name hides the free function here. The
    // fill uses the length the row holds when the edit runs: 3 hits over 8 steps with no rotation
    // land on steps 0, 3 and 6.
    heldStep (rowLabel (pad) + " EUCLID " + juce::String (hits),
              [=] (Held& h) { vesk::tolvane::fillEuclid (h.pattern, pad, hits, rotation); });
}
