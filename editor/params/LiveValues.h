#pragma once

#include "processor/VeskTolvaneProcessor.h"

namespace vesk::tolvane
{

// Every parameter as it stands, in real units, read from the parameter objects (not
// the audio block's snapshot).
VeskTolvaneProcessor::Values liveValues (const VeskTolvaneProcessor& processor);

// The parameter's own text for a value in real units, as the host shows it (at most 24
// characters), trimmed.
juce::String valueText (const VeskTolvaneProcessor& processor, int index, float value);

} // namespace vesk::tolvane
