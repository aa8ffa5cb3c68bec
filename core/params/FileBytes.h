#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vesk::tolvane
{

// Why readFileBytes gave no bytes.
enum class FileRefusal
{
    none,
    notAFile,   // missing, a folder, or a pipe or device (which would block or never end)
    cannotOpen,
    tooLarge,
};

// The bytes of a regular file (a link to one counts) of at most maxBytes. No more than
// one byte past the cap is ever read, so a file that grows meanwhile is refused too.
FileRefusal readFileBytes (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);

// Replaces the file with what write puts into the stream: written to a hidden file
// beside it, and moved over it only when every byte went out. A failed write or move
// leaves the old file whole and nothing beside it. The folder must exist.
bool replaceFile (const juce::File& file, const std::function<void (juce::OutputStream&)>& write);

} // namespace vesk::tolvane
