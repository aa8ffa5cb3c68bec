#pragma once

#include "core/params/ParamSpec.h"

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// The text a continuous parameter shows for value (real units), chosen by its unit:
// "100.0 BPM", "300 ms" / "1.50 s", "1.80 s", "-3.0 dB", "+12.00 st", "1.00x"; unitless
// bipolar values as signed percent without the sign ("+50"), unitless 0..1 values as
// percent ("75%"), anything else with two decimals. Numbers always use a point.
juce::String valueText (const ParamSpec& spec, float value);

// The nearest whole number, halves to the even neighbour, as every number the program
// rounds into a text; NaN and values beyond the int range give 0.
int nearestWhole (float x) noexcept;

} // namespace vesk::tolvane
