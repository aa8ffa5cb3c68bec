#pragma once

#include "processor/vaiven/Ferry.h"

namespace vesk::vaiven
{

// One full tide cycle for each TIDE RATE choice, in quarter-note beats (a bar is 4).
double tideBeats (int rateIndex); // clamped to the table
// The glide from one shore to the next for each CROSSING choice, in beats; 0 is CUT.
double crossingBeats (int crossingIndex); // clamped to the table

// The beats a block of numSamples spans. A tempo of 0 or none counts as 120 and any
// tempo is held to 20..999, so a host's odd tempo never stalls or races a glide.
double blockBeats (int numSamples, double sampleRate, double tempo) noexcept;

// Where the tide puts the position on a route of m shores at phase f (0..1) for each
// TIDE SHAPE; shapes other than RAMP, STEP and HOLD act as SINE.
float tideRoutePosition (int shape, double f, int m) noexcept;

struct Point
{
    float x = 0.0f, y = 0.0f;
};

// Where the tide puts the puck at phase f around centre (each coordinate 0.3..0.7),
// clamped to the pad.
Point tidePuck (int shape, double f, Point centre) noexcept;

// The pad's corner weights (A, B, C, D) at the puck.
void cornerWeights (Point puck, float weights[4]) noexcept;

// Keeps each engine on its corner for as long as that corner stays among the two
// heaviest, so stepped values change on one engine at a time.
void updateCornerPair (int pair[2], const float weights[4]) noexcept;

// Where this block stands on the beat clock.
struct BlockClock
{
    double beatPosition = 0.0; // the host's, or the standalone clock's at the block start
    double blockBeats = 0.0;   // the beats this block spans
    bool tideRunsFree = false; // a stopped host: the tide counts on at the host tempo
};

// One block of the crossing, once the shores have been taken from the ferry: moves the
// tide, then the position on the route or the puck on the pad, fills normA and normB
// (one normalised value per parameter each) for engines A and B, and returns engine B's share of the
// output at the block's end. values are the knobs in real units, knobsNorm normalised.
float cross (Ferry& ferry, const float* values, const float* knobsNorm, const BlockClock& clock,
             float* normA, float* normB) noexcept;

} // namespace vesk::vaiven
