#include "editor/face/DotGrid.h"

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
    // The clip's bounds hold every pixel the clip lets through; the reach keeps in every
    // dot whose edge the rasteriser's rounding could carry into them.
    constexpr float reach = 2.0f;
    const auto clip = g.getClipBounds().toFloat();
    const auto near = clip.expanded (reach);
    for (const auto& layer : layers)
    {
        g.setColour (layer.colour);
        if (clip.contains (layer.dots.getBounds()))
        {
            g.fillPath (layer.dots);
            continue;
        }
        juce::Path some;
        for (const auto& circle : layer.circles)
            if (near.intersects (circle))
                some.addEllipse (circle);
        if (! some.isEmpty())
            g.fillPath (some);
    }
}

} // namespace vesk::tolvane
