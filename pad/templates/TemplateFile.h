#pragma once

#include "pad/templates/Template.h"

#include <vector>

namespace vesk::pad
{

// "Pad Templates.xml": a PADTEMPLATES root holding one TEMPLATE element per template.

// The largest file read: a list of 100,000 templates (some 20 MB) still reads back.
inline constexpr juce::int64 largestTemplateFile = 64 * 1024 * 1024;

// Every child element of the root, whatever its tag, in document order. A missing,
// unreadable or malformed file gives an empty list and is left alone.
std::vector<Template> readTemplateFile (const juce::File& file);

// Replaces the file with the list (an empty list writes an empty root), creating its
// folder when missing. A file there that cannot be parsed is first renamed aside as
// "<name> (unreadable).xml" (numbered when taken), so a damaged file is never lost.
// Returns whether the new file is in place; on failure the old one is untouched.
bool writeTemplateFile (const std::vector<Template>& templates, const juce::File& file);

} // namespace vesk::pad
