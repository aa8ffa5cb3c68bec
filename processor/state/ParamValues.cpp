/*
 * Looks parameters up by id and makes numbers read from outside fit their range.
 */
#include "processor/state/ParamValues.h"
#include "core/params/ParamSpec.h"

#include <cmath>
#include <map>

namespace vesk::tolvane
{

int paramIndexOf (const juce::String& id)
{
    // Built once, on the first call, then only read.
    static const std::map<juce::String, int> indices = []
    {
        std::map<juce::String, int> byId;
        for (int i = 0; i < numParams; ++i)
            byId.emplace (getParamSpec (i).id, i);
        return byId;
    }();
    const auto found = indices.find (id);
    return found == indices.end() ? -1 : found->second;
}

float clampedOrDefault (int index, double value)
{
    const auto& spec = getParamSpec (index);
    // Infinity takes the default, not the nearer limit; 1e300 is finite and becomes max before the
    // cast.
    return std::isfinite (value) ? (float) juce::jlimit ((double) spec.min, (double) spec.max, value) : spec.def;
}

} // namespace vesk::tolvane
