// The standalone's sound device as the framework's holder opens it: under a JACK server
// of the test's own, the program's client is named after its title, and a device that
// runs is one the program plays to; with none open it plays to nothing. With no server,
// the framework's probe for one says nothing on stderr once JACK is quietened.
#include "editor/app/QuietJack.h"
#include "editor/status/SoundDevice.h"
#include "tests/editor/support/JackServer.h"
#include "tests/editor/support/Stderr.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

TEST (SoundDevice, TheProbeForAJackServerThatIsNotThereSaysNothing)
{
    // A server name nobody runs.
    setenv ("JACK_DEFAULT_SERVER", ("vesk-nobody-" + juce::String (getpid())).toRawUTF8(), 1);
    vesk::brask::quietenJack();
    const auto said = vesk::test::stderrOf ([] {
        std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());
        ASSERT_NE (jack, nullptr);
        jack->scanForDevices();
        EXPECT_TRUE (jack->getDeviceNames (false).isEmpty());
    });
    unsetenv ("JACK_DEFAULT_SERVER");
    EXPECT_EQ (said, "");
}

} // namespace
