// What the poll repaints, counted where a window would hear it: a tick with nothing new
// repaints nothing; a meter that moves repaints the view or strip that shows it, once;
// a move too small to change a pixel repaints nothing; a paint that covered only part of
// a view that changed does not count as showing it.
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/RepaintLog.h"
#include "tests/support/OffscreenRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{

using namespace vesk::tolvane;
using vesk::test::EditorRig;
using vesk::test::render;
using vesk::test::RepaintLog;
using Areas = std::vector<juce::Rectangle<int>>;

// The face as the window shows it after the first tick: every view and strip painted.
void settle (EditorRig& rig)
{
    rig->timerCallback();
    render (rig->content);
}

void writeMeters (VeskTolvaneProcessor& p, const std::function<void (View&)>& change)
{
    const juce::SpinLock::ScopedLockType lock (p.engineA.meterLock);
    change (p.engineA.view);
}

juce::Rectangle<int> kitLineStrip (VeskTolvaneEditor& e)
{
    return juce::Rectangle<int>::leftTopRightBottom (e.kitArea.getX() + 390, e.kitArea.getY() + 8, e.kitArea.getRight() - 74,
                                                     e.kitArea.getY() + 22);
}

juce::Rectangle<int> inputStrip (VeskTolvaneEditor& e)
{
    return { e.recInKey.getX(), e.recInKey.getY() - 5, e.recInKey.getWidth(), 5 };
}

TEST (Repaints, ATickWithNothingNewRepaintsNothing)
{
    EditorRig rig;
    settle (rig);
    RepaintLog log (rig->content);
    for (int tick = 0; tick < 3; ++tick)
        rig->timerCallback();
    EXPECT_EQ (log.areas(), Areas {});
}

TEST (Repaints, AMeterThatMovesRepaintsWhatShowsItOnce)
{
    enum class Where
    {
        nothing,
        bodies,
        kit,
        kitLine,
        input
    };
    const struct
    {
        const char* what;
        std::function<void (VeskTolvaneProcessor&)> before, move;
        Where where;
    } rows[] = {
        { "a mode of body A sounds", {}, [] (auto& p) { writeMeters (p, [] (View& v) { v.modeLevelA[0] = 0.01f; }); },
          Where::bodies },
        { "a mode sounds at a new frequency", {}, [] (auto& p) { writeMeters (p, [] (View& v) { v.modeFreqA[1] = 440.0f; }); },
          Where::bodies },
        { "a fading mode whose colour no longer changes",
          [] (auto& p) { writeMeters (p, [] (View& v) { v.modeLevelA[0] = 1.0e-6f; }); },
          [] (auto& p) { writeMeters (p, [] (View& v) { v.modeLevelA[0] = 0.97e-6f; }); }, Where::nothing },
        { "a mode of body B while the wire is off", {},
          [] (auto& p) { writeMeters (p, [] (View& v) { v.modeLevelB[0] = 0.5f; }); }, Where::nothing },
        { "the striker flashes", {}, [] (auto& p) { writeMeters (p, [] (View& v) { v.strike = 0.6f; }); }, Where::bodies },
        { "the playhead starts", {}, [] (auto& p) { writeMeters (p, [] (View& v) { v.step = 3; }); }, Where::kit },
        { "a pad's lamp glows", {}, [] (auto& p) { writeMeters (p, [] (View& v) { v.padLevel[2] = 0.2f; }); }, Where::kit },
        { "a pad's lamp too faint to show", {}, [] (auto& p) { writeMeters (p, [] (View& v) { v.padLevel[2] = 1.0e-5f; }); },
          Where::nothing },
        { "a step is set", {}, [] (auto& p) { p.held.pattern.level[3][4] = 0.72f; }, Where::kit },
        { "voices sound", {}, [] (auto& p) { writeMeters (p, [] (View& v) { v.activeVoices = 3; }); }, Where::kitLine },
        { "the load moves a percent", {}, [] (auto& p) { writeMeters (p, [] (View& v) { v.cpuLoad = 0.02f; }); },
          Where::kitLine },
        { "the load moves within its percent", {}, [] (auto& p) { writeMeters (p, [] (View& v) { v.cpuLoad = 0.004f; }); },
          Where::nothing },
        { "the input level rises", {}, [] (auto& p) { p.inputLevel = 0.25f; }, Where::input },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EditorRig rig;
        if (row.before)
            row.before (*rig.processor);
        settle (rig);
        RepaintLog log (rig->content);

        row.move (*rig.processor);
        rig->timerCallback();
        const auto where = row.where == Where::bodies  ? Areas { rig->braskView.getBounds() }
                           : row.where == Where::kit     ? Areas { rig->kitView.getBounds() }
                           : row.where == Where::kitLine ? Areas { kitLineStrip (*rig) }
                           : row.where == Where::input   ? Areas { inputStrip (*rig) }
                                                         : Areas {};
        EXPECT_EQ (log.take(), where);

        // Once painted, it shows what it should: the next tick leaves it alone.
        render (rig->content);
        rig->timerCallback();
        EXPECT_EQ (log.take(), Areas {});
    }
}

TEST (Repaints, ABuildChangedOutsideTheViewRepaintsIt)
{
    // An undo, a preset or a MIDI controller changes the build with no press on the view.
    EditorRig rig;
    settle (rig);
    RepaintLog log (rig->content);
    vesk::test::setReal (*rig.processor, padParam (0, slot::wireOn), 1.0f);
    rig->timerCallback();
    const auto areas = log.take();
    EXPECT_NE (std::find (areas.begin(), areas.end(), rig->braskView.getBounds()), areas.end());

    rig.processor->held.parts[0][0].part.amp[0] *= 0.5f; // the same name, another part
    rig->timerCallback();
    EXPECT_EQ (log.take(), Areas { rig->braskView.getBounds() });
}

TEST (Repaints, APaintOverPartOfAChangedViewLeavesItToBeRepainted)
{
    // Say a value bubble closes over the top of the bodies view just as a mode sounds:
    // that strip shows the sound, the rest does not, so the view is not yet up to date.
    EditorRig rig;
    settle (rig);
    writeMeters (*rig.processor, [] (View& v) { v.modeLevelA[0] = 0.01f; });
    const auto view = rig->braskView.getBounds();
    vesk::test::render (1180, 760, [&] (juce::Graphics& g) {
        g.reduceClipRegion (view.withHeight (20));
        rig->content.paintEntireComponent (g, false);
    });

    RepaintLog log (rig->content);
    rig->timerCallback();
    EXPECT_EQ (log.take(), Areas { view });
    render (rig->content);
    rig->timerCallback();
    EXPECT_EQ (log.take(), Areas {});
}

} // namespace
