#pragma once

#include <juce_core/juce_core.h>

namespace vesk
{

// The largest JSON file read.
inline constexpr juce::int64 largestJsonFile = 1024 * 1024;

// Parses a JSON file read as text. Anything but a regular file (a pipe or a device
// would block or never end), a file larger than maxBytes and a document nested
// deeper than maxDepth (the parser recurses once per level) give a void var, as a
// parse failure does. The bytes are decoded as every text file of the program is.
juce::var parseJsonFile (const juce::File& file, juce::int64 maxBytes = largestJsonFile, int maxDepth = 64);

// The same, saying why a file was refused: the parser's own message for a syntax error.
juce::Result readJsonFile (const juce::File& file, juce::var& parsed,
                           juce::int64 maxBytes = largestJsonFile, int maxDepth = 64);

// The same for text in memory.
juce::Result readJsonText (const juce::String& text, juce::var& parsed, int maxDepth = 64);

} // namespace vesk
