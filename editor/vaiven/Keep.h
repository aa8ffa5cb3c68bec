#pragma once

#include "processor/VeskTolvaneProcessor.h"

namespace vesk::tolvane::ui
{

// What KEEP makes the knobs: the sound heard between the shores as values (real units),
// blended as the audio block blends them, in each parameter's normalised range, where
// the last block left the ferry (or the puck, with PAD on). Shore A and every empty
// shore are the knobs; parameters the crossing leaves alone keep their knob's value.
// ZEDERA and TIDE come off and the ferry and the puck rest at A.
VeskTolvaneProcessor::Values keptValues (const VeskTolvaneProcessor& processor);

} // namespace vesk::tolvane::ui
