#pragma once

#include "core/params/Part.h"

namespace vesk::tolvane::ui::gauges
{

// The two small gauges on each part line of the drawer: BRIGHT, where the part's modes
// sit in frequency (32 Hz to 16 kHz), and LONG, how long they ring (30 ms to 10 s). Each
// is an amplitude-weighted mean over the part's modes, shown as a mark 0 to span px
// along its track.
inline constexpr int span = 34;

// The weighted mean pitch in octaves above 1 Hz, and the weighted mean decay in seconds.
// Modes whose frequency (f0 x ratio) is not above 0 or not finite are left out of both;
// a mean with no weight, or one that is not finite, is 0.
double meanOctave (const Part& part) noexcept;
double meanDecay (const Part& part) noexcept;

// Where the marks sit along their tracks, 0 to span.
int brightOffset (const Part& part) noexcept;
int longOffset (const Part& part) noexcept;

} // namespace vesk::tolvane::ui::gauges
