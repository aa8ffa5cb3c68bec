// The standalone's sound device as the framework's holder opens it: under a JACK server
// of the test's own, the program's client is named after its title, and a device that
// runs is one the program plays to; with none open it plays to nothing.
#include "editor/status/SoundDevice.h"
#include "tests/editor/support/JackServer.h"

#include <gtest/gtest.h>

namespace
{

using vesk::tolvane::playsToNothing;

TEST (SoundDevice, TheJackClientIsNamedAfterTheTitle)
{
    vesk::test::JackServer server;
    ASSERT_TRUE (server.started());

    // As the holder opens it: two inputs, two outputs, the default devices.
    juce::AudioDeviceManager devices;
    EXPECT_TRUE (devices.initialise (2, 2, nullptr, true).isEmpty());
    if (devices.getCurrentAudioDeviceType() != "JACK")
        devices.setCurrentAudioDeviceType ("JACK", true);
    ASSERT_NE (devices.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (devices.getCurrentAudioDevice()->getTypeName(), "JACK");

    const auto ports = server.ports();
    EXPECT_TRUE (ports.contains ("VESK BRASK:out_1")) << ports.joinIntoString (", ");
    EXPECT_TRUE (ports.contains ("VESK BRASK:out_2")) << ports.joinIntoString (", ");
    for (const auto& port : ports)
        EXPECT_FALSE (port.startsWith ("JUCEJack")) << port;

    EXPECT_FALSE (playsToNothing (devices));
    devices.closeAudioDevice();
    EXPECT_TRUE (playsToNothing (devices));
}

TEST (SoundDevice, NoDeviceIsPlayingToNothing)
{
    juce::AudioDeviceManager devices;
    EXPECT_TRUE (playsToNothing (devices));
}

} // namespace
