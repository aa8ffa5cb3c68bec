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

// Bytes read from a file as text, decoded as the framework decodes a file: UTF-8 (a
// leading byte-order mark dropped), UTF-16 after its byte-order mark, else
// Windows-1252. Every reader of the program's text files decodes through this.
juce::String textOfBytes (const void* data, size_t numBytes);

// Replaces the file with what write puts into the stream: written to a hidden file
// beside it, and moved over it only when every byte went out. A failed write or move
// leaves the old file whole and nothing beside it. The folder must exist.
//
// The hidden file's name is short whatever the file's own (a name near the system's
// 255-byte limit still saves), and tells whose it is: a save killed midway leaves one
// behind, and the next save of the same file removes it.
bool replaceFile (const juce::File& file, const std::function<void (juce::OutputStream&)>& write);

// The hidden files that saves of this file left beside it, in the form replaceFile
// names them and in the framework's own form that earlier versions left.
juce::Array<juce::File> leftoverTemporaryFiles (const juce::File& file);

} // namespace vesk::tolvane
