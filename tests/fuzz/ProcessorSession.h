#pragma once

// What the processor's fuzz targets and their seeds share: a home folder of the
// process's own, made before JUCE starts (the processor reads and writes the MIDI map
// file and the product description under the user's Music folder), and one processor
// with its message manager, made on first use and kept for the process.
#include "processor/VeskTolvaneProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace vesk::fuzz
{

struct ScratchHome
{
    ScratchHome()
    {
        char pattern[] = "/tmp/vesk-fuzz-home-XXXXXX";
        if (const char* made = mkdtemp (pattern))
            folder = made;
        else
            std::abort();
        setenv ("HOME", folder.c_str(), 1);
        for (auto* name : { "XDG_MUSIC_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
            unsetenv (name);
    }

    ~ScratchHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }

    std::filesystem::path folder;
};

struct ProcessorSession
{
    ScratchHome home;
    juce::ScopedJuceInitialiser_GUI messageManager;
    std::unique_ptr<VeskTolvaneProcessor> processor = std::make_unique<VeskTolvaneProcessor>();
};

inline ProcessorSession& session()
{
    static ProcessorSession made;
    return made;
}

inline juce::MemoryBlock savedState (VeskTolvaneProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

} // namespace vesk::fuzz
