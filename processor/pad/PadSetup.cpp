#include "processor/pad/PadSetup.h"
#include "core/params/ParamSpec.h"

namespace vesk::tolvane
{

pad::Template axesTemplate (const juce::String& name, std::array<int, 4> indices)
{
    pad::Template t;
    t.name = name;
    t.corners = false;
    for (size_t i = 0; i < 4; ++i)
        t.t[i] = getParamSpec (indices[i]).id;
    return t;
}

pad::Template cornersTemplate (const juce::String& name, std::array<std::pair<int, bool>, 4> corners)
{
    pad::Template t;
    t.name = name;
    t.corners = true;
    for (size_t i = 0; i < 4; ++i)
    {
        t.c[i] = getParamSpec (corners[i].first).id;
        t.down[i] = corners[i].second;
    }
    return t;
}

std::vector<pad::Template> padTemplates()
{
    constexpr bool down = true, up = false;
    // "WHERE YOU HIT" names the mode count on W, which is no pad target (it is stepped):
    // the template keeps the id, and W moves nothing.
    return {
        axesTemplate ("THE BODY", { 11, 12, 13, 15 }),
        axesTemplate ("THE STRIKE", { 7, 8, 9, 31 }),
        axesTemplate ("WHERE YOU HIT", { 14, 16, 7, 17 }),
        axesTemplate ("TWO BODIES", { 20, 22, 23, 21 }),
        axesTemplate ("THE DAMPER", { 27, 28, 12, 23 }),
        axesTemplate ("TUNE AND BEND", { 3, 31, 32, 16 }),
        axesTemplate ("THE CASE", { 270, 271, 272, 276 }),
        axesTemplate ("SEND AND THROW", { 4, 5, 276, 277 }),
        cornersTemplate ("FOUR OBJECTS", { { { 11, up }, { 13, up }, { 12, down }, { 15, up } } }),
        cornersTemplate ("CHOKE AND BLOOM", { { { 28, up }, { 271, up }, { 27, up }, { 12, up } } }),
        cornersTemplate ("INTO THE CASE", { { { 4, up }, { 5, up }, { 9, up }, { 276, up } } }),
        cornersTemplate ("DROP OUT", { { { 1, down }, { 34, down }, { 67, down }, { 100, down } } }),
    };
}

std::vector<int> padTargetIndices()
{
    std::vector<int> indices;
    for (int i = 0; i <= global::output; ++i)
        if (getParamSpec (i).kind == ParamSpec::realKind)
            indices.push_back (i);
    return indices;
}

juce::String padGroupOf (int index)
{
    if (index < 0 || index > global::output)
        return {};
    if (index < firstGlobal)
        return "PAD " + juce::String (index / slotsPerPad + 1);
    if (index <= global::swing)
        return "PLAY";
    if (index < global::output)
        return "CASE";
    return "OUTPUT";
}

} // namespace vesk::tolvane
