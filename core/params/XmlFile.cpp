/*
 * Reads and writes XML documents, with a screen in front of the framework's parser. Bytes from a
 * file or from memory are decoded to text, held to a size, screened and only then parsed, and the
 * finished tree is checked for repeated attributes before it is handed out. Each reader answers a
 * refusal with nullptr, so callers see one kind of failure whatever the cause. Writing makes the
 * folder and leaves the swap of old for new to replaceFile.
 */
#include "core/params/XmlFile.h"
#include "core/params/FileBytes.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

namespace vesk::tolvane
{
namespace
{
    // A strict reader of the document's shape: elements with quoted attributes, text,
    // comments and CDATA. It follows the path the framework's parser takes on
    // well-formed XML, so the depth it counts is the depth that parser recurses to;
    // anything the parser would only get through by its error recovery (which can
    // resume inside what looked like an attribute value) is refused instead.
    class XmlScreen
    {
    public:
        explicit XmlScreen (std::string_view textToCheck) noexcept : text (textToCheck) {}

        // Moves one cursor, at, through the text while depth counts the open elements. A root
        // holding one self-closed child takes depth through 1, 2, 1 and 0, and the return to 0 is
        // what passes.
        bool passes() noexcept
        {
            // Done first because the walk below goes byte by byte: in whole UTF-8 each byte of a
            // multi-byte character is 0x80 or more, so none can look like markup.
            if (! isWholeUtf8())
                return false;

            skipSpace();
            if (startsWith ("<?xml"))
            {
                const auto end = text.find ("?>", at);
                if (end == std::string_view::npos)
                    return false;
                at = end + 2;
            }
            // Searches all the remaining text, so the two characters are refused inside a comment,
            // a quoted value or anything after the root as well.
            if (text.find ("<?", at) != std::string_view::npos)
                return false;

            int depth = 0;
            while (at < text.size())
            {
                const char c = text[at];
                if (c == '<')
                {
                    if (startsWith ("<!--"))
                    {
                        // The search starts behind the four opening characters, so the opening
                        // dashes cannot double as the closing ones.
                        if (! skipPast ("-->", 4))
                            return false;
                    }
                    else if (startsWith ("<![CDATA["))
                    {
                        if (depth == 0 || ! skipPast ("]]>", 9))
                            return false;
                    }
                    else if (startsWith ("</"))
                    {
                        at += 2;
                        if (depth == 0 || ! name())
                            return false;
                        skipSpace();
                        if (! take ('>'))
                            return false;
                        if (--depth == 0)
                            return true; // the parser reads nothing after the root element
                    }
                    else
                    {
                        ++at;
                        // The root is depth 1, so 64 nested elements pass and the 65th is refused
                        // before its attributes are read.
                        if (! name() || ++depth > maxXmlDepth)
                            return false;
                        bool closed = false;
                        if (! attributes (closed))
                            return false;
                        // A self-closed element gives its level back at once; if it is the root,
                        // the document ends here.
                        if (closed && --depth == 0)
                            return true;
                    }
                }
                else if (c == '&')
                {
                    if (depth == 0 || ! reference())
                        return false;
                }
                else
                {
                    // Outside the root only white space and comments may stand.
                    if (depth == 0 && ! isSpace (c))
                        return false;
                    ++at;
                }
            }
            return false; // no root element, or one left open
        }

    private:
        // The framework steps over a multi-byte character by its first byte alone, so a
        // broken sequence would swallow the markup after it, or the end of the text.
        bool isWholeUtf8() const noexcept
        {
            for (size_t i = 0; i < text.size();)
            {
                const auto lead = (unsigned char) text[i++];
                // The high bits of the first byte tell how many follow: 0xe2 & 0xf0 is 0xe0, so
                // two more are due. A lone 0x80 fits no pattern and gives -1.
                const int following = lead < 0x80 ? 0 : (lead & 0xe0) == 0xc0 ? 1 : (lead & 0xf0) == 0xe0 ? 2 : (lead & 0xf8) == 0xf0 ? 3 : -1;
                // Tested before the following bytes are read, so i cannot run past the end on a
                // cut-off character.
                if (following < 0 || text.size() - i < (size_t) following)
                    return false;
                for (int k = 0; k < following; ++k)
                    if (((unsigned char) text[i++] & 0xc0) != 0x80)
                        return false;
            }
            return true;
        }

        static bool isSpace (char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }

        // The framework's name characters below 128; names beyond ASCII are refused, since
        // the parser takes only some of them.
        static bool isNameChar (char c) noexcept
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';
        }

        static bool isHexDigit (char c) noexcept
        {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        }

        // at must not pass text.size(): substr would throw there, and an exception leaving a
        // noexcept method ends the program. Near the end the piece is merely shorter and compares
        // unequal.
        bool startsWith (std::string_view prefix) const noexcept { return text.substr (at, prefix.size()) == prefix; }

        // Only the text is lowered, so prefix has to be given in lower case.
        bool startsWithIgnoringCase (std::string_view prefix) const noexcept
        {
            if (text.size() - at < prefix.size())
                return false;
            for (size_t i = 0; i < prefix.size(); ++i)
            {
                char c = text[at + i];
                if (c >= 'A' && c <= 'Z')
                    c = (char) (c - 'A' + 'a');
                if (c != prefix[i])
                    return false;
            }
            return true;
        }

