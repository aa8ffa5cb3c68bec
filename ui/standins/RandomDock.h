#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vesk::tolvane::ui
{

// Stands in for the dock that RANDOM and RESET share until the dock itself is built:
// its records and what it was made with, and no children yet.
class RandomDock : public juce::Component
{
public:
    struct Chip
    {
        juce::String name, tip;
    };

    struct Quick
    {
        juce::String name;
        juce::StringArray chips;
    };

    struct Words
    {
        juce::String title = "RANDOM", action = "ROLL", close = "CLOSE";
        juce::String actionTip = "ROLL (RETURN): roll again. Every roll is one undo step";
        juce::String closeTip = "Close RANDOM (ESC; the RANDOM key opens it again)";
        juce::String hint = "TICK WHAT CHANGES, THEN ROLL";
        bool amount = true;
        juce::StringArray where, whereTips;
    };

    RandomDock (std::vector<Chip> chipsToShow, std::vector<Quick> quickPicks, juce::StringArray ticked, Words wordsToUse)
        : chips (std::move (chipsToShow)), quick (std::move (quickPicks)), firstTicks (std::move (ticked)),
          words (std::move (wordsToUse))
    {
    }

    std::function<void()> onClose;
    std::function<void (const juce::String&)> onSay;

    std::vector<Chip> chips;
    std::vector<Quick> quick;
    juce::StringArray firstTicks;
    Words words;
};

} // namespace vesk::tolvane::ui
