#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// Where an unreadable file is set aside before the program writes its own in its
// place: "<name> (unreadable)<extension>" beside it, or "<name> (unreadable 2)...",
// the first that is free. So "MIDI Map.xml" goes to "MIDI Map (unreadable).xml".
juce::File asideFile (const juce::File& file);

// Whether something other than a folder stands at file: a file, a pipe, a device, a
// link (also one that leads nowhere). A folder is never set aside: nothing is written
// over one, every write to its place fails.
bool isSomethingButAFolder (const juce::File& file);

// Moves what stands at file to asideFile (file) when isSomethingButAFolder. Returns
// where it went, or a default File when nothing was moved.
juce::File moveAside (const juce::File& file);

} // namespace vesk::tolvane