        // from is the length of the opening mark at the cursor. On failure the cursor stays where
        // it was.
        bool skipPast (std::string_view end, size_t from) noexcept
        {
            const auto found = text.find (end, at + from);
            if (found == std::string_view::npos)
                return false;
            at = found + end.size();
            return true;
        }

        void skipSpace() noexcept
        {
            while (at < text.size() && isSpace (text[at]))
                ++at;
        }

        // Moves the cursor only on a match, so callers can try one character after another.
        bool take (char c) noexcept
        {
            if (at < text.size() && text[at] == c)
            {
                ++at;
                return true;
            }
            return false;
        }

        bool name() noexcept
        {
            const auto start = at;
            while (at < text.size() && isNameChar (text[at]))
                ++at;
            return at > start;
        }

        // name="value" pairs up to "/>" (closed) or ">".
        bool attributes (bool& closed) noexcept
        {
            for (;;)
            {
                skipSpace();
                if (startsWith ("/>"))
                {
                    at += 2;
                    closed = true;
                    return true;
                }
                if (take ('>'))
                    return true;
                if (! name())
                    return false;
                skipSpace();
                if (! take ('='))
                    return false;
                skipSpace();
                if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
                    return false;
                // The value ends at the same kind of quote that opened it; the other kind may
                // stand inside.
                const char quote = text[at++];
                for (;;)
                {
                    if (at >= text.size())
                        return false;
                    if (text[at] == quote)
                    {
                        ++at;
                        break;
                    }
                    if (text[at] == '&')
                    {
                        // A reference is stepped over whole, so an ampersand that begins none
                        // refuses the document.
                        if (! reference())
                            return false;
                    }
                    else
                    {
                        ++at;
                    }
                }
            }
        }

        // "&amp;" and its four siblings (in any case, as the parser reads them), "&#123;"
        // or "&#x1F;", each finished by its semicolon.
        bool reference() noexcept
        {
            ++at;
            // The semicolon is part of each entry, so a name without it does not match.
            for (std::string_view named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            {
                if (startsWithIgnoringCase (named))
                {
                    at += named.size();
                    return true;
                }
            }
            if (! take ('#'))
                return false;
            const bool hex = take ('x') || take ('X');
            // The loop below stops after this many digits. A ninth hex digit then stands where the
            // semicolon must be, and the reference is refused.
            const size_t longest = hex ? 8 : 12; // the parser's own limits
            const auto start = at;
            while (at < text.size() && at - start < longest && (hex ? isHexDigit (text[at]) : (text[at] >= '0' && text[at] <= '9')))
                ++at;
            // At least one digit is needed before the semicolon.
            return at > start && take (';');
        }

        std::string_view text;
        size_t at = 0;
    };
    // The framework's parser keeps both of two attributes of one name, and a reader
    // then finds one where the writer of the next save finds the other.
    bool repeatsAnAttribute (const juce::XmlElement& element)
    {
        std::vector<juce::String> names;
        names.reserve ((size_t) element.getNumAttributes());
        for (int i = 0; i < element.getNumAttributes(); ++i)
            names.push_back (element.getAttributeName (i));
        // Sorting brings equal names side by side, so one pass over neighbours finds a repeat.
        // Names that differ in case count as different.
        std::sort (names.begin(), names.end());
        if (std::adjacent_find (names.begin(), names.end()) != names.end())
            return true;
        // Recurses once per level, which the screen has already held to maxXmlDepth.
        for (const auto* child : element.getChildIterator())
            if (repeatsAnAttribute (*child))
                return true;
        return false;
    }
} // namespace

bool isSafeXmlText (const char* utf8, size_t numBytes) noexcept
{
    if (utf8 == nullptr)
        return false;
    return XmlScreen (std::string_view (utf8, numBytes)).passes();
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text, size_t maxBytes)
{
    const auto numBytes = text.getNumBytesAsUTF8();
    // The size is tested first, so a text that is too long is not searched at all. The word is
    // refused wherever it stands, in comments and values too.
    if (numBytes > maxBytes || text.containsIgnoreCase ("<!DOCTYPE"))
        return nullptr;
    if (! isSafeXmlText (text.toRawUTF8(), numBytes))
        return nullptr;
    auto xml = juce::parseXML (text);
    if (xml != nullptr && repeatsAnAttribute (*xml))
        return nullptr;
    return xml;
}

std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file, juce::int64 maxBytes)
{
    juce::MemoryBlock bytes;
    if (readFileBytes (file, maxBytes, bytes) != FileRefusal::none)
        return nullptr;
    return parseXmlData (bytes.getData(), bytes.getSize(), (size_t) maxBytes);
}

std::unique_ptr<juce::XmlElement> parseXmlData (const void* data, size_t numBytes, size_t maxBytes)
{
    // Whatever maxBytes allows, 2147483646 bytes is the most that is accepted.
    if (data == nullptr || numBytes > maxBytes || numBytes > (size_t) std::numeric_limits<int>::max() - 1)
        return nullptr;
    // The limit is applied again after decoding because text can grow: a Windows-1252 byte above
    // 127 takes two or three bytes in UTF-8.
    return parseXmlText (textOfBytes (data, numBytes), maxBytes);
}

bool writeXmlFile (const juce::XmlElement& element, const juce::File& file)
{
    // A folder that already exists counts as success.
    if (! file.getParentDirectory().createDirectory())
        return false;
    return replaceFile (file, [&element] (juce::OutputStream& out) { element.writeTo (out, juce::XmlElement::TextFormat()); });
}

} // namespace vesk::tolvane
