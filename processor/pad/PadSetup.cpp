/*
 * Builds the pad's factory templates and decides which parameters a pad may move and which menu
 * group each belongs to. Callers work in parameter indices; the two builders look up each index in
 * the parameter table and store its id, so a template holds no index. padTemplates() feeds them
 * fixed lists, while the last two functions depend on the table's order: the pads' slots first,
 * then the globals up to OUTPUT.
 */
#include "processor/pad/PadSetup.h"
#include "core/params/ParamSpec.h"

namespace vesk::tolvane
{

pad::Template axesTemplate (const juce::String& name, std::array<int, 4> indices)
{
    pad::Template t;
    t.name = name;
    // Only t is filled here; c and down keep the defaults of the Template.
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
    const auto pad1 = [] (int slotIndex) { return padParam (0, slotIndex); };
    // padParam counts pads from 0, but padLevel takes the number a user sees: padLevel (4) is the
    // level of pad index 3.
    const auto padLevel = [] (int pad) { return padParam (pad - 1, slot::level); };
    using namespace slot;
    using namespace global;
    // "WHERE YOU HIT" names the mode count on W, which is no pad target (it is stepped):
    // the template keeps the id, and W moves nothing.
    return {
        axesTemplate ("THE BODY", { pad1 (aSize), pad1 (aDecay), pad1 (aMaterial), pad1 (aBright) }),
        axesTemplate ("THE STRIKE", { pad1 (hard), pad1 (strTime), pad1 (grit), pad1 (bend) }),
        axesTemplate ("WHERE YOU HIT", { pad1 (aPosition), pad1 (aStretch), pad1 (hard), pad1 (aModes) }),
        axesTemplate ("TWO BODIES", { pad1 (wireAmount), pad1 (bSize), pad1 (bDecay), pad1 (wireBack) }),
        axesTemplate ("THE DAMPER", { pad1 (felt), pad1 (hand), pad1 (aDecay), pad1 (bDecay) }),
        axesTemplate ("TUNE AND BEND", { pad1 (tune), pad1 (bend), pad1 (glide), pad1 (aStretch) }),
        axesTemplate ("THE CASE", { spaceSize, spaceDecay, spaceLevel, echoFeedback }),
        axesTemplate ("SEND AND THROW", { pad1 (space), pad1 (echo), echoFeedback, echoLevel }),
        cornersTemplate ("FOUR OBJECTS", { { { pad1 (aSize), up }, { pad1 (aMaterial), up }, { pad1 (aDecay), down },
                                             { pad1 (aBright), up } } }),
        cornersTemplate ("CHOKE AND BLOOM", { { { pad1 (hand), up }, { spaceDecay, up }, { pad1 (felt), up },
                                                { pad1 (aDecay), up } } }),
        cornersTemplate ("INTO THE CASE", { { { pad1 (space), up }, { pad1 (echo), up }, { pad1 (grit), up },
                                              { echoFeedback, up } } }),
        cornersTemplate ("DROP OUT", { { { padLevel (1), down }, { padLevel (2), down }, { padLevel (3), down },
                                       { padLevel (4), down } } }),
    };
}

std::vector<int> padTargetIndices()
{
    std::vector<int> indices;
    // The bound is inclusive, so OUTPUT itself is tested like the rest.
    for (int i = 0; i <= global::output; ++i)
        if (getParamSpec (i).kind == ParamSpec::realKind)
            indices.push_back (i);
    return indices;
}

juce::String padGroupOf (int index)
{
    if (index < 0 || index > global::output)
        return {};
    // Whole division finds the pad: index slotsPerPad - 1 still gives PAD 1, index slotsPerPad
    // gives PAD 2.
    if (index < firstGlobal)
        return "PAD " + juce::String (index / slotsPerPad + 1);
    // Each test relies on those above having returned, so a global's group follows from its place
    // in the table alone.
    if (index <= global::swing)
        return "PLAY";
    if (index < global::output)
        return "CASE";
    return "OUTPUT";
}

} // namespace vesk::tolvane
