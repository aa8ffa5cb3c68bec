// The background's dots gathered into one path per colour paint exactly what drawing
// them one by one paints, in both skins, at full size and scaled; filled under a clip,
// only the dots near it, they paint inside it what the whole grid paints.
#include "editor/face/DotGrid.h"
#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using namespace vesk::tolvane;

void dotByDot (juce::Graphics& g, const Palette& p, float W, float H)
{
    for (float y = 8.0f; y < H; y += 16.0f)
        for (float x = 8.0f; x < W; x += 16.0f)
        {
            const auto d = std::hypot (0.32f * W - x, 0.28f * H - y) / (0.55f * W);
            const auto t = std::max (1.0f - d, 0.0f) * 0.05f + 0.02f;
            g.setColour (p[Palette::panel].interpolatedWith (p[Palette::ink], t));
            g.fillEllipse (x - 1.3f, y - 1.3f, 2.6f, 2.6f);
        }
}

TEST (DotGrid, PaintsWhatDotByDotPaints)
{
    constexpr float W = 1180.0f, H = 760.0f;
    for (const auto skin : { Skin::brask, Skin::vesk })
        for (const float scale : { 1.0f, 0.85f, 1.3f })
        {
            SCOPED_TRACE (juce::String (skin == Skin::brask ? "BRASK at " : "VESK at ") + juce::String (scale));
            const auto& p = getPalette (skin);
            const auto w = (int) std::ceil (W * scale), h = (int) std::ceil (H * scale);
            const auto layers = dotGrid (p, W, H);
            EXPECT_GT (layers.size(), 2u); // the glow shades them

            const auto grid = vesk::test::render (w, h, [&] (juce::Graphics& g) {
                g.fillAll (p[Palette::background]);
                g.addTransform (juce::AffineTransform::scale (scale));
                for (const auto& layer : layers)
                {
                    g.setColour (layer.colour);
                    g.fillPath (layer.dots);
                }
            });
            const auto single = vesk::test::render (w, h, [&] (juce::Graphics& g) {
                g.fillAll (p[Palette::background]);
                g.addTransform (juce::AffineTransform::scale (scale));
                dotByDot (g, p, W, H);
            });
            EXPECT_EQ (vesk::test::countDiffering (grid, single, 0), 0);
        }
}

TEST (DotGrid, UnderAClipPaintsWhatTheWholeGridPaintsInsideIt)
{
    using Areas = std::vector<juce::Rectangle<int>>;
    constexpr float W = 1180.0f, H = 760.0f;
    // A single dot, the gap between dots, a dot cut in half, one clipped to its rim,
    // strips along the edges, a wide area round the glow's centre, the last corner; two
    // areas far apart, and what a tick repaints while a pad sounds (the bodies view, the
    // kit grid, the kit line's strip, the strip above REC IN).
    const Areas clips[] = { { { 6, 6, 4, 4 } },
                            { { 13, 13, 6, 6 } },
                            { { 24, 20, 3, 8 } },
                            { { 9, 9, 20, 20 } },
                            { { 0, 0, 1180, 9 } },
                            { { 0, 300, 3, 460 } },
                            { { 250, 120, 400, 300 } },
                            { { 1170, 750, 10, 10 } },
                            { { 9, 9, 20, 20 }, { 601, 503, 30, 30 } },
                            { { 32, 88, 672, 242 }, { 34, 558, 668, 170 }, { 414, 536, 224, 14 }, { 912, 170, 60, 5 } } };
    for (const auto skin : { Skin::brask, Skin::vesk })
        for (const float scale : { 1.0f, 0.85f, 1.3f, 0.5f })
        {
            const auto& p = getPalette (skin);
            const auto layers = dotGrid (p, W, H);
            const auto w = (int) std::ceil (W * scale), h = (int) std::ceil (H * scale);
            const auto paint = [&] (const Areas* clip) {
                return vesk::test::render (w, h, [&] (juce::Graphics& g) {
                    g.fillAll (p[Palette::background]);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    if (clip != nullptr)
                    {
                        juce::RectangleList<int> region;
                        for (const auto& area : *clip)
                            region.add (area);
                        g.reduceClipRegion (region);
                    }
                    fillDots (g, layers);
                });
            };
            const auto whole = paint (nullptr);
            const auto everyPath = vesk::test::render (w, h, [&] (juce::Graphics& g) {
                g.fillAll (p[Palette::background]);
                g.addTransform (juce::AffineTransform::scale (scale));
                for (const auto& layer : layers)
                {
                    g.setColour (layer.colour);
                    g.fillPath (layer.dots);
                }
            });
            EXPECT_EQ (vesk::test::countDiffering (whole, everyPath, 0), 0);

            for (const auto& clip : clips)
            {
                const auto part = paint (&clip);
                for (const auto& area : clip)
                {
                    SCOPED_TRACE (juce::String (skin == Skin::brask ? "BRASK at " : "VESK at ") + juce::String (scale)
                                  + ", area " + area.toString() + " of " + juce::String ((int) clip.size()));
                    // The pixels wholly inside the area, less its last column, into which
                    // the rasteriser puts what crosses a clip's right edge 1/256 short;
                    // scaled, less one more all round, where the clip's own edge blends.
                    const auto s = area.toFloat() * scale;
                    const int edge = scale == 1.0f ? 0 : 1;
                    const auto inside = juce::Rectangle<int>::leftTopRightBottom (
                        (int) std::ceil (s.getX()) + edge, (int) std::ceil (s.getY()) + edge,
                        (int) std::floor (s.getRight()) - edge - 1, (int) std::floor (s.getBottom()) - edge);
                    if (inside.isEmpty())
                        continue;
                    EXPECT_EQ (vesk::test::countDiffering (part.getClippedImage (inside), whole.getClippedImage (inside), 0),
                               0);
                }
            }
        }
}

TEST (DotGrid, NoneOnAFaceTooSmallForOne)
{
    EXPECT_TRUE (dotGrid (getPalette (Skin::brask), 8.0f, 760.0f).empty());
    EXPECT_TRUE (dotGrid (getPalette (Skin::brask), 1180.0f, 0.0f).empty());
    EXPECT_EQ (dotGrid (getPalette (Skin::brask), 9.0f, 9.0f).size(), 1u);
}

} // namespace
