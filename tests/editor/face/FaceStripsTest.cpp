// The face repainted a strip at a time, as the poll repaints it, shows inside each strip
// exactly the pixels a paint of the whole face shows: in both skins, at full size and
// scaled as the editor scales it, with sound in the meters.
#include "tests/editor/support/EditorRig.h"
#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

juce::Image paintFace (VeskTolvaneEditor& e, float scale, std::optional<juce::Rectangle<int>> clip)
{
    const auto w = (int) std::ceil (1180.0f * scale), h = (int) std::ceil (760.0f * scale);
    return render (w, h, [&] (juce::Graphics& g) {
        g.addTransform (juce::AffineTransform::scale (scale));
        if (clip)
            g.reduceClipRegion (*clip);
        e.content.paintEntireComponent (g, false);
    });
}

// The whole pixels that lie inside the strip once scaled, less its last column, into
// which the framework's rasteriser puts what crosses a clip's right edge 1/256 short
// (whether that is drawn whole or in pieces); scaled, less one more all round, where the
// clip's own edge blends.
juce::Rectangle<int> insidePixels (juce::Rectangle<int> strip, float scale)
{
    const auto s = strip.toFloat() * scale;
    const int edge = scale == 1.0f ? 0 : 1;
    return juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (s.getX()) + edge, (int) std::ceil (s.getY()) + edge,
                                                     (int) std::floor (s.getRight()) - edge - 1,
                                                     (int) std::floor (s.getBottom()) - edge);
}

TEST (FaceStrips, PaintAsTheWholeFacePaints)
{
    EditorRig rig;
    auto& e = *rig;
    rig.processor->inputLevel = 0.3f;
    rig.processor->held.pattern.level[1][2] = 0.72f;
    {
        const juce::SpinLock::ScopedLockType lock (rig.processor->engineA.meterLock);
        auto& view = rig.processor->engineA.view;
        view.modeLevelA[0] = 0.02f;
        view.padLevel[0] = 0.3f;
        view.step = 5;
        view.activeVoices = 2;
        view.cpuLoad = 0.07f;
    }
    e.timerCallback();

    // What the poll repaints, the strips a press or a closing bubble repaints, and
    // strips that cut through dots and panel edges.
    const juce::Rectangle<int> strips[] = {
        e.braskView.getBounds(),
        e.kitView.getBounds(),
        juce::Rectangle<int>::leftTopRightBottom (e.kitArea.getX() + 390, e.kitArea.getY() + 8, e.kitArea.getRight() - 74,
                                                  e.kitArea.getY() + 22),
        { e.recInKey.getX(), e.recInKey.getY() - 5, e.recInKey.getWidth(), 5 },
        e.statusStrip(),
        e.drawerView.getBounds(),
        { 5, 5, 37, 23 },
        { 601, 299, 123, 77 },
        { 1100, 700, 80, 60 },
    };
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        e.applySkin (skin);
        for (const float scale : { 1.0f, 0.85f, 1.3f })
        {
            const auto whole = paintFace (e, scale, std::nullopt);
            for (const auto& strip : strips)
            {
                SCOPED_TRACE (juce::String (skinName (skin)) + " at " + juce::String (scale) + ", strip "
                              + strip.toString());
                const auto inside = insidePixels (strip, scale);
                const auto part = paintFace (e, scale, strip);
                EXPECT_EQ (countDiffering (part.getClippedImage (inside), whole.getClippedImage (inside), 0), 0);
            }
        }
    }
}

} // namespace
