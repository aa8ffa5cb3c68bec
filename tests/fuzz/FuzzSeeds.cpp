// Writes small valid inputs for every fuzz target into <folder>/<target>/, for
// scripts/fuzz.sh to start each fuzzer from: part texts and part files from the factory
// library, short recordings in each format with a reader, parameter sets, and the
// processor's saved states and MIDI map trees.
#include "core/factory/FactoryParts.h"
#include "core/params/ParamBounds.h"
#include "core/params/PartFile.h"
#include "core/params/PartText.h"
#include "pad/templates/TemplateFile.h"
#include "tests/support/AudioFileWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>

using namespace vesk::tolvane;

namespace
{
// May be called again for a folder that already exists, since creating an existing directory
// succeeds. The recordings below rely on that: each call names its format's folder afresh.
juce::File seedFolder (const juce::File& root, const char* name)
{
    auto folder = root.getChildFile (name);
    folder.createDirectory();
    return folder;
}

// A struck bell, short and quiet enough to keep the inputs small.
juce::AudioBuffer<float> bell (double rate, int channels, int length)
{
    // Both channels carry the same signal. The two partials start at 0.5 and 0.15, so no sample
    // can pass 0.65 and the integer formats have nothing to clip.
    juce::AudioBuffer<float> audio (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < length; ++n)
        {
            // Time in seconds, so the pitch and decay are the same at every rate. Over the 0.2 s
            // used below the envelope falls to exp (-1.6), about a fifth of its start.
            const double t = n / rate;
            audio.setSample (c, n, (float) (0.5 * std::exp (-t * 8.0) * (std::sin (2 * juce::MathConstants<double>::pi * 440.0 * t)
                                                                           + 0.3 * std::sin (2 * juce::MathConstants<double>::pi * 1214.0 * t))));
        }
    return audio;
}

using vesk::test::writeAudioFile;

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, mono: a header and side
// information of zeros, which decode as silence; no encoder is at hand.
void writeSilentMp3 (const juce::File& file, int frames)
{
    juce::MemoryBlock bytes;
    for (int f = 0; f < frames; ++f)
    {
        // The length of a frame follows from these bytes: 144 * 128000 / 44100 is 417.96, cut to
        // 417 because the padding bit is clear. A decoder looks for the next header exactly there,
        // so changing the rate or bit rate means changing the body size too.
        const uint8_t header[] = { 0xff, 0xfb, 0x90, 0xc4 }; // 128 kbit/s, 44.1 kHz, mono
        bytes.append (header, sizeof (header));
        // The four header bytes count towards the 417, which leaves 413 for the body; the second
        // argument fills it with zeros. Eight frames make 3336 bytes and, at 1152 samples each,
        // about 0.21 s.
        juce::MemoryBlock body (417 - 4, true);
        bytes.append (body.getData(), body.getSize());
    }
    file.replaceWithData (bytes.getData(), bytes.getSize());
}
} // namespace

void writeProcessorSeeds (const juce::File& root); // StateSeeds.cpp

