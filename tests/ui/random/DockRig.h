#pragma once

// The RANDOM and RESET docks as the editor makes them (their chips, quick picks, first
// ticks and words, from the builders the editor calls), the chip lists they are held
// to, and hooks that write down every call in order.
#include "tests/support/MessagePump.h"

#include "ui/random/RandomDock.h"
#include "ui/random/TwoDocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace vesk::test
{

using tolvane::ui::RandomDock;

inline std::vector<RandomDock::Chip> chipsNamed (const juce::StringArray& names)
{
    std::vector<RandomDock::Chip> chips;
    for (const auto& name : names)
        chips.push_back ({ name, RandomDock::partTip (name) });
    return chips;
}

inline const juce::StringArray& randomChipNames()
{
    static const juce::StringArray names { "STRIKER", "BODY", "WIRE", "DAMPER", "PAD", "PARTS", "PATTERN", "CASE", "VAIVEN" };
    return names;
}

inline const juce::StringArray& resetChipNames()
{
    static const juce::StringArray names { "STRIKER", "BODY", "WIRE", "DAMPER", "PAD", "CASE", "PLAY", "PARTS", "PATTERN", "SHORES" };
    return names;
}

// The two docks exactly as the editor builds them.
using tolvane::ui::makeRandomDock;
using tolvane::ui::makeResetDock;
using tolvane::ui::resetWords;

// The dock the test support of the editor makes: no chips, no quick picks, no where.
inline std::unique_ptr<RandomDock> makeBareDock()
{
    return std::make_unique<RandomDock> (std::vector<RandomDock::Chip> {}, std::vector<RandomDock::Quick> {},
                                         juce::StringArray {}, RandomDock::Words {});
}

// Fills all six hooks; each call is written down as a word, with its amount to two
// places ("drag 0.60") and the ids it was handed ("roll STRIKER BODY 0.60").
struct HookLog
{
    explicit HookLog (RandomDock& dock)
    {
        dock.onRoll = [this] (const juce::StringArray& ids, float amount) {
            calls.add ("roll " + ids.joinIntoString (" ") + " " + juce::String (amount, 2));
        };
        dock.onClose = [this] { calls.add ("close"); };
        dock.onOriginal = [this] { calls.add ("original"); };
        dock.onAmountStart = [this] { calls.add ("start"); };
        dock.onAmountDrag = [this] (float amount) { calls.add ("drag " + juce::String (amount, 2)); };
        dock.onAmountEnd = [this] (float amount) { calls.add ("end " + juce::String (amount, 2)); };
    }

    juce::StringArray calls;
};

// The dock's keys by their text.
inline RandomDock::ChipButton& chip (RandomDock& dock, const juce::String& id)
{
    for (auto& key : dock.chipKeys)
        if (key->id == id)
            return *key;
    throw std::runtime_error ("no chip " + id.toStdString());
}

inline juce::TextButton& quickKey (RandomDock& dock, const juce::String& name)
{
    for (auto& quick : dock.quickKeys)
        if (quick.first->getButtonText() == name)
            return *quick.first;
    throw std::runtime_error ("no quick key " + name.toStdString());
}

inline juce::StringArray tickedIds (const RandomDock& dock)
{
    juce::StringArray ids;
    for (const auto& key : dock.chipKeys)
        if (key->getToggleState())
            ids.add (key->id);
    return ids;
}

// A click as the framework delivers it: posted, then handled on the message loop. The
// marker posted after it arrives once the click has been handled.
inline void press (juce::Button& key)
{
    key.triggerClick();
    auto handled = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([handled] { *handled = true; });
    ASSERT_TRUE (pumpUntil ([&] { return *handled; })) << "the click was never delivered";
}

} // namespace vesk::test
