#include "midi/map/JsonFile.h"

#include <filesystem>

namespace vesk
{
namespace
{
    // Counts brackets outside strings. Structural characters are ASCII, and no byte
    // of a multi-byte UTF-8 sequence is, so the raw bytes can be scanned.
    bool nestsWithin (const char* text, int maxDepth) noexcept
    {
        int depth = 0;
        char quote = 0;
        bool escaped = false;

        for (const char* c = text; *c != 0; ++c)
        {
            if (quote != 0)
            {
                if (escaped)
                    escaped = false;
                else if (*c == '\\')
                    escaped = true;
                else if (*c == quote)
                    quote = 0;
            }
            else if (*c == '"' || *c == '\'') // the framework's parser takes both quotes
            {
                quote = *c;
            }
            else if (*c == '{' || *c == '[')
            {
                if (++depth > maxDepth)
                    return false;
            }
            else if (*c == '}' || *c == ']')
            {
                --depth;
            }
        }
        return true;
    }
} // namespace

juce::var parseJsonFile (const juce::File& file, juce::int64 maxBytes, int maxDepth)
{
    std::error_code error;
    if (! std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk() || in.getTotalLength() > maxBytes)
        return {};

    // Read at most one byte past the cap, so a file that grows meanwhile is refused too.
    juce::MemoryBlock bytes;
    if (in.readIntoMemoryBlock (bytes, (ssize_t) maxBytes + 1) > (size_t) maxBytes)
        return {};

    const auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    if (! nestsWithin (text.toRawUTF8(), maxDepth))
        return {};

    return juce::JSON::parse (text);
}

} // namespace vesk
