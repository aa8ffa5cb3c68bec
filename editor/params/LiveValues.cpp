/*
 * Parameter values come through the processor here, and a real value becomes text by way of the
 * parameter's normalised 0 to 1 range.
 */
#include "editor/params/LiveValues.h"

namespace vesk::tolvane
{

VeskTolvaneProcessor::Values liveValues (const VeskTolvaneProcessor& processor)
{
    return processor.currentValues();
}

juce::String valueText (const VeskTolvaneProcessor& processor, int index, float value)
{
    const auto* parameter = processor.params[(size_t) index];
    return parameter->getText (parameter->convertTo0to1 (value), 24).trim();
}

} // namespace vesk::tolvane
