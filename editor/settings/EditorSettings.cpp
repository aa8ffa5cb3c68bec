#include "editor/settings/EditorSettings.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane
{

Skin storedSkin (const juce::PropertySet& settings)
{
    return settings.getIntValue ("skin", 1) == 0 ? Skin::vesk : Skin::brask;
}

double storedScale (const juce::PropertySet& settings)
{
    // The framework's number reader accepts "nan" and "inf", and a clamp lets NaN through.
    auto scale = settings.getDoubleValue ("scale", 1.0);
    if (! std::isfinite (scale))
        scale = 1.0;
    return (double) (float) std::clamp (scale, minScale, maxScale);
}

double fittedScale (double scale, juce::Rectangle<int> freeArea)
{
    if (freeArea.getWidth() < 1 || freeArea.getHeight() < 1)
        return scale;
    const auto across = (freeArea.getWidth() - 16) / (double) faceWidth;
    const auto down = (freeArea.getHeight() - 64) / (double) faceHeight;
    return std::max (minScale, std::min ({ scale, across, down }));
}

juce::Rectangle<int> sizeAtScale (double scale)
{
    // nearbyint follows the default rounding mode, which takes halves to the even side.
    return { (int) std::nearbyint (faceWidth * scale), (int) std::nearbyint (faceHeight * scale) };
}

} // namespace vesk::tolvane
