#include "ui/random/RandomDock.h"

#include <algorithm>

namespace vesk::tolvane::ui
{

namespace
{

// The whole number at the start of a field, read as a person would type it: blanks
// skipped, an optional sign, then the digits up to the first that is not one; 0 when
// there are none. Long runs of digits saturate rather than overflow.
int leadingNumber (const juce::String& field)
{
    auto text = field.trimStart();
    bool negative = false;
    if (text.startsWithChar ('-') || text.startsWithChar ('+'))
    {
        negative = text[0] == '-';
        text = text.substring (1);
    }

    constexpr int ceiling = 1000000;
    int value = 0;
    for (auto c = text.getCharPointer(); juce::CharacterFunctions::isDigit (*c); ++c)
        value = std::min (ceiling, value * 10 + (int) (*c - '0'));
    return negative ? -value : value;
}

} // namespace

juce::String RandomDock::getState() const
{
    return juce::String (juce::roundToInt (amountSlider.getValue())) + "|" + tickedIds().joinIntoString (" ") + "|"
           + juce::String (whereIndex);
}

void RandomDock::setState (const juce::String& text)
{
    // An absent or damaged setting keeps what the constructor set.
    const int bar = text.indexOfChar ('|');
    if (bar < 0)
        return;

    amountSlider.setValue (juce::jlimit (0, 100, leadingNumber (text.substring (0, bar))), juce::dontSendNotification);

    const auto rest = text.substring (bar + 1);
    const int secondBar = rest.indexOfChar ('|');
    juce::StringArray ids;
    ids.addTokens (secondBar < 0 ? rest : rest.substring (0, secondBar), " ", "");
    ids.removeEmptyStrings();
    pick (ids);

    chooseWhere (secondBar < 0 ? 0 : leadingNumber (rest.substring (secondBar + 1)));
}

} // namespace vesk::tolvane::ui
