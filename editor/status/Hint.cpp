/*
 * Picks one line of text by testing parameters in a fixed order, so an earlier match hides the
 * later ones. The reasons for silence or a missing sound come first, then what the steps are
 * doing.
 */
#include "editor/status/Hint.h"

#include "core/params/ParamSpec.h"

namespace vesk::tolvane
{

bool hasAnyStep (const Pattern& pattern)
{
    for (const auto& row : pattern.level)
        for (const auto level : row)
            if (level > 0.0f)
                return true;
    return false;
}

juce::String standingHint (int pad, const std::function<float (int)>& valueOf, const Pattern& pattern)
{
    // Pads count from 0 in the code and from 1 in the text, so pad 0 reads PAD 1.
    const juce::String n (pad + 1);
    const auto slotValue = [&] (int s) { return valueOf (padParam (pad, s)); };

    if (slotValue (slot::on) < 0.5f)
        return "PAD " + n + " IS OFF (07 PAD)  |  IT PLAYS NOTHING";
    if (slotValue (slot::level) < 0.01f)
        return "PAD " + n + " LEVEL ALL THE WAY DOWN (07 PAD)";
    if (valueOf (global::output) < -23.0f)
        return "OUTPUT ALL THE WAY DOWN (09 PLAY)";
    if (slotValue (slot::aOn) < 0.5f && slotValue (slot::wireOn) < 0.5f)
        return "BODY A OFF  |  YOU HEAR THE STRIKER ALONE";
    if (slotValue (slot::wireOn) > 0.5f && slotValue (slot::bLevel) < 0.01f)
        return "WIRE ON, B LEVEL AT 0  |  B CHANGES A, BUT YOU DON'T HEAR B";

    // Both cases below speak of the pattern, so an empty one ends the search here, even in KEYS
    // mode.
    if (! hasAnyStep (pattern))
        return {};
    constexpr int keys = 1;
    if ((int) valueOf (global::playMode) == keys)
        return "KEYS: THE KEYS PLAY PAD " + n + "; THE PATTERN STILL PLAYS THE KIT";
    if (valueOf (global::seqOn) < 0.5f)
        return "PATTERN OFF (09 PLAY)  |  THE STEPS WAIT";
    return {};
}

} // namespace vesk::tolvane
