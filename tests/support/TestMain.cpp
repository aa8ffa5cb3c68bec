// Every test run gets a home folder of its own, so no test ever reads or writes
// the real user's Music or settings folders.
//
// Built twice: plain for the sound core, and with VESK_TEST_MESSAGE_LOOP for the
// binaries whose code needs JUCE's message thread (timers, posted calls, components).
// The home folder is set before JUCE starts, so nothing JUCE caches points elsewhere.
#include "tests/support/ScratchHome.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#if VESK_TEST_MESSAGE_LOOP
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#endif

int main (int argc, char** argv)
{
    const vesk::test::ScratchHome home (vesk::test::testHomePrefix);
    if (! home.made())
        return 2;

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
    return result;
}
