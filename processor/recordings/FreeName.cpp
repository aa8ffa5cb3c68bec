/*
 * Probes the disk one name at a time, so the answer holds only until something else takes that
 * name.
 */
#include "processor/recordings/FreeName.h"

namespace vesk::tolvane
{

juce::String freeName (const juce::File& folder, const juce::String& stem,
                       const juce::String& extension, const juce::String& lead)
{
    auto candidate = stem;
    // Each try starts again from stem: "KICK", "KICK 2", "KICK 3" when lead is a blank.
    for (int number = 2; folder.getChildFile (candidate + extension).exists(); ++number)
        candidate = stem + lead + juce::String (number);
    return candidate;
}

} // namespace vesk::tolvane
