/*
 * Describes the two uses of the shared dock as plain data: chip names, quick picks, first ticks
 * and wording. Each maker turns its names into chips with their tips and hands the lot to the
 * constructor, which creates the keys in list order. A name doubles as the chip's id, so the chip
 * list, quick picks, first ticks and tip table must spell it identically.
 */
#include "ui/random/TwoDocks.h"

#include <utility>
#include <vector>

namespace vesk::tolvane::ui
{

namespace
{

std::vector<RandomDock::Chip> chipsNamed (const juce::StringArray& names)
{
    std::vector<RandomDock::Chip> chips;
    for (const auto& name : names)
        chips.push_back ({ name, RandomDock::partTip (name) });
    return chips;
}

juce::StringArray theBuild()
{
    return { "STRIKER", "BODY", "WIRE", "DAMPER" };
}

} // namespace

std::unique_ptr<RandomDock> makeRandomDock()
{
    const juce::StringArray chips { "STRIKER", "BODY", "WIRE", "DAMPER", "PAD", "PARTS", "PATTERN", "CASE", "VAIVEN" };
    // ALL names eight of the nine chips and so unticks VAIVEN; its tooltip lists them. EVERYTHING
    // reuses the chip list, and its matching count of nine makes the tooltip read "Tick
    // everything".
    std::vector<RandomDock::Quick> quick {
        { "THE BUILD", theBuild() },
        { "THE THING ITSELF", { "PARTS" } },
        { "ALL", { "STRIKER", "BODY", "WIRE", "DAMPER", "PAD", "PARTS", "PATTERN", "CASE" } },
        { "EVERYTHING", chips },
    };
    return std::make_unique<RandomDock> (chipsNamed (chips), std::move (quick), juce::StringArray { "STRIKER", "BODY" },
                                         RandomDock::withWhere (RandomDock::Words {}));
}

RandomDock::Words resetWords()
{
    RandomDock::Words words;
    words.title = "RESET";
    words.action = "RESET";
    words.close = "CANCEL";
    words.actionTip = "RESET (RETURN): what is ticked goes back to the start, as one undo step";
    words.closeTip = "CANCEL (ESC): nothing changes. The RESET key opens it again";
    words.hint = "EVERYTHING ELSE STAYS (TEMPO, MY PARTS, MY PRESETS, THE MIDI MAP, SKIN, SIZE). UNDO TAKES IT BACK.";
    // This only hides the slider, which still starts at 60, so onRoll receives 0.6 unless a state
    // text has set another amount.
    words.amount = false;
    return RandomDock::withWhere (words);
}

std::unique_ptr<RandomDock> makeResetDock()
{
    const juce::StringArray chips { "STRIKER", "BODY", "WIRE", "DAMPER", "PAD", "CASE", "PLAY", "PARTS", "PATTERN", "SHORES" };
    std::vector<RandomDock::Quick> quick {
        { "SOUND ONLY", { "STRIKER", "BODY", "WIRE", "DAMPER", "CASE" } },
        { "ALL BUT THE PARTS AND PATTERN", { "STRIKER", "BODY", "WIRE", "DAMPER", "PAD", "CASE", "PLAY" } },
        { "EVERYTHING", chips },
    };
    return std::make_unique<RandomDock> (chipsNamed (chips), std::move (quick), theBuild(), resetWords());
}

} // namespace vesk::tolvane::ui
