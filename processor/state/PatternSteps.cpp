#include "processor/state/PatternSteps.h"
#include "core/params/NumberText.h"
#include "core/params/FileValues.h"

#include <cmath>

namespace vesk::tolvane
{
namespace
{
    // The integer at the start of text (0 when no digits start it), limited to lo..hi,
    // so a long row of digits never wraps around into range.
    int leadingInt (const juce::String& text, int lo, int hi)
    {
        return vesk::filevalues::integer (juce::var (text), 0, lo, hi);
    }

    juce::String cell (int row, int step, char sign)
    {
        return juce::String (row) + "." + juce::String (step) + juce::String::charToString ((juce::juce_wchar) sign);
    }

    // "row.step" before sign; false when the token is not a cell of the pattern.
    bool cellOf (const juce::String& token, const juce::String& sign, int& row, int& step)
    {
        if (! token.contains (sign))
            return false;
        row = leadingInt (token.upToFirstOccurrenceOf (".", false, false), -1, Pattern::rows);
        step = leadingInt (token.fromFirstOccurrenceOf (".", false, false).upToFirstOccurrenceOf (sign, false, false),
                           -1, Pattern::steps);
        return token.contains (".") && row >= 0 && row < Pattern::rows && step >= 0 && step < Pattern::steps;
    }

    // Clamped to lo..hi; a number that is not finite takes rest instead.
    float clampedOr (double value, float lo, float hi, float rest)
    {
        return std::isfinite (value) ? (float) juce::jlimit ((double) lo, (double) hi, value) : rest;
    }

    juce::StringArray split (const juce::String& text, const char* separator)
    {
        juce::StringArray pieces;
        pieces.addTokens (text, separator, {});
        return pieces;
    }
} // namespace

juce::String toStepsText (const Pattern& pattern)
{
    juce::StringArray levels, lengths, extras;
    for (int r = 0; r < Pattern::rows; ++r)
    {
        for (int s = 0; s < Pattern::steps; ++s)
        {
            if (pattern.level[r][s] > 0.0f)
            {
                auto token = cell (r, s, '=') + fixedText (pattern.level[r][s], 3);
                if (pattern.position[r][s] >= 0.0f)
                    token << "@" << fixedText (pattern.position[r][s], 3);
                levels.add (token);
            }
            if (pattern.chance[r][s] < 1.0f || pattern.pitch[r][s] != 0.0f)
                extras.add (cell (r, s, '~') + fixedText (pattern.chance[r][s], 3) + "^" + fixedText (pattern.pitch[r][s], 2));
        }
        lengths.add (juce::String (pattern.length[r]));
    }

    auto text = levels.joinIntoString (" ") + "|" + lengths.joinIntoString (",");
    if (! extras.isEmpty())
        text << "|" << extras.joinIntoString (" ");
    return text;
}

Pattern fromStepsText (const juce::String& text)
{
    Pattern pattern;
    const auto levels = text.upToFirstOccurrenceOf ("|", false, false);
    const auto rest = text.fromFirstOccurrenceOf ("|", false, false);
    const auto lengths = rest.upToFirstOccurrenceOf ("|", false, false);
    const auto extras = rest.fromFirstOccurrenceOf ("|", false, false);

    int row = 0, step = 0;
    for (const auto& token : split (levels, " "))
    {
        if (! cellOf (token, "=", row, step))
            continue;
        const auto value = token.fromFirstOccurrenceOf ("=", false, false);
        pattern.level[row][step] = clampedOr (readLeadingNumber (value.upToFirstOccurrenceOf ("@", false, false)), 0.0f, 1.0f, 0.0f);
        if (value.contains ("@"))
            pattern.position[row][step] = clampedOr (readLeadingNumber (value.fromFirstOccurrenceOf ("@", false, false)), 0.0f, 1.0f, -1.0f);
    }

    // Positional: the n-th piece is row n's length, read as every piece is, so an empty
    // one (no digits) is 1 as "x" is; rows past the last piece keep 16.
    const auto lengthTokens = juce::StringArray::fromTokens (lengths, ",", {});
    if (lengths.isNotEmpty())
        for (int r = 0; r < juce::jmin (Pattern::rows, lengthTokens.size()); ++r)
            pattern.length[r] = leadingInt (lengthTokens[r], 1, Pattern::steps);

    for (const auto& token : split (extras, " "))
    {
        if (! cellOf (token, "~", row, step))
            continue;
        const auto value = token.fromFirstOccurrenceOf ("~", false, false);
        pattern.chance[row][step] = clampedOr (readLeadingNumber (value.upToFirstOccurrenceOf ("^", false, false)), 0.0f, 1.0f, 1.0f);
        pattern.pitch[row][step] = value.contains ("^")
                                       ? clampedOr (readLeadingNumber (value.fromFirstOccurrenceOf ("^", false, false)), -12.0f, 12.0f, 0.0f)
                                       : 0.0f;
    }
    return pattern;
}

} // namespace vesk::tolvane
