#pragma once

// What the processor's fuzz targets and their seeds share: a home folder of the
// process's own, made before JUCE starts (the processor reads and writes the MIDI map
// file and the product description under the user's Music folder), and one processor
// with its message manager, made on first use and kept for the process.
#include "processor/VeskTolvaneProcessor.h"
#include "tests/support/ScratchHome.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

namespace vesk::fuzz
{

// No session may run in the real home: without a home of its own the process stops.
struct ScratchHome : test::ScratchHome
{
    ScratchHome() : test::ScratchHome ("vesk-fuzz-home-")
    {
        if (! made())
            std::abort();
    }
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
