#pragma once

#include "midi/map/MidiMap.h"

#include <vector>

namespace vesk::tolvane
{

// The 48 controls of the front panel that a controller map may name with "job" rather
// than a parameter id or an action number, in the order the product description lists
// them (a map takes the first that matches). Names are upper case and plain ASCII.
std::vector<MidiMap::Job> frontPanelJobs();

} // namespace vesk::tolvane
