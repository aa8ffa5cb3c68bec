// One tick of the editor's 33 ms poll on a built editor at the standalone's size (the
// face at 1180 x 760, unscaled), then the paint of what the tick asked to repaint,
// offscreen, as the window paints it (the copy to the screen is left out):
//  - tickAtRest: nothing new since the last tick;
//  - tickAtRestRepaintingTheMeters, its peer: the same tick, then a paint of the four
//    areas a tick used to repaint every time whatever they showed (the bodies view, the
//    kit view, the kit line's strip, the strip above REC IN);
//  - tickWhileSounding: a pad sounds and the pattern runs: every tick brings new mode
//    levels, a new pad level and now and then the next step.
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/RepaintLog.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace vesk::tolvane;

namespace
{

struct Face
{
    Face()
    {
        rig->timerCallback();
        paint ({ rig->content.getLocalBounds() });
        log.take(); // what the first tick changed, painted just now
    }

    // Paints the face under those areas, as the window paints its dirty region.
    void paint (const std::vector<juce::Rectangle<int>>& areas)
    {
        if (areas.empty())
            return;
        juce::RectangleList<int> region;
        for (const auto& area : areas)
            region.add (area);
        juce::Graphics g (image);
        g.reduceClipRegion (region);
        rig->content.paintEntireComponent (g, false);
    }

    void tickAndPaint()
    {
        rig->timerCallback();
        paint (log.take());
    }

    // What a tick used to repaint on every tick: the views and strips that show meters.
    std::vector<juce::Rectangle<int>> meterAreas()
    {
        const auto& e = *rig;
        return { e.braskView.getBounds(), e.kitView.getBounds(),
                 juce::Rectangle<int>::leftTopRightBottom (e.kitArea.getX() + 390, e.kitArea.getY() + 8,
                                                           e.kitArea.getRight() - 74, e.kitArea.getY() + 22),
                 { e.recInKey.getX(), e.recInKey.getY() - 5, e.recInKey.getWidth(), 5 } };
    }

    vesk::test::EditorRig rig;
    juce::Image image { juce::Image::ARGB, 1180, 760, true, juce::SoftwareImageType() };
    vesk::test::RepaintLog log { rig->content };
};

void tickAtRest (benchmark::State& state)
{
    Face face;
    for (auto _ : state)
        face.tickAndPaint();
}

void tickAtRestRepaintingTheMeters (benchmark::State& state)
{
    Face face;
    const auto meters = face.meterAreas();
    for (auto _ : state)
    {
        face.tickAndPaint();
        face.paint (meters);
    }
}

void tickWhileSounding (benchmark::State& state)
{
    Face face;
    auto& engine = face.rig.processor->engineA;
    int tick = 0;
    for (auto _ : state)
    {
        {
            // A struck body rings down; the pattern steps about every fourth tick.
            const juce::SpinLock::ScopedLockType lock (engine.meterLock);
            auto& view = engine.view;
            const auto fall = (float) (tick % 30);
            for (int i = 0; i < 8; ++i)
                view.modeLevelA[i] = 0.02f / (1.0f + fall + (float) i);
            view.padLevel[0] = 0.3f / (1.0f + fall);
            view.strike = fall < 3 ? 0.8f : 0.0f;
            view.step = (tick / 4) % 16;
            view.activeVoices = fall < 20 ? 1 : 0;
        }
        ++tick;
        face.tickAndPaint();
    }
}

} // namespace

BENCHMARK (tickAtRest)->Unit (benchmark::kMicrosecond);
BENCHMARK (tickAtRestRepaintingTheMeters)->Unit (benchmark::kMicrosecond);
BENCHMARK (tickWhileSounding)->Unit (benchmark::kMicrosecond);
