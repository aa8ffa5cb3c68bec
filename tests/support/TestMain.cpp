// Every test run gets a home folder of its own, so no test ever reads or writes
// the real user's Music or settings folders.
//
// Built twice: plain for the sound core, and with VESK_TEST_MESSAGE_LOOP for the
// binaries whose code needs JUCE's message thread (timers, posted calls, components).
// The home folder is set before JUCE starts, so nothing JUCE caches points elsewhere.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#if VESK_TEST_MESSAGE_LOOP
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#endif

#include <cstdlib>
#include <filesystem>

int main (int argc, char** argv)
{
    namespace fs = std::filesystem;

    char pattern[] = "/tmp/vesk-test-home-XXXXXX";
    const char* home = mkdtemp (pattern);
    if (home == nullptr)
        return 2;

    setenv ("HOME", home, 1);
    for (auto* name : { "XDG_MUSIC_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        unsetenv (name);

    testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
#if VESK_TEST_MESSAGE_LOOP
        // The test body runs on the thread that made the message manager, so it is the
        // message thread; tests pump it with runDispatchLoopUntil.
        juce::ScopedJuceInitialiser_GUI messageLoop;
#endif
        result = RUN_ALL_TESTS();
    }

    std::error_code ignored;
    fs::remove_all (home, ignored);
    return result;
}
