/*
 * Converts between real values and knob travel, decides which parameter indices a roll may touch,
 * and words the roll's label; no state is kept between calls.
 */
#include "processor/random/Rolling.h"

#include <cmath>

namespace vesk::tolvane
{

double toSkewed (const ParamSpec& spec, double value) noexcept
{
    // With a range of 0..100 and a skew of 0.5, value 25 gives p = 0.25 and returns 0.5, which
    // fromSkewed turns back into 25.
    const double p = juce::jlimit (0.0, 1.0, (value - spec.min) / ((double) spec.max - spec.min));
    const double skew = skewOf (spec);
    return skew == 1.0 ? p : std::pow (p, skew);
}

double fromSkewed (const ParamSpec& spec, double skewed) noexcept
{
    const double skew = skewOf (spec);
    // The logarithm of 0 is not finite, so 0 and below skip the curve. Unlike toSkewed, nothing is
    // clamped here.
    const double p = skewed > 0.0 && skew != 1.0 ? std::exp (std::log (skewed) / skew) : skewed;
    return spec.min + ((double) spec.max - spec.min) * p;
}

bool rollable (int index) noexcept
{
    if (index >= firstGlobal)
        return (index >= global::spaceType && index <= global::spaceDecay)
            || (index >= global::echoType && index <= global::echoFeedback);

    // The remainder is the same slot on every pad; a slot not listed here can be rolled.
    switch (index % slotsPerPad)
    {
        case slot::on: case slot::level: case slot::space: case slot::echo: case slot::aOn: case slot::aModes:
        case slot::wireOn: case slot::bLevel: case slot::damperOn: case slot::velocity: case slot::strOn:
            return false;
        default:
            return true;
    }
}

juce::String rollLabel (const juce::StringArray& groups, float amount)
{
    const char* word = amount < 0.25f ? "SUBTLE" : amount < 0.5f ? "MILD" : amount < 0.8f ? "BOLD" : "WILD";
    return "RANDOM  " + groups.joinIntoString (" ") + "  (" + word + ")";
}

} // namespace vesk::tolvane
