#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// Parses an XML file read as text. Files larger than maxBytes and documents that
// declare a DOCTYPE (entities could expand without bound) are refused with nullptr.
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file,
                                                juce::int64 maxBytes = 4 * 1024 * 1024);

// Writes an element as a document in the framework's default format:
// XML declaration, "\r\n" line ends, lines wrapped at 60 characters.
bool writeXmlFile (const juce::XmlElement& element, const juce::File& file);

} // namespace vesk::tolvane
