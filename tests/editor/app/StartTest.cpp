// The standalone as a player first meets it, started as the program starts it: the keys
// work before any click, the window comes back where it was left, and a start with no
// sound device says so once.
#include "editor/status/SoundDevice.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/StandaloneRun.h"
#include "tests/editor/support/Stderr.h"

#include <gtest/gtest.h>


namespace
{

using vesk::test::pump;
using vesk::test::pumpUntil;
using vesk::test::savedSetting;
using vesk::test::StandaloneRun;

bool noDisplay()
{
    return juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

TEST (Start, KeysWorkBeforeAnyClick)
{
    if (noDisplay())
        GTEST_SKIP() << "needs a display";
    StandaloneRun run;
    ASSERT_TRUE (run.untilFitted());
    auto* window = run.window();
    ASSERT_EQ (run.processor().held.selectedPad, 0);

    // The window manager's activation. Windows of other tests on the same display may
    // take the focus at any moment, so the window is activated again until the editor
    // holds the focus while its window is active; then a key, as the window system
    // delivers it: to whatever holds the focus.
    bool delivered = false;
    for (int attempt = 0; attempt < 20 && ! delivered; ++attempt)
    {
        window->toFront (true);
        const auto active = [&] { return window->getPeer() != nullptr && window->getPeer()->isFocused(); };
        if (! pumpUntil (active, 500) || ! pumpUntil ([&] { return run.editor()->hasKeyboardFocus (true); }, 300)
            || ! active())
            continue;
        window->getPeer()->handleKeyPress (juce::KeyPress ('3', 0, '3'));
        delivered = true;
    }
    EXPECT_TRUE (delivered) << "the editor never held the focus while its window was active";
    EXPECT_EQ (run.processor().held.selectedPad, 2);
}

// The framework gives an activated window's focus to the window itself, and a key may
// come before the editor's tick takes the focus from it: the window hands it on.
TEST (Start, AKeyThatLandsOnTheWindowIsTheEditors)
{
    if (noDisplay())
        GTEST_SKIP() << "needs a display";
    StandaloneRun run;
    ASSERT_TRUE (run.untilFitted());
    auto* window = run.window();
    ASSERT_EQ (run.processor().held.selectedPad, 0);
    juce::Component::unfocusAllComponents();
    ASSERT_FALSE (run.editor()->hasKeyboardFocus (true));
    window->getPeer()->handleKeyPress (juce::KeyPress ('3', 0, '3'));
    EXPECT_EQ (run.processor().held.selectedPad, 2);
    // A key the editor does not use is no one's.
    EXPECT_FALSE (window->getPeer()->handleKeyPress (juce::KeyPress ('a', 0, 'a')));
}

// The window's place, as the settings keep it and as the window stands.
struct Place
{
    juce::String x, y;
    juce::Point<int> shown;
};

Place startAndQuit (const std::map<juce::String, juce::String>& settings)
{
    StandaloneRun run (settings);
    EXPECT_TRUE (run.untilFitted());
    const auto shown = run.window()->getScreenPosition(); // with the native title bar, the content's
    run.quit();
    return { savedSetting ("windowX"), savedSetting ("windowY"), shown };
}

TEST (Start, AStartAndAQuitLeaveTheWindowWhereItWas)
{
    if (noDisplay())
        GTEST_SKIP() << "needs a display";
    const struct
    {
        const char* name;
        std::map<juce::String, juce::String> settings;
        bool keptAsItWas;
    } rows[] = {
        { "a place kept", { { "windowX", "40" }, { "windowY", "100" } }, true },
        { "the first start, centred", {}, false },
        { "a place partly off the screen, moved inside once", { { "windowX", "900" }, { "windowY", "700" } }, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto settings = row.settings;
        auto first = startAndQuit (settings);
        if (row.keptAsItWas)
        {
            EXPECT_EQ (first.x, settings["windowX"]);
            EXPECT_EQ (first.y, settings["windowY"]);
        }
        EXPECT_EQ (first.x, juce::String (first.shown.x));
        EXPECT_EQ (first.y, juce::String (first.shown.y));
        for (int start = 2; start <= 3; ++start)
        {
            SCOPED_TRACE (start);
            const auto again = startAndQuit ({ { "windowX", first.x }, { "windowY", first.y } });
            EXPECT_EQ (again.shown, first.shown);
            EXPECT_EQ (again.x, first.x);
            EXPECT_EQ (again.y, first.y);
        }
    }
}

// With DISPLAY unset the framework would look for ":0.0", which may be another server
// than the player's (another user's, another run's): only a DISPLAY that names one does.
TEST (Start, OnlyADisplayNamedIsADisplay)
{
    const struct
    {
        const char* display;
        bool names;
    } cases[] = { { nullptr, false }, { "", false }, { ":0", true }, { ":10.0", true }, { "localhost:12", true } };
    for (const auto& c : cases)
        EXPECT_EQ (vesk::brask::namesADisplay (c.display), c.names) << (c.display != nullptr ? c.display : "(unset)");
}

TEST (Start, WithNoSoundDeviceTheFirstTickSaysSoOnce)
{
    if (noDisplay())
        GTEST_SKIP() << "needs a display";
    std::unique_ptr<StandaloneRun> run;
    juce::String status;
    const auto said = vesk::test::stderrOf ([&] {
        run = std::make_unique<StandaloneRun>();
        run->untilFitted();
        status = run->editor()->statusText;
        pump (300); // more ticks say nothing more
    });
    EXPECT_EQ (status, vesk::tolvane::noOutputDeviceText);
    const auto line = juce::String ("VESK BRASK: ") + vesk::tolvane::noOutputDeviceText + "\n";
    EXPECT_EQ (juce::String (said).indexOf (line), juce::String (said).lastIndexOf (line)) << said;
    EXPECT_TRUE (juce::String (said).contains (line)) << said;
}

TEST (Start, InAHostTheEditorSaysNothingOfTheSoundDevice)
{
    vesk::test::EditorOptions host;
    host.standalone = false;
    vesk::test::EditorRig rig (host);
    rig->timerCallback();
    pump (100);
    EXPECT_TRUE (rig->statusText.isEmpty()) << rig->statusText;
}

} // namespace
