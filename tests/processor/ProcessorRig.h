#pragma once

// A processor made headless the way a host makes one, with helpers to read its undo
// history and to run blocks through processBlock.
#include "processor/VeskTolvaneProcessor.h"
#include "ui/history/HistoryPanel.h"
#include "tests/support/ScratchHome.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vesk::test
{

using vesk::MidiMap;

// The processor is far too large for the stack: it holds two engines and many held states.
inline std::unique_ptr<VeskTolvaneProcessor> makeProcessor (bool standalone = false)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (standalone ? juce::AudioProcessor::wrapperType_Standalone
                                                             : juce::AudioProcessor::wrapperType_Undefined);
    auto processor = std::make_unique<VeskTolvaneProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// The run's Music folder emptied before and after a test that writes the user's files,
// so tests in one process never see each other's (the run has a home of its own).
struct FreshMusicFolder
{
    FreshMusicFolder() { wipe(); }
    ~FreshMusicFolder() { wipe(); }
    static void wipe()
    {
        // Only ever inside the home the test main made: run any other way, this would
        // empty a real user's Music folder.
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
        if (! home.getFileName().startsWith (testHomePrefix) || ! music.isAChildOf (home))
        {
            std::fprintf (stderr, "refusing to empty %s: not inside a test home\n", music.getFullPathName().toRawUTF8());
            std::abort();
        }
        music.setReadOnly (false, true);
        music.deleteRecursively();
    }
};

// A map tree holding these links, as a map file does.
inline juce::ValueTree linksTree (const MidiMap& map, const std::vector<MidiMap::Link>& links)
{
    juce::ValueTree tree ("MIDI_MAP");
    tree.setProperty ("version", 2, nullptr);
    for (const auto& link : links)
    {
        auto child = map.linkTree (link);
        if (link.source == MidiMap::Source::note)
            child.setProperty ("source", "note", nullptr);
        else if (link.source == MidiMap::Source::nrpn)
            child.setProperty ("source", "nrpn", nullptr);
        tree.appendChild (child, nullptr);
    }
    return tree;
}

// Replaces the MIDI map's links with these, as reading a map tree does.
inline void setLinks (VeskTolvaneProcessor& processor, const std::vector<MidiMap::Link>& links)
{
    processor.midiMap->fromTree (linksTree (*processor.midiMap, links), false);
}

inline MidiMap::Link ccLink (int channel, int cc, int target, float min = 0.0f, float max = 1.0f,
                             bool invert = false, bool pickup = false)
{
    MidiMap::Link link;
    link.channel = channel;
    link.number = cc;
    link.target = target;
    link.min = min;
    link.max = max;
    link.invert = invert;
    link.pickup = pickup;
    return link;
}

inline MidiMap::Link noteLink (int channel, int note, int target)
{
    auto link = ccLink (channel, note, target);
    link.source = MidiMap::Source::note;
    return link;
}

// Labels of the steps that can be undone, newest first.
inline juce::StringArray undoLabels (juce::UndoManager& manager)
{
    juce::StringArray labels;
    for (const auto& name : manager.getUndoDescriptions())
        labels.add (tolvane::ui::HistoryPanel::labelOf (name));
    return labels;
}

inline float realValue (VeskTolvaneProcessor& processor, int index)
{
    return processor.raw[(size_t) index]->load();
}

// Every parameter's real value, by index.
inline VeskTolvaneProcessor::Values realValues (VeskTolvaneProcessor& processor)
{
    VeskTolvaneProcessor::Values values;
    for (int i = 0; i < vesk::tolvane::numParams; ++i)
        values[(size_t) i] = realValue (processor, i);
    return values;
}

inline void setReal (VeskTolvaneProcessor& processor, int index, float value)
{
    auto* parameter = processor.params[(size_t) index];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Largest |sample| and whether every sample is a normal finite number or zero.
struct BlockCheck
{
    float peak = 0.0f;
    bool clean = true;

    void add (const juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float x = buffer.getSample (c, i);
                if (! std::isfinite (x) || (x != 0.0f && ! std::isnormal (x)))
                    clean = false;
                else
                    peak = std::max (peak, std::abs (x));
            }
    }
};

// A host's transport with whatever the test sets; gives no position when absent.
struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! present)
            return {};
        return info;
    }
    PositionInfo info;
    bool present = true;
};

// A host that plays the processor: prepares it, then runs blocks of a fixed size with
// whatever MIDI the test queued for the next block.
struct Host
{
    Host (VeskTolvaneProcessor& processorToPlay, double rate = 48000.0, int blockSize = 512)
        : processor (processorToPlay), buffer (2, blockSize)
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    BlockCheck run (int blocks)
    {
        BlockCheck check;
        for (int b = 0; b < blocks; ++b)
        {
            processor.processBlock (buffer, midi);
            check.add (buffer);
        }
        return check;
    }

    // One message at the block's first sample, and that block run.
    void play (const juce::MidiMessage& message)
    {
        midi.addEvent (message, 0);
        run (1);
    }

    VeskTolvaneProcessor& processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

} // namespace vesk::test
