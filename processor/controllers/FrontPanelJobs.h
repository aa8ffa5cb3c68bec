#pragma once

#include <array>

namespace vesk::tolvane
{

// A control of the front panel that a controller map may name with "job" instead of a
// parameter id or an action number.
struct FrontPanelJob
{
    const char* name; // upper case, as a map names it
    int target;       // MIDI target: 0..289 parameter, 290..293 pad axis, 100000 + k action k
};

constexpr int firstActionTarget = 100000;
constexpr int numFrontPanelJobs = 48;

// In the order the product description lists them; a map takes the first that matches.
const std::array<FrontPanelJob, numFrontPanelJobs>& frontPanelJobs();

} // namespace vesk::tolvane
