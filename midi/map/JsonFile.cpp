#include "midi/map/JsonFile.h"
#include "core/params/FileBytes.h"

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
    juce::var parsed;
    if (readJsonFile (file, parsed, maxBytes, maxDepth).failed())
        return {};
    return parsed;
}

juce::Result readJsonFile (const juce::File& file, juce::var& parsed, juce::int64 maxBytes, int maxDepth)
{
    parsed = juce::var();

    juce::MemoryBlock bytes;
    switch (tolvane::readFileBytes (file, maxBytes, bytes))
    {
        case tolvane::FileRefusal::notAFile: return juce::Result::fail ("not a file");
        case tolvane::FileRefusal::cannotOpen: return juce::Result::fail ("cannot be read");
        case tolvane::FileRefusal::tooLarge: return juce::Result::fail ("larger than " + juce::String (maxBytes / 1024) + " KB");
        case tolvane::FileRefusal::none: break;
    }

    const auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    if (! nestsWithin (text.toRawUTF8(), maxDepth))
        return juce::Result::fail ("nested deeper than " + juce::String (maxDepth) + " levels");

    return juce::JSON::parse (text, parsed);
}

} // namespace vesk
