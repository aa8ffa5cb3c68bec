#include "core/analysis/ChunkWalk.h"

namespace vesk::tolvane
{
namespace
{
    struct Header
    {
        juce::uint32 id = 0;
        juce::uint64 size = 0;
    };

    juce::uint32 fourCC (const char* name) noexcept { return juce::ByteOrder::bigEndianInt (name); }

    // Reads eight bytes at position, or fails at the end.
    bool readHeader (juce::InputStream& in, juce::int64 position, bool bigEndian, Header& header)
    {
        char bytes[8];
        if (! in.setPosition (position) || in.read (bytes, 8) != 8)
            return false;
        header.id = juce::ByteOrder::bigEndianInt (bytes);
        header.size = bigEndian ? juce::ByteOrder::bigEndianInt (bytes + 4) : juce::ByteOrder::littleEndianInt (bytes + 4);
        return true;
    }

    // RIFF and RF64: little-endian sizes, each chunk padded to an even length. end is
    // where the reader stops walking.
    bool wavChunksFit (juce::InputStream& in, juce::int64 length, bool rf64, juce::uint64 end)
    {
        juce::int64 position = 12;
        Header chunk;

        // RF64 gives its real sizes in a first "ds64" chunk; without one the reader
        // reads nothing more.
        if (rf64)
        {
            juce::uint64 riffSize = 0;
            if (! readHeader (in, position, false, chunk) || chunk.id != fourCC ("ds64") || chunk.size < 28
                || in.read (&riffSize, 8) != 8)
                return true;
            if (20 + chunk.size > (juce::uint64) length)
                return false;
            end = 8 + juce::ByteOrder::swapIfBigEndian (riffSize);
            position = 20 + (juce::int64) (chunk.size + (chunk.size & 1));
        }

        while ((juce::uint64) position < end && readHeader (in, position, false, chunk))
        {
            const auto body = (juce::uint64) position + 8;
            if (body + chunk.size > (juce::uint64) length)
                return chunk.id == fourCC ("data"); // the sound may run to the end of the file
            position = (juce::int64) (body + chunk.size + (chunk.size & 1));
        }
        return true;
    }

    // FORM: big-endian sizes, each chunk's end rounded up to an even offset.
    bool aiffChunksFit (juce::InputStream& in, juce::int64 length, juce::int64 end)
    {
        const auto sound = fourCC ("SSND");
        juce::int64 position = 12;
        Header chunk;
        while (position < end && readHeader (in, position, true, chunk))
        {
            const auto chunkEnd = position + 8 + (juce::int64) chunk.size;
            if (chunkEnd > length)
                return chunk.id == sound;
            position = chunkEnd + (chunkEnd & 1);
        }
        return true;
    }
} // namespace

bool chunksFitTheFile (juce::InputStream& in)
{
    const auto length = in.getTotalLength();
    char head[12];
    if (length < 12 || ! in.setPosition (0) || in.read (head, 12) != 12)
        return true;

    const auto magic = juce::ByteOrder::bigEndianInt (head);
    const auto form = juce::ByteOrder::bigEndianInt (head + 8);
    if (magic == fourCC ("RIFF") && form == fourCC ("WAVE"))
        return wavChunksFit (in, length, false, 8 + (juce::uint64) juce::ByteOrder::littleEndianInt (head + 4));
    if (magic == fourCC ("RF64") && form == fourCC ("WAVE"))
        return wavChunksFit (in, length, true, 0);
    if (magic == fourCC ("FORM") && (form == fourCC ("AIFF") || form == fourCC ("AIFC")))
        return aiffChunksFit (in, length, 8 + (juce::int64) (juce::int32) juce::ByteOrder::bigEndianInt (head + 4));
    return true;
}

} // namespace vesk::tolvane
