#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// The first of stem, stem + lead + "2", stem + lead + "3", ... that names nothing in
// folder once extension is added; returned without the extension. Anything of that
// name counts as taken, a folder too: writing a file over a folder would fail.
juce::String freeName (const juce::File& folder, const juce::String& stem,
                       const juce::String& extension, const juce::String& lead);

} // namespace vesk::tolvane
