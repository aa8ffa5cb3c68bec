/*
 * Turns a part into one line of text and back, and sums a part up for display. Semicolons split
 * the fields, spaces the modes and commas the three numbers of a mode; the attack travels as
 * 16-bit words in the framework's base64 form. Writing limits only the counts and the samples,
 * while reading clamps f0 and each mode value.
 */
#include "core/params/PartText.h"
#include "core/params/NumberText.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vesk::tolvane
{
namespace
{
    // A value read as a number, clamped to its range in double precision, so that no
    // value beyond the range of a float is ever converted to one.
    float clampedTo (double value, float lo, float hi) noexcept
    {
        return (float) std::clamp (value, (double) lo, (double) hi);
    }

    // Splits at every separator; empty pieces count.
    juce::StringArray split (const juce::String& text, juce::juce_wchar separator)
    {
        juce::StringArray pieces;
        // A text without the separator comes back as one piece, even when it is empty, so the
        // first field is there to look at.
        int start = 0;
        for (;;)
        {
            const int at = text.indexOfChar (start, separator);
            if (at < 0)
            {
                pieces.add (text.substring (start));
                return pieces;
            }
            pieces.add (text.substring (start, at));
            start = at + 1;
        }
    }

    // The byte count before the full stop is trusted by the framework's decoder, which
    // allocates it before decoding: only a plain decimal count that fits the attack is let through.
    bool readSampleBytes (const juce::String& field, juce::MemoryBlock& bytes)
    {
        const int dot = field.indexOfChar ('.');
        if (dot <= 0)
            return false;

        // Two bytes per sample and one odd byte over: 2 * 2048 + 1 = 4097. Testing after each
        // digit keeps declared at 40979 or less, so a long run of digits cannot overflow it.
        constexpr int maxBytes = 2 * Part::maxSamples + 1;
        int declared = 0;
        for (int i = 0; i < dot; ++i)
        {
            const auto c = field[i];
            if (c < '0' || c > '9')
                return false;
            declared = declared * 10 + (int) (c - '0');
            if (declared > maxBytes)
                return false;
        }
        return bytes.fromBase64Encoding (field);
    }

    juce::String noteName (float f0)
    {
        static const char* const letters[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
        const float midi = 12.0f * std::log2 (f0 / 440.0f) + 69.0f;
        // An f0 of 0 gives minus infinity and a negative one NaN; neither converts to an int, so
        // both become note 0. For 58 Hz midi is about 33.92, n is 34, and 34 % 12 = 10 with 34 /
        // 12 - 1 = 1 reads A#1.
        const int n = std::isfinite (midi) ? (int) std::nearbyint (midi) : 0;
        return juce::String (letters[((n % 12) + 12) % 12]) + juce::String (n / 12 - 1);
    }
} // namespace

juce::String toText (const Part& part)
{
    const int count = juce::jlimit (0, Part::maxModes, part.count);

    juce::String text;
    text.preallocateBytes (64 + (size_t) count * 24 + (size_t) Part::maxSamples * 3);
    text << "v1;" << fixedText (part.f0, 4) << ";" << count << ";";

    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text << " ";
        text << fixedText (part.ratio[i], 5) << "," << fixedText (part.decay[i], 4) << "," << fixedText (part.amp[i], 5);
    }

    const int nSamples = juce::jlimit (0, Part::maxSamples, part.nSamples);
    juce::MemoryBlock bytes ((size_t) nSamples * 2);
    auto* out = static_cast<uint8_t*> (bytes.getData());
    for (int i = 0; i < nSamples; ++i)
    {
        float scaled = part.samples[i] * 32767.0f;
        // Only NaN differs from itself. The limits below would let it through to an undefined
        // integer conversion.
        if (scaled != scaled)
            scaled = 0.0f;
        const auto value = (int16_t) juce::jlimit (-32767.0f, 32767.0f, std::nearbyint (scaled));
        const auto word = (uint16_t) value;
        // Low byte first on every machine, matching how fromText joins the pair.
        out[2 * i] = (uint8_t) (word & 0xff);
        out[2 * i + 1] = (uint8_t) (word >> 8);
    }

    text << ";" << bytes.toBase64Encoding();
    return text;
}

bool fromText (const juce::String& text, Part& out)
{
    const auto fields = split (text, ';');
    if (fields.size() < 4 || fields[0] != "v1")
        return false;

    Part part;
    // A field that is no number counts as 0 and ends up at 8 Hz. The written count in fields[2] is
    // not used; the modes that parse decide it.
    part.f0 = clampedTo (readNumber (fields[1]).value_or (0.0), 8.0f, 20000.0f);
    part.count = 0;

    for (const auto& piece : split (fields[3], ' '))
    {
        if (part.count >= Part::maxModes)
            break;

        const auto values = split (piece, ',');
        if (values.size() != 3)
            continue;

        const auto ratio = readNumber (values[0]);
        const auto decay = readNumber (values[1]);
        const auto amp = readNumber (values[2]);
        if (! ratio || ! decay || ! amp)
            continue;

        // A slot is taken only after all three numbers parsed, so skipped modes leave no gap.
        const int i = part.count++;
        part.ratio[i] = clampedTo (*ratio, 0.01f, 400.0f);
        part.decay[i] = clampedTo (*decay, 0.02f, 30.0f);
        part.amp[i] = clampedTo (*amp, 0.0f, 1.0f);
    }

    if (part.count == 0)
        return false;

    // The attack is optional: when its field is missing or refused, the part still loads with
    // nSamples at 0.
    juce::MemoryBlock bytes;
    if (fields.size() > 4 && readSampleBytes (fields[4], bytes))
    {
        const auto* in = static_cast<const uint8_t*> (bytes.getData());
        const int numBytes = (int) bytes.getSize();
        int n = 0;
        for (int b = 0; b < numBytes && n < Part::maxSamples; b += 2)
        {
            // An odd last byte is half a sample and becomes a zero: 5 bytes give 3 samples.
            if (b + 1 >= numBytes)
            {
                part.samples[n++] = 0.0f;
                break;
            }
            const auto word = (int16_t) (uint16_t) (in[b] | (in[b + 1] << 8));
            part.samples[n++] = (float) word / 32767.0f;
        }
        part.nSamples = n;
    }

    out = part;
    return true;
}

juce::String describePart (const Part& part)
{
    const int count = juce::jlimit (0, Part::maxModes, part.count);
    float longest = 0.0f;
    for (int i = 0; i < count; ++i)
        longest = std::max (longest, part.decay[i]);

    const auto hz = std::isfinite (part.f0) ? (long long) std::nearbyint (part.f0) : 0LL;

    return juce::String (count) + " MODES  |  " + noteName (part.f0) + "  " + juce::String (hz)
         + " Hz  |  RINGS " + fixedText (longest, longest < 1.0f ? 2 : 1) + " s";
}

} // namespace vesk::tolvane
