#pragma once

#include "core/params/ParamSpec.h"

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// The knob's travel of a real parameter (its skew around the centre, as the layout
// gives the control): a value in real units to 0..1 and back.
double toSkewed (const ParamSpec& spec, double value) noexcept;
double fromSkewed (const ParamSpec& spec, double skewed) noexcept;

// Whether RANDOM may roll parameter index, whatever the groups: the pads' sound
// (not their switches, levels, sends, mode counts or velocity) and the CASE's types,
// sizes, decays, times and feedback.
bool rollable (int index) noexcept;

// The roll's name: "RANDOM  " the groups "  (SUBTLE)" below 0.25, "(MILD)" below 0.5,
// "(BOLD)" below 0.8, else "(WILD)".
juce::String rollLabel (const juce::StringArray& groups, float amount);

} // namespace vesk::tolvane
