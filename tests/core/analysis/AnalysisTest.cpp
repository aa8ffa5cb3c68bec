#include "core/analysis/Analysis.h"
#include "core/analysis/ChunkWalk.h"
#include "core/params/PartFile.h"
#include "core/params/PartText.h"
#include "tests/support/Parts.h"
#include "tests/support/Recordings.h"
#include "tests/support/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace vesk::tolvane;

namespace
{
// The texts the user reads, spelled out here rather than taken from the code under test.
const juce::String notASoundFile = "NOT A SOUND FILE I CAN READ (WAV, AIFF, FLAC, MP3, M4A)";
const juce::String tooShort = "TOO SHORT TO RING (UNDER 80 MS)";
const juce::String silent = "SILENT";
const juce::String stopsAtOnce = "IT STOPS AS SOON AS IT IS HIT (NOTHING RINGS)";
const juce::String onlyNoise = "ONLY NOISE: NO PITCH RINGS IN IT";

constexpr double twoPi = juce::MathConstants<double>::twoPi;

using vesk::test::Partial;
using vesk::test::ringing;
using vesk::test::samePart;
using vesk::test::spread;
using vesk::test::writeAudioFile;
using vesk::test::writeWav;

// Without DC, so that silence around a sound stays below the analysis's silence threshold.
juce::AudioBuffer<float> withoutDc (juce::AudioBuffer<float> audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
    {
        auto* x = audio.getWritePointer (c);
        double mean = 0.0;
        for (int i = 0; i < audio.getNumSamples(); ++i)
            mean += x[i];
        mean /= audio.getNumSamples();
        for (int i = 0; i < audio.getNumSamples(); ++i)
            x[i] = (float) (x[i] - mean);
    }
    return audio;
}

juce::AudioBuffer<float> bell440 (double rate = 44100.0, int numSamples = 44100)
{
    return ringing (rate, numSamples, { { 440.0, 0.8, 0.6 } });
}

// Overwrites the 32-bit little-endian word `offset` bytes after the id of the first chunk so named.
void patchChunk (const juce::File& file, const char* chunkId, int offset, uint32_t value)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    auto* data = static_cast<char*> (bytes.getData());
    const auto size = (int) bytes.getSize();
    int at = -1;
    for (int i = 12; i + 4 <= size && at < 0; ++i)
        if (std::memcmp (data + i, chunkId, 4) == 0)
            at = i;
    ASSERT_GE (at, 0) << chunkId;
    ASSERT_LE (at + offset + 4, size);
    for (int b = 0; b < 4; ++b)
        data[at + offset + b] = (char) ((value >> (8 * b)) & 0xff);
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}

// fmt chunk body: format (2), channels (2), rate (4).
void patchRate (const juce::File& file, uint32_t rate) { patchChunk (file, "fmt ", 8 + 4, rate); }
void patchDataSize (const juce::File& file, uint32_t size) { patchChunk (file, "data", 4, size); }

// A part no analysis could make, to see that failures leave it alone.
Part sentinel()
{
    Part p;
    p.f0 = 1234.0f;
    p.count = 1;
    p.ratio[0] = 3.0f;
    p.decay[0] = 7.0f;
    p.amp[0] = 0.25f;
    p.nSamples = 1;
    p.samples[0] = 0.5f;
    return p;
}

struct Outcome
{
    bool ok = false;
    Part part = sentinel();
    juce::String error = "STALE";
};

Outcome analyseInto (const juce::File& file)
{
    Outcome out;
    out.ok = analyseFile (file, out.part, out.error);
    return out;
}

