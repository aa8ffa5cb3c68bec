/*
 * Writes a shore's values as one line of id=value tokens and reads such a line back over the
 * defaults, so a text that names few parameters still fills the whole array.
 */
#include "processor/state/ShoreText.h"
#include "processor/state/ParamValues.h"
#include "core/params/NumberText.h"
#include "core/params/ParamSpec.h"

namespace vesk::tolvane
{

juce::String toShoreText (const float* values)
{
    juce::StringArray tokens;
    for (int i = 0; i < global::tempo; ++i)
        tokens.add (getParamSpec (i).id + "=" + generalText (values[i]));
    return tokens.joinIntoString (" ");
}

void fromShoreText (const juce::String& text, float* values)
{
    for (int i = 0; i < numParams; ++i)
        values[i] = getParamSpec (i).def;

    // Tokens apply in order, so a repeated id keeps its last value.
    for (const auto& token : juce::StringArray::fromTokens (text, " ", {}))
    {
        const int index = paramIndexOf (token.upToFirstOccurrenceOf ("=", false, false));
        if (index >= 0)
            values[index] = clampedOrDefault (index, readLeadingNumber (token.fromFirstOccurrenceOf ("=", false, false)));
    }
}

} // namespace vesk::tolvane
