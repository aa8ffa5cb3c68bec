/*
 * Each text is built from the arguments alone, so a caller can compare the result with what a key
 * already shows before repainting.
 */
#include "editor/polling/KeyTexts.h"

#include <algorithm>

namespace vesk::tolvane
{

juce::String recInText (int takeState, int framesWritten, double takeRate)
{
    if (takeState == 1)
        return "WAIT";
    if (takeState == 2)
        return juce::String ((double) framesWritten / takeRate, 1) + " S";
    return "REC IN";
}

juce::String modesLabel (int partModes, float modesValue)
{
    // With 3 modes and the knob at 8.0 the label is "MODES 3/3"; at 3.9 the cast drops the
    // fraction, 3 < 3 fails and it stays "MODES".
    const auto n = std::max (1, partModes);
    if (n < (int) modesValue)
        return "MODES " + juce::String (n) + "/" + juce::String (n);
    return "MODES";
}

juce::String presetTooltip (const juce::String& presetName, const juce::String& kitName,
                            const juce::String& sequenceName)
{
    auto tip = "PRESET  " + presetName;
    if (kitName.isNotEmpty())
        tip << "  + KIT " << kitName;
    if (sequenceName.isNotEmpty())
        tip << "  + SEQ " << sequenceName;
    return tip + ". A preset is the whole brask: every build, its parts and THE PATTERN. One undo step";
}

} // namespace vesk::tolvane
