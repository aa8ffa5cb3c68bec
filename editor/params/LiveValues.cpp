#include "editor/params/LiveValues.h"

namespace vesk::tolvane
{

VeskTolvaneProcessor::Values liveValues (const VeskTolvaneProcessor& processor)
{
    VeskTolvaneProcessor::Values values;
    for (int i = 0; i < numParams; ++i)
    {
        const auto* parameter = processor.params[(size_t) i];
        values[(size_t) i] = parameter->convertFrom0to1 (parameter->getValue());
    }
    return values;
}

juce::String valueText (const VeskTolvaneProcessor& processor, int index, float value)
{
    const auto* parameter = processor.params[(size_t) index];
    return parameter->getText (parameter->convertTo0to1 (value), 24).trim();
}

} // namespace vesk::tolvane
