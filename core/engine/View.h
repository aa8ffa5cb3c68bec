#pragma once

namespace vesk::tolvane
{

// The meter snapshot an engine writes at the end of a block and the editor copies.
struct View
{
    float padLevel[8] {};
    float modeLevelA[32] {};
    float modeLevelB[32] {};
    float modeFreqA[32] {};
    float modeFreqB[32] {};
    int step = -1; // -1 while the clock is stopped
    int activeVoices = 0;
    float cpuLoad = 0.0f;
    float strike = 0.0f;
};

} // namespace vesk::tolvane
