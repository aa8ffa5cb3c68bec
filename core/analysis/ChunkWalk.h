#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// Whether every chunk of a RIFF or RF64 (WAV) or FORM (AIFF, AIFC) file lies within
// the file, walked as the framework's readers walk them. Those readers allocate what a
// metadata chunk's header claims before they read it, so a few damaged bytes can ask
// for gigabytes. The sound itself ("data", "SSND") may run past the end: the readers
// stream it and size nothing by it, and a recording cut short is still a recording.
// Anything that is not such a file passes: it is not this walk's to judge.
bool chunksFitTheFile (juce::InputStream& in);

} // namespace vesk::tolvane
