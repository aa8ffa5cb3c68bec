#pragma once

// What the fuzz targets share: a scratch file for inputs that must arrive as files,
// and a hard stop when a property that must hold does not.
#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace vesk::fuzz
{

// A file of this process's own in the system's temporary folder, holding the input;
// the folder goes when the process ends normally.
inline juce::File scratchFile (const uint8_t* data, size_t size, const char* extension)
{
    struct Folder
    {
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("vesk-fuzz-" + juce::String ((int) getpid()));
        Folder() { folder.createDirectory(); }
        ~Folder() { folder.deleteRecursively(); }
    };
    static Folder scratch;

    const auto file = scratch.folder.getChildFile ("input").withFileExtension (extension);
    if (! file.replaceWithData (data, size))
    {
        std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
        std::abort();
    }
    return file;
}

// A broken property is a finding like a crash: the fuzzer keeps the input.
#define VESK_FUZZ_REQUIRE(condition)                                                    \
    do                                                                                  \
    {                                                                                   \
        if (! (condition))                                                              \
        {                                                                               \
            std::fprintf (stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                               \
        }                                                                               \
    } while (false)

} // namespace vesk::fuzz
