#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vesk::tolvane::ui
{

// The one dock behind RANDOM and RESET: chips for the parts of the sound, quick picks
// that tick a set of them, THIS PAD or EVERY PAD, the AMOUNT slider (RANDOM only), and
// a bottom row with a note line and the ORIGINAL, close and action keys.
//
// The dock changes nothing itself. Its owner says what each dock shows through the
// constructor, fills the hooks after building it, writes `note` after an action and
// reads `whereIndex` when the action hook runs. An empty hook is skipped, so a dock can
// be built, laid out and painted with none set.
class RandomDock : public juce::Component
{
public:
    // A part of the sound that can be ticked; the name is its key's text and its id, the
    // word the action hook receives and the state text keeps (compared exactly).
    struct Chip
    {
        juce::String name, tip;
    };

    // A key that ticks exactly the named chips.
    struct Quick
    {
        juce::String name;
        juce::StringArray chips;
    };

    // The wording of one dock; made by default it is RANDOM's, with the AMOUNT slider
    // and no where options (withWhere adds them).
    struct Words
    {
        juce::String title = "RANDOM", action = "ROLL", close = "CLOSE";
        juce::String actionTip = "ROLL (RETURN): roll again. Every roll is one undo step";
        juce::String closeTip = "Close RANDOM (ESC; the RANDOM key opens it again)";
        juce::String hint = "TICK WHAT CHANGES, THEN ROLL";
        bool amount = true;
        juce::StringArray where, whereTips;
    };

    // A chip key, which knows the chip it stands for.
    class ChipButton : public juce::TextButton
    {
    public:
        explicit ChipButton (const juce::String& chipId) : juce::TextButton (chipId), id (chipId) {}

        juce::String id;
    };

    // The chip's tooltip; an id the dock does not know comes back as it is.
    static juce::String partTip (const juce::String& id);

    // The words with the two where options, THIS PAD (0) and EVERY PAD (1), and their tips.
    static Words withWhere (Words words);

    // How strong an amount of 0 to 100 % rolls: SUBTLE below 25, MILD below 50, BOLD
    // below 80, WILD from 80 on.
    static juce::String strengthWord (int percent);
    // What the dock shows beside the slider: the word, two blanks, the percentage.
    static juce::String amountText (int percent);

    RandomDock (std::vector<Chip> chips, std::vector<Quick> quickPicks, const juce::StringArray& ticked, Words words);
    ~RandomDock() override;

    // Hands the ticked chips, in chip order, and the amount (0 to 1) to onRoll; with
    // nothing ticked it does nothing.
    void roll();

    // Ticks exactly the chips whose id is listed; ids that name no chip are ignored.
    void pick (const juce::StringArray& ids);

    // Shows, hides and relabels the ORIGINAL key: hidden, "ORIGINAL", or "BACK TO RANDOM"
    // lit while the sound from before the rolls is back. Does nothing when that is what
    // it shows already.
    void setOriginal (bool visible, bool backToRandom);

    // The amount, the ticked ids and the where choice: "60|STRIKER BODY|0".
    juce::String getState() const;
    // Reads getState's text leniently (a text with no "|" changes nothing); sets the
    // slider without notification, so no hook runs.
    void setState (const juce::String& text);

    void paint (juce::Graphics&) override;
    // Escape closes and Return rolls, both only with no modifier key held.
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    // The action (ROLL or RESET), with the ticked ids and the amount.
    std::function<void (const juce::StringArray& ids, float amount)> onRoll;
    // Asks the owner to close the dock (the close key, Escape); the owner deletes it later.
    std::function<void()> onClose;
    // The ORIGINAL / BACK TO RANDOM key.
    std::function<void()> onOriginal;
    // An AMOUNT change: one start, the values while it moves, one end. A change that
    // comes without a drag (a double-click, an Option-click) is one whole such gesture.
    std::function<void()> onAmountStart;
    std::function<void (float amount)> onAmountDrag;
    std::function<void (float amount)> onAmountEnd;

    std::vector<std::unique_ptr<ChipButton>> chipKeys;                                 // in chip order
    std::vector<std::pair<std::unique_ptr<juce::TextButton>, juce::StringArray>> quickKeys; // with the ids each ticks
    juce::TextButton rollKey { "ROLL" };
    juce::TextButton closeKey { "CLOSE" };
    juce::TextButton originalKey { "ORIGINAL" };
    juce::Slider amountSlider;
    juce::String note; // what the owner reports after an action; the hint shows while empty
    Words words;
    bool roomy = true;      // the last layout had room for the "AMOUNT" label (540 px or more)
    int originalState = -1; // the ORIGINAL key's last code, visible x 2 + backToRandom
    std::vector<std::unique_ptr<juce::TextButton>> whereKeys;
    int whereIndex = 0; // 0 THIS PAD, 1 EVERY PAD
    bool dragging = false; // between the slider's drag start and end

private:
    bool anyTicked() const;
    // The ids of the ticked chips, in chip order.
    juce::StringArray tickedIds() const;
    // The action key is enabled exactly while a chip is ticked.
    void updateRollKey();
    // Chooses where option i (kept within the options) and lights its key alone.
    void chooseWhere (int i);
    void amountChanged();
    float amount() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomDock)
};

} // namespace vesk::tolvane::ui
