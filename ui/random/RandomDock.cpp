#include "ui/random/RandomDock.h"

#include <algorithm>

namespace vesk::tolvane::ui
{

namespace
{

constexpr double startAmount = 60.0;

constexpr const char* amountTip =
    "AMOUNT: subtle (a nudge from where it is) .. wild (anything goes). After a roll it is live: drag it and "
    "the roll fades in / out from what you had (all the way left: yours back). Double-click = 60%";

// Every key is a pill, and leaves the keyboard focus with the dock: a key holding it
// would take Return as its own click, so after ticking a chip Return would untick it
// instead of rolling.
void dress (juce::Button& key)
{
    key.getProperties().set ("style", "pill");
    key.setWantsKeyboardFocus (false);
}

} // namespace

RandomDock::RandomDock (std::vector<Chip> chips, std::vector<Quick> quickPicks, const juce::StringArray& ticked,
                        Words wordsToUse)
    : words (std::move (wordsToUse))
{
    // Return rolls and Escape closes.
    setWantsKeyboardFocus (true);

    for (const auto& chip : chips)
    {
        auto key = std::make_unique<ChipButton> (chip.name);
        key->setTooltip (chip.tip);
        key->setClickingTogglesState (true);
        dress (*key);
        key->onClick = [this] {
            updateRollKey();
            repaint();
        };
        addAndMakeVisible (*key);
        chipKeys.push_back (std::move (key));
    }

    for (const auto& quick : quickPicks)
    {
        auto key = std::make_unique<juce::TextButton> (quick.name);
        dress (*key);
        // A count, not the ids: a pick naming as many chips as the dock has ticks them all.
        key->setTooltip ("Tick "
                         + ((size_t) quick.chips.size() == chipKeys.size() ? juce::String ("everything")
                                                                           : quick.chips.joinIntoString (", ")));
        // By index, so the click ticks the ids the key is kept with.
        const auto index = quickKeys.size();
        key->onClick = [this, index] { pick (quickKeys[index].second); };
        addAndMakeVisible (*key);
        quickKeys.emplace_back (std::move (key), quick.chips);
    }

    amountSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    amountSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    amountSlider.setRange (0.0, 100.0, 1.0);
    amountSlider.setValue (startAmount, juce::dontSendNotification);
    amountSlider.setDoubleClickReturnValue (true, startAmount, juce::ModifierKeys::altModifier);
    amountSlider.setTooltip (amountTip);
    amountSlider.onDragStart = [this] {
        dragging = true;
        if (onAmountStart)
            onAmountStart();
    };
    amountSlider.onDragEnd = [this] {
        dragging = false;
        if (onAmountEnd)
            onAmountEnd (amount());
    };
    amountSlider.onValueChange = [this] { amountChanged(); };
    addChildComponent (amountSlider);
    amountSlider.setVisible (words.amount);

    for (int i = 0; i < words.where.size(); ++i)
    {
        auto key = std::make_unique<juce::TextButton> (words.where[i]);
        dress (*key);
        key->setTooltip (words.whereTips[i]); // empty past the last tip
        key->onClick = [this, i] { chooseWhere (i); };
        addAndMakeVisible (*key);
        whereKeys.push_back (std::move (key));
    }
    chooseWhere (0);

    // Drawn filled: the dock's main key.
    dress (rollKey);
    rollKey.setToggleState (true, juce::dontSendNotification);
    rollKey.setButtonText (words.action);
    rollKey.setTooltip (words.actionTip);
    rollKey.onClick = [this] { roll(); };
    addAndMakeVisible (rollKey);

    dress (closeKey);
    closeKey.setButtonText (words.close);
    closeKey.setTooltip (words.closeTip);
    closeKey.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeKey);

    dress (originalKey);
    originalKey.onClick = [this] {
        if (onOriginal)
            onOriginal();
    };
    addChildComponent (originalKey);

    setOriginal (false, false);
    pick (ticked);
}

RandomDock::~RandomDock()
{
    // The framework's slider, deleted while the mouse still holds it, reports the end of
    // that drag from inside its own destructor: by then this dock is half gone and its
    // owner has let go of it. The owner ends such a drag itself before it closes the dock.
    amountSlider.onDragStart = nullptr;
    amountSlider.onDragEnd = nullptr;
    amountSlider.onValueChange = nullptr;
}

void RandomDock::roll()
{
    const auto ids = tickedIds();
    if (! ids.isEmpty() && onRoll)
        onRoll (ids, amount());
}

void RandomDock::pick (const juce::StringArray& ids)
{
    for (const auto& key : chipKeys)
        key->setToggleState (ids.contains (key->id), juce::dontSendNotification);
    updateRollKey();
    repaint();
}

void RandomDock::setOriginal (bool visible, bool backToRandom)
{
    const int code = (backToRandom ? 1 : 0) + 2 * (visible ? 1 : 0);
    if (code == originalState)
        return;
    originalState = code;

    originalKey.setVisible (visible);
    originalKey.setButtonText (backToRandom ? "BACK TO RANDOM" : "ORIGINAL");
    originalKey.setToggleState (backToRandom, juce::dontSendNotification);
    originalKey.setTooltip (backToRandom
                                ? "BACK TO RANDOM: the last roll again (one undo step)"
                                : "ORIGINAL: the sound you had before you rolled (one undo step). Click again: back to the roll");
    // The key is wider while it reads BACK TO RANDOM.
    resized();
    repaint();
}

bool RandomDock::keyPressed (const juce::KeyPress& key)
{
    if ((key.getModifiers().getRawFlags() & juce::ModifierKeys::allKeyboardModifiers) != 0)
        return false;

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        roll();
        return true;
    }
    return false;
}

bool RandomDock::anyTicked() const
{
    return std::any_of (chipKeys.begin(), chipKeys.end(), [] (const auto& key) { return key->getToggleState(); });
}

juce::StringArray RandomDock::tickedIds() const
{
    juce::StringArray ids;
    for (const auto& key : chipKeys)
        if (key->getToggleState())
            ids.add (key->id);
    return ids;
}

void RandomDock::updateRollKey()
{
    rollKey.setEnabled (anyTicked());
}

void RandomDock::chooseWhere (int i)
{
    const int last = std::max (0, (int) whereKeys.size() - 1);
    whereIndex = juce::jlimit (0, last, i);
    for (size_t k = 0; k < whereKeys.size(); ++k)
        whereKeys[k]->setToggleState ((int) k == whereIndex, juce::dontSendNotification);
    repaint();
}

float RandomDock::amount() const
{
    return (float) (amountSlider.getValue() / 100.0);
}

void RandomDock::amountChanged()
{
    // The strength word and the percentage follow the value.
    repaint();
    const float a = amount();
    if (dragging)
    {
        if (onAmountDrag)
            onAmountDrag (a);
        return;
    }

    // A change with no drag around it still reaches the owner as one whole gesture.
    if (onAmountStart)
        onAmountStart();
    if (onAmountDrag)
        onAmountDrag (a);
    if (onAmountEnd)
        onAmountEnd (a);
}

} // namespace vesk::tolvane::ui
