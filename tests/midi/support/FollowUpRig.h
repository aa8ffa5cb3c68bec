#pragma once

// The instrument's processor with its status texts captured and a host that plays MIDI
// into it, for the MIDI follow-up and the MIDI menus.
#include "tests/processor/ProcessorRig.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vesk::test
{

struct FollowUpRig
{
    explicit FollowUpRig (bool standalone = false)
        : processor (makeProcessor (standalone)), host (*processor)
    {
        processor->onSay = [this] (const juce::String& text) { said.add (text); };
    }

    MidiMap& map() { return *processor->midiMap; }

    void cc (int channel, int number, int value) { host.play (juce::MidiMessage::controllerEvent (channel, number, value)); }
    void key (int channel, int note) { host.play (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100)); }

    // The learn began long enough ago for the waiting hint.
    void waitPastHintDelay() { map().learnStartMs = juce::Time::getMillisecondCounter() - map().hintDelayMs; }

    // A folder that is not empty stands where "MIDI Map.xml" goes, so no save can succeed.
    void blockMapFile()
    {
        const auto file = map().defaultFile();
        file.deleteFile();
        file.getChildFile ("in the way").create();
    }

    juce::String last() const { return said.isEmpty() ? juce::String() : said.strings.getLast(); }

    FreshMusicFolder music; // before the processor, which reads the map file
    std::unique_ptr<VeskTolvaneProcessor> processor;
    Host host;
    juce::StringArray said;
};

// Makes the program run as the standalone application (or hosted) for a test.
struct ScopedWrapperType
{
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type)
        : previous (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
    }
    ~ScopedWrapperType() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous; }

    juce::AudioProcessor::WrapperType previous;
};

} // namespace vesk::test
