#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace vesk::tolvane
{

// What the standalone says, on the status line and on stderr, when it starts playing to
// nothing.
inline constexpr const char* noOutputDeviceText = "AUDIO  |  NO OUTPUT DEVICE  |  MIDI > PORTS CHOOSES ONE";

// Whether the devices play to nothing: no device open, one that does not run, or one
// with no output channel on.
bool playsToNothing (juce::AudioDeviceManager& devices);

} // namespace vesk::tolvane
