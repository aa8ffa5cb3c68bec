/*
 * Tests for a null device first, since the other two questions need an open one.
 */
#include "editor/status/SoundDevice.h"

namespace vesk::tolvane
{

bool playsToNothing (juce::AudioDeviceManager& devices)
{
    auto* device = devices.getCurrentAudioDevice();
    return device == nullptr || ! device->isPlaying() || device->getActiveOutputChannels().isZero();
}

} // namespace vesk::tolvane
