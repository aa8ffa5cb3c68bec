#include "editor/app/SavedState.h"

#include <limits>

namespace vesk::brask
{

namespace
{

// The characters that the framework's Base64 reader takes six bits from ('+' to 'z');
// it skips every other one.
bool isBase64Character (juce::juce_wchar c)
{
    return c >= '+' && c <= 'z';
}

} // namespace

bool countFitsItsText (const juce::String& base64)
{
    const auto dot = base64.indexOfChar ('.');
    if (dot < 1 || dot > 10)
        return false;

    const auto count = base64.substring (0, dot);
    if (! count.containsOnly ("0123456789"))
        return false;
    const auto bytes = count.getLargeIntValue();
    if (bytes > std::numeric_limits<int>::max())
        return false;

    juce::int64 characters = 0;
    for (auto p = base64.getCharPointer() + dot + 1; ! p.isEmpty(); ++p)
        if (isBase64Character (*p))
            ++characters;

    return characters == (bytes * 8 + 5) / 6;
}

bool dropDamagedState (juce::PropertySet& settings)
{
    const auto text = settings.getValue ("filterState");
    if (text.isEmpty() || countFitsItsText (text))
        return false;
    settings.removeValue ("filterState");
    return true;
}

} // namespace vesk::brask
