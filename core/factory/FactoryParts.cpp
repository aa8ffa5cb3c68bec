/*
 * Builds the library of named parts once, on first request, and looks parts up in it by name. An
 * ideal part starts as a list of mode frequencies relative to f0; a shape chosen by kind then
 * gives those modes their decays and amplitudes, and a short waveform is added. The measured parts
 * are parsed from stored text instead. Position matters: the empty body has to come first, because
 * new drafts and the lookup with a fallback both rely on part 0.
 */
#include "core/factory/FactoryParts.h"
#include "core/factory/FactoryPartData.h"
#include "core/params/PartText.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane
{
namespace
{
    constexpr float pi = 3.14159265358979f;

    // The order of the ratios matters as well as their values, since makeIdeal weakens modes by
    // position. An unknown kind gives an empty list.
    std::vector<float> idealRatios (Ideal kind)
    {
        std::vector<float> r;
        switch (kind)
        {
            case idealString:
                // The square root stretches high partials as stiffness does: partial 1 sits at
                // 1.0002 and partial 32 near 37.99 instead of 32.
                for (int n = 1; n <= 32; ++n)
                    r.push_back ((float) n * std::sqrt (1.0f + 0.0004f * (float) (n * n)));
                break;
            case idealBar:
                for (int k = 1; k <= 12; ++k)
                {
                    // Approximates a bar with free ends: x is 1, 5/3, 7/3 and so on, giving ratios
                    // 1, 2.78 and 5.44.
                    const float x = (float) (2 * k + 1) / 3.0f;
                    r.push_back (x * x);
                }
                break;
            case idealSkin:
                r = { 1.0f, 1.594f, 2.136f, 2.296f, 2.653f, 2.918f, 3.156f, 3.501f, 3.6f, 3.652f,
                      4.06f, 4.154f, 4.23f, 4.601f, 4.832f, 4.903f, 5.131f, 5.412f, 5.54f, 5.65f };
                break;
            case idealPlate:
                // generated m outer, n inner; only the first 32 are kept, so (6,3)..(6,6) never are
                for (int m = 1; m <= 6; ++m)
                    for (int n = 1; n <= 6 && r.size() < 32; ++n)
                        r.push_back (((float) (m * m) + 1.37f * (float) (n * n)) / 2.37f);
                // The loops do not run in rising order: (1,6) gives about 21.2 and the next pair,
                // (2,1), about 2.27. Sorting puts the low modes first, where amplitudes are
                // largest.
                std::sort (r.begin(), r.end());
                break;
            case idealTube:
                for (int k = 0; k <= 15; ++k)
                    r.push_back ((float) (2 * k + 1));
                break;
            case idealBell:
                // The lowest mode is half of f0, so a bell at 440 starts at 220.
                r = { 0.5f, 1.0f, 1.183f, 1.506f, 2.0f, 2.514f, 2.662f, 3.011f, 4.166f, 5.433f, 6.796f, 8.215f };
                break;
            default:
                break;
        }
        return r;
    }

    // D is the decay at ratio 1, E how steeply decay falls with ratio, P how steeply amplitude
    // falls with mode number.
    struct IdealShape { float D, E, P; };

    IdealShape idealShape (Ideal kind)
    {
        switch (kind)
        {
            case idealString: return { 3.0f, 0.5f, 1.0f };
            case idealBar:    return { 2.2f, 0.4f, 0.4f };
            case idealSkin:   return { 0.6f, 1.0f, 0.5f };
            case idealPlate:  return { 2.6f, 0.35f, 0.3f };
            case idealTube:   return { 1.4f, 0.8f, 1.2f };
            case idealBell:   return { 5.0f, 0.45f, 0.35f };
            default:          return { 1.0f, 1.0f, 1.0f };
        }
    }

    NamedPart cardboardBox()
    {
        NamedPart box { "CARDBOARD BOX", "IDEAL", {} };
        auto& p = box.part;
        p.f0 = 58.0f;
        const float modes[8][3] = { { 1, 0.42f, 1 },     { 1.52f, 0.25f, 0.6f }, { 2.17f, 0.17f, 0.45f },
                                    { 2.61f, 0.12f, 0.3f }, { 3.48f, 0.08f, 0.2f }, { 4.9f, 0.06f, 0.12f },
                                    { 6.3f, 0.05f, 0.08f }, { 8.1f, 0.04f, 0.05f } };
        p.count = 8;
        for (int i = 0; i < 8; ++i)
        {
            p.ratio[i] = modes[i][0];
            p.decay[i] = modes[i][1];
            p.amp[i] = modes[i][2];
        }
        p.nSamples = 96;
        for (int j = 0; j < 96; ++j)
            p.samples[j] = std::sin (pi * (float) j / 96.0f);
        return box;
    }

    std::vector<NamedPart> buildLibrary()
    {
        std::vector<NamedPart> parts;
        parts.reserve (37);
        parts.push_back (cardboardBox());

        const std::pair<const char*, std::pair<Ideal, float>> ideals[] = {
            { "STRING", { idealString, 110.0f } }, { "BAR", { idealBar, 440.0f } },
            { "SKIN", { idealSkin, 90.0f } },      { "PLATE", { idealPlate, 180.0f } },
            { "TUBE", { idealTube, 220.0f } },     { "BELL", { idealBell, 440.0f } },
        };
        for (const auto& [name, kindAndF0] : ideals)
            parts.push_back ({ name, "IDEAL", makeIdeal (kindAndF0.first, kindAndF0.second) });

        for (int i = 0; i < numMeasuredPartRows; ++i)
        {
            const auto& row = measuredPartRows[i];
            Part part;
            // Text that fails to parse is skipped, which shortens the list and moves later parts
            // down one index.
            if (fromText (row.text, part))
                parts.push_back ({ row.name, row.family, part });
        }
        return parts;
    }
} // namespace

Part makeIdeal (Ideal kind, float f0)
{
    Part p;
    p.f0 = f0;

    const auto ratios = idealRatios (kind);
    const auto shape = idealShape (kind);
    p.count = std::min ((int) ratios.size(), Part::maxModes);
    for (int i = 0; i < p.count; ++i)
    {
        const float r = ratios[(size_t) i];
        p.ratio[i] = r;
        // For the bar's second mode this is 2.2 / pow (2.78, 0.4), about 1.46, with an amplitude
        // of 1 / pow (2, 0.4), about 0.76. The floor of 0.5 equals the bell's lowest ratio.
        p.decay[i] = std::clamp (shape.D / std::pow (std::max (r, 0.5f), shape.E), 0.02f, 30.0f);
        p.amp[i] = 1.0f / std::pow ((float) (i + 1), shape.P);
    }

    // One sine cycle whose negative half is scaled to 0.4.
    p.nSamples = 96;
    for (int j = 0; j < 96; ++j)
    {
        const float s = std::sin (2.0f * pi * (float) j / 96.0f);
        p.samples[j] = j < 48 ? s : 0.4f * s;
    }
    return p;
}

const std::vector<NamedPart>& getFactoryParts()
{
    static const std::vector<NamedPart> parts = buildLibrary();
    return parts;
}

int findFactoryPart (const juce::String& name)
{
    const auto& parts = getFactoryParts();
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name)
            return (int) i;
    return -1;
}

const NamedPart& factoryPartOrFirst (const juce::String& name)
{
    // A miss gives -1, which max turns into 0; that index exists because buildLibrary adds the box
    // unconditionally.
    return getFactoryParts()[(size_t) std::max (0, findFactoryPart (name))];
}

} // namespace vesk::tolvane
