#pragma once

#include <juce_core/juce_core.h>

// The texts the polling timer puts on the keys and labels of the face.
namespace vesk::tolvane
{

// The REC IN key: "WAIT" while armed (1), the seconds recorded with one decimal and " S"
// while recording (2), "REC IN" otherwise.
juce::String recInText (int takeState, int framesWritten, double takeRate);

// The A MODES knob's label: the part's own mode count (at least 1) on both sides of the
// stroke when the knob asks for more modes than the part has, else plain "MODES".
juce::String modesLabel (int partModes, float modesValue);

// The preset key's tooltip once it names what is loaded: the preset, then the kit and the
// sequence applied over it, when there are any.
juce::String presetTooltip (const juce::String& presetName, const juce::String& kitName,
                            const juce::String& sequenceName);

} // namespace vesk::tolvane
