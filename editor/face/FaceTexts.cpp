/*
 * Builds the face's short texts from plain values, showing pad index 0 as PAD 1.
 */
#include "editor/face/FaceTexts.h"

#include <cmath>

namespace vesk::tolvane
{

juce::String braskHeading (int selectedPad)
{
    return "01  THE BRASK  |  PAD " + juce::String (selectedPad + 1);
}

juce::String padMarker (int selectedPad)
{
    return "PAD " + juce::String (selectedPad + 1);
}

juce::String kitLine (float playMode, int selectedPad, int activeVoices, float cpuLoad)
{
    // The cast cuts towards zero, so 1.9 still counts as 1; the load is rounded, 0.126 giving 13%.
    const juce::String start = (int) playMode == 1 ? "KEYS PLAY PAD " : "36 .. 43 PADS, REST PAD ";
    return start + juce::String (selectedPad + 1) + "   " + juce::String (activeVoices) + " SOUNDING   CPU "
           + juce::String (std::lround (cpuLoad * 100.0f)) + "%";
}

} // namespace vesk::tolvane
