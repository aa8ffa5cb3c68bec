/*
 * Supplies the dock's fixed wording: chip tips, where options and the amount's text. The functions
 * are static and touch no dock, so tips and options can be gathered before the constructor that
 * takes them runs.
 */
#include "ui/random/RandomDock.h"

namespace vesk::tolvane::ui
{

juce::String RandomDock::partTip (const juce::String& id)
{
    static const std::pair<const char*, const char*> tips[] = {
        { "STRIKER", "STRIKER: its type, hardness, time and grit" },
        { "BODY", "BODY: A's size, decay, material, position, bright, stretch; B's size, decay, material" },
        { "WIRE", "WIRE: its type, amount and back (it never switches the wire on)" },
        { "DAMPER", "DAMPER: felt on the body and the hand that chokes it" },
        { "PAD", "PAD: tune and pan (RESET: level and sends too)" },
        { "PARTS", "PARTS: other parts from the drawer for A, and for B where the wire is on. RESET: the cardboard box" },
        { "PATTERN", "PATTERN: a new row of steps. RESET: an empty row, 16 long" },
        { "CASE", "CASE: SPACE and ECHO: types, size, decay, time, feedback (their levels stay)" },
        { "PLAY", "PLAY: KIT / KEYS, PATTERN on, rate and swing" },
        { "VAIVEN", "VAIVEN: new shores from the factory presets and a route (wilder: the tide too); ZEDERA turns on" },
        { "SHORES", "SHORES: ZEDERA's shores B .. H empty (A is always the knobs)" },
    };
    // Compares text, not pointers, and case counts: "BODY" finds its row, "Body" would come back
    // unchanged.
    for (const auto& [chip, tip] : tips)
        if (id == chip)
            return tip;
    return id;
}

RandomDock::Words RandomDock::withWhere (Words words)
{
    // Position carries the meaning: whereIndex and the last field of the state text hold 0 or 1,
    // so swapping the two would turn a kept choice into the other. The tips pair up by the same
    // index.
    words.where = juce::StringArray ("THIS PAD", "EVERY PAD");
    words.whereTips = juce::StringArray ("THIS PAD: only the selected pad's build (and its row of steps)",
                                         "EVERY PAD: all eight builds, not only the selected one");
    return words;
}

juce::String RandomDock::strengthWord (int percent)
{
    // Each bound belongs to the stronger word: 24 is SUBTLE, 25 is MILD, and the starting 60 is
    // BOLD.
    return percent < 25 ? "SUBTLE" : percent < 50 ? "MILD" : percent < 80 ? "BOLD" : "WILD";
}

juce::String RandomDock::amountText (int percent)
{
    return strengthWord (percent) + "  " + juce::String (percent) + "%";
}

} // namespace vesk::tolvane::ui
