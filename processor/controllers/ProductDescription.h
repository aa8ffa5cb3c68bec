#pragma once

#include "midi/map/MidiMap.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vesk::tolvane
{

// The product description tells controller-map authors which parameters this product
// has, of what kind, and which front-panel jobs a map may name. It is JSON, written by
// the framework's writer in its multi-line form with "\r\n" line ends, so the same
// build always writes the same text and an unchanged description is never rewritten.

// "switch" (on/off, or exactly two steps), "steps" (a choice) or "knob" (the rest,
// the integer mode counts and the pad axes among them).
juce::String descriptionKind (const juce::AudioProcessorParameter& parameter);

// From the map's product, its targets in MIDI target order (a null entry is skipped)
// and its front-panel jobs.
juce::String productDescriptionText (const MidiMap& map);

// controllersFolder / "Products" / product + ".json".
juce::File productDescriptionFile (const juce::File& controllersFolder, const juce::String& product);

// Writes text unless the file already holds exactly it. Folders that cannot be made and
// files that cannot be replaced are given up silently: the description is a courtesy,
// never a reason to stop. True when the file was written.
bool writeProductDescription (const juce::File& file, const juce::String& text);

} // namespace vesk::tolvane
