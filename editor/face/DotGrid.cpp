#include "editor/face/DotGrid.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vesk::tolvane
{

std::vector<DotLayer> dotGrid (const Palette& p, float W, float H)
{
    std::map<juce::uint32, DotLayer> byColour;
    if (W > 8.0f && H > 8.0f)
        for (float y = 8.0f; y < H; y += 16.0f)
            for (float x = 8.0f; x < W; x += 16.0f)
            {
                const auto d = std::hypot (0.32f * W - x, 0.28f * H - y) / (0.55f * W);
                const auto t = std::max (1.0f - d, 0.0f) * 0.05f + 0.02f;
                const auto colour = p[Palette::panel].interpolatedWith (p[Palette::ink], t);
                auto& layer = byColour[colour.getARGB()];
                const juce::Rectangle<float> circle (x - 1.3f, y - 1.3f, 2.6f, 2.6f);
                layer.dots.addEllipse (circle);
                layer.circles.push_back (circle);
            }

    std::vector<DotLayer> layers;
    for (auto& [argb, layer] : byColour)
    {
        layer.colour = juce::Colour (argb);
        layers.push_back (std::move (layer));
    }
    return layers;
}

void fillDots (juce::Graphics& g, const std::vector<DotLayer>& layers)
{
    const auto clip = g.getClipBounds();
    if (clip.isEmpty())
        return;

    // A repaint is often a few areas far apart (the bodies view and the kit grid), whose
    // bounds span most of the face: the clip is asked tile by tile which parts it lets
    // through. A tile counts when the clip reaches it or comes within a dot's radius and
    // the rasteriser's rounding of it, so every dot that can touch a pixel the clip lets
    // through is filled, and a few more that are clipped away.
    constexpr int tile = 64, reach = 4;
    const auto tiles = clip.expanded (reach);
    const int across = (tiles.getWidth() + tile - 1) / tile, down = (tiles.getHeight() + tile - 1) / tile;
    std::vector<bool> reached ((size_t) (across * down));
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column)
        {
            const juce::Rectangle<int> area (tiles.getX() + column * tile, tiles.getY() + row * tile, tile, tile);
            reached[(size_t) (row * across + column)] = g.clipRegionIntersects (area.expanded (reach));
        }
    const auto reaches = [&] (juce::Point<float> centre) {
        const auto column = (int) std::floor ((centre.x - (float) tiles.getX()) / (float) tile);
        const auto row = (int) std::floor ((centre.y - (float) tiles.getY()) / (float) tile);
        return column >= 0 && column < across && row >= 0 && row < down && reached[(size_t) (row * across + column)];
    };
    const bool everywhere = std::find (reached.begin(), reached.end(), false) == reached.end();

    for (const auto& layer : layers)
    {
        g.setColour (layer.colour);
        if (everywhere && clip.toFloat().contains (layer.dots.getBounds()))
        {
            g.fillPath (layer.dots);
            continue;
        }
        juce::Path some;
        for (const auto& circle : layer.circles)
            if (reaches (circle.getCentre()))
                some.addEllipse (circle);
        if (! some.isEmpty())
            g.fillPath (some);
    }
}

} // namespace vesk::tolvane