// What every successful analysis promises about the part it writes.
void expectWellFormed (const Outcome& out, const juce::String& label)
{
    SCOPED_TRACE (label.toStdString());
    ASSERT_TRUE (out.ok) << out.error;
    EXPECT_EQ (out.error, "");
    const auto& p = out.part;
    ASSERT_GE (p.count, 1);
    ASSERT_LE (p.count, Part::maxModes);
    float strongest = 0.0f;
    for (int i = 0; i < p.count; ++i)
    {
        EXPECT_GE (p.decay[i], 0.02f);
        EXPECT_LE (p.decay[i], 30.0f);
        EXPECT_GE (p.amp[i], 0.0f);
        EXPECT_LE (p.amp[i], 1.0f);
        EXPECT_GE (p.ratio[i], 0.01f);
        EXPECT_LE (p.ratio[i], 400.0f);
        if (i > 0)
        {
            EXPECT_GE (p.ratio[i], p.ratio[i - 1]) << "modes rise in frequency";
        }
        strongest = std::max (strongest, p.amp[i]);
    }
    EXPECT_EQ (strongest, 1.0f);
    for (int i = p.count; i < Part::maxModes; ++i)
        EXPECT_TRUE (p.ratio[i] == 0.0f && p.decay[i] == 0.0f && p.amp[i] == 0.0f) << "entry " << i;
    for (int i = p.nSamples; i < Part::maxSamples; ++i)
        ASSERT_EQ (p.samples[i], 0.0f) << "sample " << i;
}

// The mode of amplitude 1.
int strongestMode (const Part& p)
{
    for (int i = 0; i < p.count; ++i)
        if (p.amp[i] == 1.0f)
            return i;
    return -1;
}

float frequencyOf (const Part& p, int mode) { return p.ratio[mode] * p.f0; }

float attackPeak (const Part& p)
{
    float top = 0.0f;
    for (int i = 0; i < p.nSamples; ++i)
        top = std::max (top, std::abs (p.samples[i]));
    return top;
}
// In a death test's child: lets the process grow by no more than that many bytes past
// what it holds now, so a reader that believes a header's claim runs out of memory.
void limitMemoryTo (rlim_t extraBytes)
{
    long pages = 0;
    if (auto* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose (statm);
    }
    if (pages <= 0)
        std::_Exit (2);
    const auto used = (rlim_t) pages * (rlim_t) sysconf (_SC_PAGESIZE);
    const rlimit limit { used + extraBytes, used + extraBytes };
    if (setrlimit (RLIMIT_AS, &limit) != 0)
        std::_Exit (3);
}

} // namespace

//==============================================================================
TEST (Analysis, FailsWithTheRightTextForEachFault)
{
    vesk::test::TempFolder temp;
    enum class After { unchanged, resetWithAttack, analysed };
    struct Case
    {
        const char* label;
        std::function<juce::File()> make;
        juce::String error; // empty: the analysis succeeds
        After after;
    };

    auto wav = [&] (const char* name, juce::AudioBuffer<float> audio, double rate)
    { return [&temp, name, audio, rate] { return writeWav (temp / name, audio, rate); }; };

    // Plain white noise is not what the analysis calls noise: the random ripple of its
    // spectrum stands 7 dB above the local floor at many bins, so it gives 32 modes. A
    // noise burst that dies within 10 ms has a spectrum smooth over far more than the
    // +-60 Hz neighbourhood, and no bin stands out.
    juce::AudioBuffer<float> burst (1, 22050);
    juce::Random random (7);
    for (int i = 0; i < burst.getNumSamples(); ++i)
        burst.setSample (0, i, (random.nextFloat() * 2.0f - 1.0f) * (float) std::exp (-6.9078 * i / 44100.0 / 0.010));

    juce::AudioBuffer<float> threeChannels (3, 44100);
    threeChannels.copyFrom (0, 0, bell440(), 0, 0, 44100);
    threeChannels.copyFrom (1, 0, bell440(), 0, 0, 44100);
    threeChannels.applyGain (1, 0, 44100, -1.0f);
    threeChannels.copyFrom (2, 0, bell440(), 0, 0, 44100);

    juce::AudioBuffer<float> quiet (1, 22050);
    quiet.clear();

    const std::vector<Case> cases = {
        { "3527 samples at 44.1 kHz", wav ("short.wav", bell440 (44100.0, 3527), 44100.0), tooShort, After::unchanged },
        { "3528 samples at 44.1 kHz", wav ("long enough.wav", bell440 (44100.0, 3528), 44100.0), "", After::analysed },
        { "a rate under 8000 Hz", wav ("slow.wav", bell440 (7999.0, 8000), 7999.0), tooShort, After::unchanged },
        { "silence", wav ("silence.wav", quiet, 44100.0), silent, After::unchanged },
        { "stereo in opposite polarity", wav ("opposite.wav", spread (bell440(), { 0.7f, -0.7f }), 44100.0), silent,
          After::unchanged },
        { "three channels whose first two cancel", wav ("three.wav", threeChannels, 44100.0), silent, After::unchanged },
        { "a hit after the first 2 s", wav ("late.wav", withoutDc (ringing (8000.0, 24000, { { 440.0, 0.8, 0.5 } }, 16001)), 8000.0),
          silent, After::unchanged },
        { "a sound that stops at once",
          wav ("stops.wav", ringing (48000.0, 4000, { { 440.0, 0.8, 0.5 } }, 3000), 48000.0), stopsAtOnce,
          After::resetWithAttack },
        { "a noise burst", wav ("burst.wav", burst, 44100.0), onlyNoise, After::resetWithAttack },
        { "a missing file", [&] { return temp / "missing.wav"; }, notASoundFile, After::unchanged },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto out = analyseInto (c.make());
        EXPECT_EQ (out.ok, c.error.isEmpty());
        EXPECT_EQ (out.error, c.error);
        switch (c.after)
        {
            case After::unchanged:
                EXPECT_TRUE (samePart (out.part, sentinel()));
                break;
            case After::resetWithAttack:
            {
                Part reset;
                std::memcpy (reset.samples, out.part.samples, sizeof (reset.samples));
                reset.nSamples = out.part.nSamples;
                EXPECT_TRUE (samePart (out.part, reset)) << "only the attack is written";
                EXPECT_GT (out.part.nSamples, 0);
                EXPECT_NEAR (attackPeak (out.part), 1.0f, 1.0e-6f);
                break;
            }
            case After::analysed:
                expectWellFormed (out, c.label);
                break;
        }
    }
}

