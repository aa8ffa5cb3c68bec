#pragma once

namespace vesk::tolvane
{

// What the processor hands an engine every block: whose clock drives the pattern,
// and where that clock stands.
struct Transport
{
    bool hostDriven = false;  // a host's transport drives the clock (false in the standalone)
    bool playing = false;     // the host plays
    double bpm = 120.0;       // the host's tempo; 120 when it gives none
    double ppqPosition = 0.0; // the host's position in quarter notes
    int beatsPerBar = 4;
};

} // namespace vesk::tolvane