// Returns 2 for wrong usage, 1 when a recording could not be written and 0 otherwise, so a calling
// script can stop on a failure.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // A juce::File must be built from an absolute path, so a relative argument is resolved against
    // the working directory. An absolute argument passes through getChildFile unchanged.
    const juce::File root = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    const auto& parts = getFactoryParts();
    const auto texts = seedFolder (root, "part_text");
    const auto files = seedFolder (root, "part_file");
    // Parts 0, 6, 12 and so on: a spread over the library without a large corpus. The index names
    // both the text and the file, so the two seeds of one part are easy to match.
    for (size_t i = 0; i < parts.size(); i += 6)
    {
        texts.getChildFile ("factory" + juce::String ((int) i)).replaceWithText (toText (parts[i].part));
        savePartFile (files.getChildFile ("factory" + juce::String ((int) i) + ".part"), parts[i].name, parts[i].part);
    }
    // Numbers a writer would not produce: 1e999 is beyond the range of a double, -0.5 is negative
    // and "2 0" has a blank inside.
    texts.getChildFile ("edges").replaceWithText ("v1;5;1;1e999,-0.5,2 0,1,1;3.AAAB");

    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    // Both last 0.2 s: 1600 samples at 8000 Hz and 2205 at 11025 Hz. The rate passed with each
    // recording below must be the one its bell was made at.
    const auto mono = bell (8000.0, 1, 1600), stereo = bell (11025.0, 2, 2205);
    // The &= does not short-circuit, so every writer still runs after one has failed, and the
    // result is judged once at the end.
    bool written = true;
    written &= writeAudioFile (wav, seedFolder (root, "analyse_wav").getChildFile ("mono16.wav"), mono, 8000.0, 16);
    written &= writeAudioFile (wav, seedFolder (root, "analyse_wav").getChildFile ("stereo24.wav"), stereo, 11025.0, 24);
    written &= writeAudioFile (wav, seedFolder (root, "analyse_wav").getChildFile ("float.wav"), mono, 8000.0, 32);
    written &= writeAudioFile (aiff, seedFolder (root, "analyse_aiff").getChildFile ("mono16.aiff"), mono, 8000.0, 16);
    written &= writeAudioFile (aiff, seedFolder (root, "analyse_aiff").getChildFile ("stereo24.aiff"), stereo, 11025.0, 24);
    written &= writeAudioFile (flac, seedFolder (root, "analyse_flac").getChildFile ("mono16.flac"), mono, 8000.0, 16);
    written &= writeAudioFile (flac, seedFolder (root, "analyse_flac").getChildFile ("stereo24.flac"), stereo, 11025.0, 24);
    written &= writeAudioFile (ogg, seedFolder (root, "analyse_ogg").getChildFile ("mono.ogg"), mono, 8000.0, 16, 2);
    written &= writeAudioFile (ogg, seedFolder (root, "analyse_ogg").getChildFile ("stereo.ogg"), stereo, 11025.0, 16, 2);
    writeSilentMp3 (seedFolder (root, "analyse_mp3").getChildFile ("silence.mp3"), 8);

    // The engine target copies its input straight over an array of floats, so these seeds are the
    // raw arrays in the machine's own byte order. The sizeof works because both members are
    // arrays; with pointers it would write only a pointer's worth of bytes.
    const auto& bounds = getParamBounds();
    seedFolder (root, "engine_values").getChildFile ("defaults").replaceWithData (bounds.fallback, sizeof (bounds.fallback));
    seedFolder (root, "engine_values").getChildFile ("highest").replaceWithData (bounds.hi, sizeof (bounds.hi));

    // Controller maps: every key of the format, the three kinds of control, templates
    // for every product and for this one, and the numbers the framework's parser wraps.
    const auto maps = seedFolder (root, "controller_map");
    maps.getChildFile ("desk.veskmap").replaceWithText (R"({ "veskmap": 1, "name": "Desk",
  "controller": { "channel": 2, "controls": [
    { "id": "knob", "cc": 20 }, { "id": "fine", "cc": 1, "mode": "14bit" },
    { "id": "enc", "cc": 21, "channel": 5, "mode": "relative" },
    { "id": "pad", "note": 36 }, { "id": "fader", "nrpn": 1000, "channel": 3 } ] },
  "templates": [
    { "product": "*", "assign": [ { "control": "knob", "param": "p1Level", "min": 0.25, "max": 0.75 },
                                  { "control": "pad", "action": "NEXT PAD" } ] },
    { "product": [ "OTHER", "TOLVANE" ], "assign": [ { "control": "enc", "job": "strip 2 level", "invert": true },
                                                     { "control": "fader", "param": "spaceSize", "pickup": true },
                                                     { "control": "fine", "param": "padX", "mode": "fine" } ] } ] })");
    // The first number is 2^64 + 7 and the second has an exponent of 2^32, so arithmetic that
    // wraps would turn both into a plausible 7. The third is too small for a double and goes to
    // zero.
    maps.getChildFile ("wraps.veskmap").replaceWithText (R"({ "veskmap": 1, "controller": { "controls": [
    { "id": "a", "cc": 18446744073709551623 }, { "id": "b", "cc": 7e4294967296 }, { "id": "c", "nrpn": 1e-999 } ] },
  "templates": [ { "assign": [ { "control": "a", "param": "output" }, { "control": "b", "param": "output" },
                               { "control": "c", "param": "output" } ] } ] })");
    // A template without a product fits every product, so this map passes the product check and is
    // then refused for its version. That reaches the case where a map fits but does not load.
    maps.getChildFile ("newer.veskmap").replaceWithText (R"({ "veskmap": 2, "templates": [ {} ] })");

    // Pad templates: the file as a save writes it, AXES and CORNERS.
    std::vector<vesk::pad::Template> templates (3);
    templates[0].name = "THE BODY";
    templates[0].t = { "p1ASize", "p1ADecay", "p1AMaterial", "p1ABright" };
    templates[1].name = "DROP OUT";
    templates[1].corners = true;
    templates[1].c = { "p1Level", "p2Level", "p3Level", "p4Level" };
    templates[1].down = { true, false, true, false };
    // The name has a two-byte character and the marks XML must escape. It goes through fromUTF8
    // because a juce::String made from a plain literal expects ASCII.
    templates[2].name = juce::String::fromUTF8 ("caf\xc3\xa9 & <friends> \"2\"");
    vesk::pad::writeTemplateFile (templates, seedFolder (root, "pad_templates").getChildFile ("Pad Templates.xml"));
    vesk::pad::writeTemplateFile ({}, seedFolder (root, "pad_templates").getChildFile ("empty.xml"));

    // This starts JUCE and a processor that stay until the process ends. The root is already an
    // absolute path here, so the session's own home folder does not affect where seeds go.
    writeProcessorSeeds (root);

    if (! written)
    {
        std::fprintf (stderr, "a recording could not be written\n");
        return 1;
    }
    return 0;
}