TEST (Analysis, ReadsOnlyTheFormatsItsExtensionNames)
{
    vesk::test::TempFolder temp;
    const auto good = writeWav (temp / "bell.wav", bell440(), 44100.0, 16);

    struct Case { const char* name; bool reads; };
    const std::vector<Case> cases = {
        { "bell.bwf", true },  { "bell.WAV", true },  { "bell.txt", false }, { "bell.m4a", false },
        { "bell.caf", false }, { "bell.flac", false }, { "bell.ogg", false }, { "bell", false },
    };
    // No ".mp3" here: the framework's MP3 reader finds frame headers in any bytes and
    // decodes them, so a WAV or random bytes named ".mp3" are analysed as it delivers them.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = temp / c.name;
        ASSERT_TRUE (good.copyFileTo (file));
        const auto out = analyseInto (file);
        EXPECT_EQ (out.ok, c.reads);
        if (! c.reads)
        {
            EXPECT_EQ (out.error, notASoundFile);
            EXPECT_TRUE (samePart (out.part, sentinel()));
        }
    }

    struct Garbage { const char* name; int bytes; };
    for (const auto& [name, bytes] : std::vector<Garbage> { { "noise.wav", 4096 }, { "noise.aiff", 4096 },
                                                            { "noise.flac", 4096 }, { "noise.ogg", 4096 },
                                                            { "empty.wav", 0 }, { "empty.mp3", 0 } })
    {
        SCOPED_TRACE (name);
        juce::MemoryBlock garbage ((size_t) bytes);
        juce::Random random (3);
        random.fillBitsRandomly (garbage.getData(), garbage.getSize());
        ASSERT_TRUE ((temp / name).replaceWithData (garbage.getData(), garbage.getSize()));
        const auto out = analyseInto (temp / name);
        EXPECT_FALSE (out.ok);
        EXPECT_EQ (out.error, notASoundFile);
        EXPECT_TRUE (samePart (out.part, sentinel()));
    }
}

