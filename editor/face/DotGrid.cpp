#include "editor/face/DotGrid.h"

#include <cmath>
#include <map>

namespace vesk::tolvane
{

std::vector<DotLayer> dotGrid (const Palette& p, float W, float H)
{
    std::map<juce::uint32, juce::Path> byColour;
    if (W > 8.0f && H > 8.0f)
        for (float y = 8.0f; y < H; y += 16.0f)
            for (float x = 8.0f; x < W; x += 16.0f)
            {
                const auto d = std::hypot (0.32f * W - x, 0.28f * H - y) / (0.55f * W);
                const auto t = std::max (1.0f - d, 0.0f) * 0.05f + 0.02f;
                const auto colour = p[Palette::panel].interpolatedWith (p[Palette::ink], t);
                byColour[colour.getARGB()].addEllipse (x - 1.3f, y - 1.3f, 2.6f, 2.6f);
            }

    std::vector<DotLayer> layers;
    for (auto& [argb, dots] : byColour)
        layers.push_back ({ juce::Colour (argb), std::move (dots) });
    return layers;
}

} // namespace vesk::tolvane
