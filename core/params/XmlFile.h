#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// The deepest nesting of elements the safe readers let through. The product's documents
// are a few levels deep; the framework's parser recurses once per level, and a few
// thousand levels overflow a worker thread's stack.
inline constexpr int maxXmlDepth = 64;

// Parses XML text that came from outside (a file, a saved state). Refused with nullptr,
// before the framework's parser sees anything: text longer than maxBytes in UTF-8, a
// DOCTYPE (entities could expand without bound), any processing instruction but one
// leading XML declaration (the framework's parser loops forever on one followed by text),
// elements nested deeper than maxXmlDepth, a reference that is not finished where it
// stands (its parser reads past the end of the text on "&#x" there), markup it would
// only get through by its error recovery, and an element that gives one attribute twice
// (the parser keeps both). What is let through is well-formed XML, read by the framework
// exactly as written.
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text, size_t maxBytes);

// The same for bytes in memory, such as a saved state: decoded as the framework decodes
// a file (UTF-8, or UTF-16 after its byte-order mark, else Windows-1252), then screened.
std::unique_ptr<juce::XmlElement> parseXmlData (const void* data, size_t numBytes, size_t maxBytes);

// The same for an XML file; anything but a regular file, and files larger than maxBytes,
// are not read at all.
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file,
                                                juce::int64 maxBytes = 4 * 1024 * 1024);

// Whether parseXmlText would hand the text to the framework's parser (no size cap).
bool isSafeXmlText (const char* utf8, size_t numBytes) noexcept;

// Writes an element as a document in the framework's default format (XML declaration,
// "\r\n" line ends, lines wrapped at 60 characters), through a hidden file beside it,
// so a failed write leaves the old file whole; makes the folder when missing.
bool writeXmlFile (const juce::XmlElement& element, const juce::File& file);

} // namespace vesk::tolvane