// Headers are claims: a rate or a length the reader believes must not size anything
// before it is checked.
TEST (Analysis, SurvivesDamagedHeaders)
{
    vesk::test::TempFolder temp;
    const auto bell = bell440 (44100.0, 66150); // 1.5 s: long enough at 768 kHz too
    constexpr uint32_t gigabytes = 0xfffffff0u;

    struct Case { const char* label; uint32_t rate; bool hugeData; juce::String error; };
    const std::vector<Case> cases = {
        { "rate 2^31 (read as negative)", 0x80000000u, false, notASoundFile },
        { "negative rate", (uint32_t) -44100, false, notASoundFile },
        { "rate 2^31 - 1 and gigabytes of data", 0x7fffffffu, true, notASoundFile },
        { "rate 768001", 768001u, false, notASoundFile },
        { "rate 4000", 4000u, false, tooShort },
        { "rate 768000", 768000u, false, "" },
        { "gigabytes of data at 44.1 kHz", 44100u, true, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto file = writeWav (temp / "crafted.wav", bell, 44100.0, 16);
        patchRate (file, c.rate);
        if (c.hugeData)
            patchDataSize (file, gigabytes);

        const auto out = analyseInto (file);
        EXPECT_EQ (out.error, c.error);
        if (c.error.isNotEmpty())
        {
            EXPECT_FALSE (out.ok);
            EXPECT_TRUE (samePart (out.part, sentinel()));
            continue;
        }
        expectWellFormed (out, c.label);
        // the samples are the same, so the pitch scales with the claimed rate
        const int mode = strongestMode (out.part);
        ASSERT_GE (mode, 0);
        EXPECT_NEAR (frequencyOf (out.part, mode), 440.0 * c.rate / 44100.0, 0.5 * c.rate / 44100.0);
    }
}

// Headers whose frame the framework's PCM readers cannot step through: a frame of no
// bytes divides by zero, one wider than their buffer never moves on. Each file is a few
// hundred bytes; each is refused at once (a regression would crash or hang until the
// test run's timeout).
TEST (Analysis, RefusesFramesTheReaderCannotStep)
{
    using Bytes = std::vector<uint8_t>;
    const auto be = [] (Bytes& b, uint32_t v, int n) { for (int i = n - 1; i >= 0; --i) b.push_back ((uint8_t) (v >> (8 * i))); };
    const auto le = [] (Bytes& b, uint32_t v, int n) { for (int i = 0; i < n; ++i) b.push_back ((uint8_t) (v >> (8 * i))); };
    const auto id = [] (Bytes& b, const char* four) { b.insert (b.end(), four, four + 4); };

    // The sound chunk comes first, so the frame count of the COMM chunk after it stands.
    const auto aiff = [&] (uint32_t channels, uint32_t bits)
    {
        Bytes body;
        id (body, "AIFF");
        id (body, "SSND"); be (body, 8 + 64, 4); be (body, 0, 4); be (body, 0, 4); body.resize (body.size() + 64);
        id (body, "COMM"); be (body, 18, 4); be (body, channels, 2); be (body, 100000, 4); be (body, bits, 2);
        for (uint8_t b : { 0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0 }) // 44100 Hz, 80-bit extended
            body.push_back (b);
        Bytes file;
        id (file, "FORM"); be (file, (uint32_t) body.size(), 4);
        file.insert (file.end(), body.begin(), body.end());
        return file;
    };
    const auto wav = [&] (uint32_t channels, uint32_t bits)
    {
        const uint32_t frame = channels * bits / 8;
        Bytes file;
        id (file, "RIFF"); le (file, 36 + 64, 4); id (file, "WAVE");
        id (file, "fmt "); le (file, 16, 4); le (file, 1, 2); le (file, channels, 2); le (file, 44100, 4);
        le (file, 44100 * frame, 4); le (file, frame, 2); le (file, bits, 2);
        id (file, "data"); le (file, frame * 100000, 4); file.resize (file.size() + 64);
        return file;
    };

    struct Case { const char* name; Bytes bytes; bool refused; };
    const std::vector<Case> cases = {
        { "zero bits.aiff", aiff (1, 0), true },
        { "four bits.aiff", aiff (1, 4), true },
        { "3000 channels.aiff", aiff (3000, 16), true },
        { "65 channels.aiff", aiff (65, 8), true },
        { "40 bits.aiff", aiff (1, 40), true },
        { "3000 channels.wav", wav (3000, 16), true },
        { "65 channels.wav", wav (65, 8), true },
        { "four bits.wav", wav (2, 4), true },
        // the same headers with sane frames get through to the analysis
        { "mono.aiff", aiff (1, 16), false },
        { "64 channels.aiff", aiff (64, 32), false },
        { "64 channels.wav", wav (64, 32), false },
    };
    vesk::test::TempFolder temp;
    for (const auto& c : cases)
    {
        const auto file = temp / c.name;
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        const auto out = analyseInto (file);
        EXPECT_FALSE (out.ok) << c.name; // nothing rings in them either way
        EXPECT_EQ (out.error == notASoundFile, c.refused) << c.name << ": " << out.error;
        if (c.refused)
        {
            EXPECT_TRUE (samePart (out.part, sentinel())) << c.name;
        }
    }
}

// Running out of memory is reported like any unreadable file. The process's address
// space is limited to just above what it uses, so that the read buffer (37 MB for 6 s
// of stereo at 768 kHz, claimed by a small file's header) cannot be had.
TEST (AnalysisDeathTest, OutOfMemoryFailsAsNotASoundFile)
{
    vesk::test::TempFolder temp;
    const auto stereo = spread (bell440 (768000.0, 76800), { 0.5f, 0.4f });
    const auto file = writeWav (temp / "greedy.wav", stereo, 768000.0, 16);
    patchDataSize (file, 0xfffffff0u);

    auto analyseWithLittleMemory = [&]
    {
        limitMemoryTo (16u * 1024u * 1024u);

        Outcome out;
        out.ok = analyseFile (file, out.part, out.error);
        const bool reported = ! out.ok && out.error == notASoundFile && samePart (out.part, sentinel());
        std::_Exit (reported ? 0 : 1);
    };
    EXPECT_EXIT (analyseWithLittleMemory(), testing::ExitedWithCode (0), "");

    // with memory enough the same file is read (the claimed length is capped at 6 s)
    EXPECT_EQ (analyseInto (file).error, "");
}

namespace
{
    using Bytes = std::vector<uint8_t>;

    void putBig (Bytes& b, uint32_t v) { for (int i = 3; i >= 0; --i) b.push_back ((uint8_t) (v >> (8 * i))); }
    void putLittle (Bytes& b, uint32_t v, int n = 4) { for (int i = 0; i < n; ++i) b.push_back ((uint8_t) (v >> (8 * i))); }
    void putId (Bytes& b, const char* four) { b.insert (b.end(), four, four + 4); }

    // A chunk: its name, the size its header claims, and the bytes that follow it.
    struct Chunk
    {
        const char* id;
        uint32_t claimed;
        size_t present;
    };

    Bytes aiffWith (std::initializer_list<Chunk> chunks)
    {
        Bytes body;
        putId (body, "AIFF");
        putId (body, "COMM"); putBig (body, 18);
        for (uint8_t b : { 0, 1, 0, 0, 0, 10, 0, 16, 0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0 }) // mono, 16 bits, 44.1 kHz
            body.push_back (b);
        for (const auto& c : chunks)
        {
            putId (body, c.id); putBig (body, c.claimed);
            body.resize (body.size() + c.present);
        }
        Bytes file;
        putId (file, "FORM"); putBig (file, (uint32_t) body.size());
        file.insert (file.end(), body.begin(), body.end());
        return file;
    }

    Bytes wavWith (std::initializer_list<Chunk> chunks, const char* magic = "RIFF")
    {
        Bytes body;
        putId (body, "WAVE");
        if (std::strcmp (magic, "RF64") == 0)
        {
            putId (body, "ds64"); putLittle (body, 28);
            putLittle (body, 0x7fffffff); putLittle (body, 0); // the RIFF size, 64 bits
            body.resize (body.size() + 20);
        }
        putId (body, "fmt "); putLittle (body, 16);
        putLittle (body, 1, 2); putLittle (body, 1, 2); putLittle (body, 44100); putLittle (body, 88200);
        putLittle (body, 2, 2); putLittle (body, 16, 2);
        for (const auto& c : chunks)
        {
            putId (body, c.id); putLittle (body, c.claimed);
            body.resize (body.size() + c.present);
        }
        Bytes file;
        putId (file, magic); putLittle (file, std::strcmp (magic, "RF64") == 0 ? 0xffffffffu : (uint32_t) body.size());
        file.insert (file.end(), body.begin(), body.end());
        return file;
    }

    constexpr uint32_t fourGigabytes = 0xfffffff0u;

    // The crafted files that asked for 4 GB (kept as fuzz fixtures too): 66 and 120 bytes.
    Bytes instClaimingGigabytes() { return aiffWith ({ { "INST", fourGigabytes, 20 } }); }
    Bytes smplClaimingGigabytes() { return wavWith ({ { "data", 40, 40 }, { "smpl", fourGigabytes, 28 } }); }
} // namespace

TEST (Analysis, ChunkWalkRefusesMetadataPastTheEndButNotASoundCutShort)
{
    struct Case { const char* label; Bytes bytes; bool fits; };
    const std::vector<Case> cases = {
        { "INST past the end", instClaimingGigabytes(), false },
        { "smpl past the end", smplClaimingGigabytes(), false },
        { "bext past the end", wavWith ({ { "bext", 100, 99 } }), false },
        { "LIST one byte short", wavWith ({ { "data", 4, 4 }, { "LIST", 12, 11 } }), false },
        { "APPL past the end", aiffWith ({ { "SSND", 16, 16 }, { "APPL", 5000, 10 } }), false },
        { "RF64 with cue past the end", wavWith ({ { "cue ", 64, 8 } }, "RF64"), false },
        { "odd chunk without its pad byte", wavWith ({ { "data", 4, 4 }, { "junk", 3, 3 } }), true },
        { "WAV sound cut short", wavWith ({ { "data", fourGigabytes, 64 } }), true },
        { "AIFF sound cut short", aiffWith ({ { "SSND", fourGigabytes, 64 } }), true },
        { "RF64 sound cut short", wavWith ({ { "data", 0xffffffffu, 64 } }, "RF64"), true },
        { "every chunk inside", wavWith ({ { "data", 40, 40 }, { "smpl", 36, 36 } }), true },
        { "not RIFF or FORM", Bytes (100, 7), true },
    };
    for (const auto& c : cases)
    {
        juce::MemoryInputStream in (c.bytes.data(), c.bytes.size(), false);
        EXPECT_EQ (chunksFitTheFile (in), c.fits) << c.label;
    }
    EXPECT_EQ (instClaimingGigabytes().size(), 66u);
    EXPECT_EQ (smplClaimingGigabytes().size(), 120u);
}

// The framework's readers allocate what a metadata chunk claims: with the address space
// limited to a little above what the process uses, the crafted files crashed it. They
// are refused with the usual text before any reader sees them, and a recording whose
// sound was cut short is still read.
TEST (AnalysisDeathTest, ChunksClaimingMoreThanTheFileAreRefusedBeforeAnyReader)
{
    vesk::test::TempFolder temp;
    const auto inst = temp / "inst.aiff";
    const auto smpl = temp / "smpl.wav";
    ASSERT_TRUE (inst.replaceWithData (instClaimingGigabytes().data(), 66));
    ASSERT_TRUE (smpl.replaceWithData (smplClaimingGigabytes().data(), 120));
    const auto cutShort = writeWav (temp / "cut short.wav", bell440(), 44100.0, 16);
    patchDataSize (cutShort, fourGigabytes);

    auto analyseWithLittleMemory = [&]
    {
        limitMemoryTo (256u * 1024u * 1024u);

        for (const auto& file : { inst, smpl })
        {
            Outcome out;
            out.ok = analyseFile (file, out.part, out.error);
            if (out.ok || out.error != notASoundFile || ! samePart (out.part, sentinel()))
                std::_Exit (1);
        }
        Outcome out;
        out.ok = analyseFile (cutShort, out.part, out.error);
        std::_Exit (out.ok ? 0 : 4);
    };
    EXPECT_EXIT (analyseWithLittleMemory(), testing::ExitedWithCode (0), "");
}

//==============================================================================
TEST (Analysis, MeasuresADecayingSine)
{
    vesk::test::TempFolder temp;
    const auto out = analyseInto (writeWav (temp / "sine.wav", bell440(), 44100.0));
    expectWellFormed (out, "sine");
    const int mode = strongestMode (out.part);
    ASSERT_GE (mode, 0);
    EXPECT_NEAR (frequencyOf (out.part, mode), 440.0f, 0.5f);
    EXPECT_NEAR (out.part.f0, 440.0f, 0.5f);
    EXPECT_NEAR (out.part.decay[mode], 0.6f, 0.2f * 0.6f);
    EXPECT_EQ (out.part.nSamples, Part::maxSamples);
    EXPECT_NEAR (attackPeak (out.part), 1.0f, 1.0e-6f);
}

TEST (Analysis, ReadsEveryFormatWithAReader)
{
    vesk::test::TempFolder temp;
    const auto bell = bell440();
    const auto stereoBell = spread (bell, { 0.9f, 0.5f });

    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    struct Case { juce::AudioFormat* format; const char* name; int bits; int quality; bool stereo; };
    const std::vector<Case> cases = {
        { &wav, "bell.wav", 16, 0, false },   { &wav, "stereo.wav", 24, 0, true }, { &aiff, "bell.aiff", 16, 0, false },
        { &aiff, "bell.aif", 24, 0, true },   { &flac, "bell.flac", 16, 0, false }, { &flac, "stereo.flac", 24, 0, true },
        { &ogg, "bell.ogg", 16, 8, false },   { &ogg, "stereo.ogg", 16, 8, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = temp / c.name;
        ASSERT_TRUE (writeAudioFile (*c.format, file, c.stereo ? stereoBell : bell, 44100.0, c.bits, c.quality));
        const auto out = analyseInto (file);
        expectWellFormed (out, c.name);
        const int mode = strongestMode (out.part);
        ASSERT_GE (mode, 0);
        EXPECT_NEAR (frequencyOf (out.part, mode), 440.0f, 0.5f);
        EXPECT_NEAR (out.part.decay[mode], 0.6f, 0.2f * 0.6f);
    }
}

TEST (Analysis, ChoosesModesAndTheFundamental)
{
    vesk::test::TempFolder temp;

    // 40 partials 7 % apart; every fifth is faint, and only those eight miss the 32 kept.
    std::vector<Partial> forty;
    std::vector<double> kept;
    for (int k = 0; k < 40; ++k)
    {
        const bool faint = k % 5 == 2;
        forty.push_back ({ 200.0 * std::pow (1.07, k), faint ? 0.006 : 0.03 - 0.0003 * k, 0.8 });
        if (! faint)
            kept.push_back (forty.back().freq);
    }

    {
        SCOPED_TRACE ("two partials 1.1 % apart ring as one mode, at the stronger");
        const auto out = analyseInto (writeWav (temp / "pair.wav", ringing (44100.0, 44100, { { 1000.0, 0.6, 0.6 }, { 1011.0, 0.3, 0.6 } }), 44100.0));
        expectWellFormed (out, "pair");
        ASSERT_EQ (out.part.count, 1);
        EXPECT_NEAR (out.part.f0, 1000.0f, 0.5f);
    }
    {
        SCOPED_TRACE ("more than 32 partials keep the 32 of most weight");
        const auto out = analyseInto (writeWav (temp / "forty.wav", ringing (44100.0, 44100, forty), 44100.0));
        expectWellFormed (out, "forty");
        ASSERT_EQ (out.part.count, 32);
        for (int i = 0; i < 32; ++i)
            EXPECT_NEAR (frequencyOf (out.part, i), kept[(size_t) i], 0.5) << "mode " << i;
    }
    {
        SCOPED_TRACE ("a strong partial under 55 Hz is no fundamental");
        const auto out = analyseInto (writeWav (temp / "rumble.wav", ringing (44100.0, 44100, { { 45.0, 0.7, 0.8 }, { 330.0, 0.3, 0.8 } }), 44100.0));
        expectWellFormed (out, "rumble");
        ASSERT_EQ (out.part.count, 2);
        EXPECT_NEAR (out.part.f0, 330.0f, 0.5f);
        EXPECT_NEAR (out.part.ratio[0], 45.0f / 330.0f, 0.002f);
        EXPECT_EQ (out.part.amp[0], 1.0f);
        EXPECT_EQ (out.part.ratio[1], 1.0f);
    }
}

// A part on a body must be the part its file gives back, so ratios stay in the range
// the text form keeps.
TEST (Analysis, RatiosStayInTheTextFormsRange)
{
    vesk::test::TempFolder temp;
    struct Case { const char* label; std::vector<Partial> partials; float f0; float clamped; };
    const std::vector<Case> cases = {
        { "a faint 40 Hz under a 9 kHz fundamental", { { 40.0, 0.05, 0.8 }, { 9000.0, 0.8, 0.8 } }, 9000.0f, 0.01f },
        { "a faint 15.8 kHz over a 37 Hz fundamental", { { 37.0, 0.8, 0.8 }, { 15800.0, 0.05, 0.8 } }, 37.0f, 400.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto out = analyseInto (writeWav (temp / "wide.wav", ringing (44100.0, 44100, c.partials), 44100.0));
        expectWellFormed (out, c.label);
        ASSERT_EQ (out.part.count, 2);
        EXPECT_NEAR (out.part.f0, c.f0, 0.5f);
        EXPECT_TRUE (out.part.ratio[0] == c.clamped || out.part.ratio[1] == c.clamped);

        const auto file = temp / "wide.part";
        ASSERT_TRUE (savePartFile (file, "WIDE", out.part));
        NamedPart back;
        ASSERT_TRUE (loadPartFile (file, back));
        EXPECT_EQ (toText (back.part), toText (out.part));
    }
}

TEST (Analysis, TakesTheAttackFromTheOnset)
{
    vesk::test::TempFolder temp;

    // A ring whose loudest sample is its first; the analysis removes the mean first.
    auto cosineRing = [] (double rate, int numSamples, int from)
    {
        juce::AudioBuffer<float> audio (1, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            const double t = (i - from) / rate;
            audio.setSample (0, i, i < from ? ((i % 2 == 0) ? 0.5f : -0.5f)
                                            : (float) (std::exp (-t / 0.2) * std::cos (twoPi * 700.0 * t)));
        }
        return audio;
    };
    auto withoutMean = [] (const juce::AudioBuffer<float>& audio)
    {
        std::vector<double> x (audio.getReadPointer (0), audio.getReadPointer (0) + audio.getNumSamples());
        double mean = 0.0;
        for (double s : x)
            mean += s / (double) x.size();
        for (double& s : x)
            s -= mean;
        return x;
    };

    struct Check { int index; int source; double fade; };
    struct Case
    {
        const char* label;
        double rate;
        int numSamples;
        int loud;     // index of the loudest sample; what precedes it alternates at half its level
        int nSamples; // of the attack
        int onset;
        std::vector<Check> checks; // attack[index] = mono[source] / peak * fade
    };
    const std::vector<Case> cases = {
        { "48 kHz copies one to one", 48000.0, 9600, 0, 2048, 0, { { 0, 0, 1.0 }, { 700, 700, 1.0 }, { 1536, 1536, 1.0 }, { 2047, 2047, 1.0 / 513.0 } } },
        { "96 kHz takes every second sample", 96000.0, 19200, 0, 2048, 0, { { 0, 0, 1.0 }, { 701, 1402, 1.0 }, { 1600, 3200, 448.0 / 513.0 } } },
        { "the onset lies at most 20 ms before the loudest sample", 48000.0, 14400, 4800, 2048, 3840, { { 0, 3840, 1.0 }, { 960, 4800, 1.0 }, { 1000, 4840, 1.0 } } },
        { "an attack cut by the end fades over its own last quarter", 48000.0, 4000, 3000, 1959, 2040,
          { { 960, 3000, 1.0 }, { 1469, 3509, 1.0 }, { 1470, 3510, 489.0 / 490.0 }, { 1958, 3998, 1.0 / 490.0 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto audio = cosineRing (c.rate, c.numSamples, c.loud);
        const auto out = analyseInto (writeWav (temp / "attack.wav", audio, c.rate));
        EXPECT_TRUE (out.error.isEmpty() || out.error == stopsAtOnce) << out.error;
        ASSERT_EQ (out.part.nSamples, c.nSamples);

        const auto mono = withoutMean (audio);
        const double peak = std::abs (mono[(size_t) c.loud]);
        for (const auto& check : c.checks)
            EXPECT_NEAR (out.part.samples[check.index], mono[(size_t) check.source] / peak * check.fade, 2.0e-5)
                << "attack sample " << check.index;
        EXPECT_NEAR (std::abs (out.part.samples[c.loud - c.onset]), 1.0f, 1.0e-6f);
    }
}
