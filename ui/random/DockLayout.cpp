#include "ui/random/RandomDock.h"

#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane::ui
{

namespace
{

using Role = Palette::Role;

constexpr int margin = 16;   // left and right
constexpr int titleBand = 38;
constexpr int rowHeight = 24;
constexpr int gap = 6;
constexpr int chipPitch = 78; // the narrowest chip and its gap
constexpr int roomyWidth = 540;

int textWidth (const juce::String& text)
{
    return (int) std::ceil (LookAndFeel::font (12.5f).getStringWidthFloat (text));
}

// Takes a key's width off the left of the strip and the gap after it.
void placeLeft (juce::Component& key, juce::Rectangle<int>& strip, int width)
{
    key.setBounds (strip.removeFromLeft (width));
    strip.removeFromLeft (gap);
}

} // namespace

void RandomDock::resized()
{
    const int w = getWidth();
    auto area = getLocalBounds().reduced (margin, 0);
    area.removeFromTop (titleBand);

    // Chips in a grid of as many columns of at least 72 px as fit. A dock may come with
    // no chips at all: then it has no chip rows.
    const int n = (int) chipKeys.size();
    if (n > 0)
    {
        const int cols = std::min (n, std::max (1, (area.getWidth() + gap) / chipPitch));
        const int rows = (n + cols - 1) / cols;
        const int chipWidth = (area.getWidth() + gap - gap * cols) / cols;
        for (int row = 0; row < rows; ++row)
        {
            auto strip = area.removeFromTop (rowHeight);
            for (int col = 0; col < cols; ++col)
                if (const int i = row * cols + col; i < n)
                    placeLeft (*chipKeys[(size_t) i], strip, chipWidth);
            area.removeFromTop (gap);
        }
    }

    if (! whereKeys.empty())
    {
        auto strip = area.removeFromTop (rowHeight);
        strip.removeFromLeft (64); // the word "WHERE"
        for (auto& key : whereKeys)
            placeLeft (*key, strip, std::max (56, textWidth (key->getButtonText())) + 22);
        area.removeFromTop (gap);
    }

    area.removeFromTop (4);
    auto strip = area.removeFromTop (rowHeight);
    roomy = w >= roomyWidth;
    const int least = roomy ? 66 : 56;
    for (auto& quick : quickKeys)
        placeLeft (*quick.first, strip, std::max (least, textWidth (quick.first->getButtonText()) + 22));

    // Room for the "AMOUNT" label before the slider only when roomy; the strength text
    // goes after it.
    const int sliderX = strip.getX() + (roomy ? 70 : 4);
    amountSlider.setBounds (sliderX, strip.getY(), juce::jlimit (0, 160, w - sliderX - 96), strip.getHeight());

    // The bottom keys from the right: the action, the close key, then ORIGINAL, which is
    // placed even while hidden and is wider while it reads BACK TO RANDOM.
    auto bottom = getLocalBounds().reduced (margin, 0).removeFromBottom (36);
    bottom.removeFromBottom (12);
    rollKey.setBounds (bottom.removeFromRight (88));
    bottom.removeFromRight (gap);
    closeKey.setBounds (bottom.removeFromRight (76));
    bottom.removeFromRight (gap);
    originalKey.setBounds (bottom.removeFromRight (originalKey.getToggleState() ? 128 : 92));
}

void RandomDock::paint (juce::Graphics& g)
{
    const auto& p = currentPalette();
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (alpha (p[Role::background], 0xF0));
    g.fillRoundedRectangle (bounds, 3.0f);
    LookAndFeel::drawPanel (g, bounds, words.title);

    const auto label = p.legible (Role::dim);
    g.setFont (LookAndFeel::font (12.5f));

    if (! whereKeys.empty())
    {
        const auto& first = *whereKeys.front();
        g.setColour (label);
        g.drawText ("WHERE", juce::Rectangle<int> (margin, first.getY(), 58, first.getHeight()),
                    juce::Justification::centredLeft, true);
    }

    if (words.amount)
    {
        const auto s = amountSlider.getBounds();
        if (roomy)
        {
            g.setColour (label);
            g.drawText ("AMOUNT", juce::Rectangle<int> (s.getX() - 64, s.getY(), 58, s.getHeight()),
                        juce::Justification::centredRight, true);
        }
        g.setColour (p[Role::ink]);
        g.drawText (amountText (juce::roundToInt (amountSlider.getValue())),
                    juce::Rectangle<int> (s.getRight() + 8, s.getY(), 90, s.getHeight()),
                    juce::Justification::centredLeft, true);
    }

    // The note, or the hint until there is one, ending 12 px before the leftmost key.
    const int leftmostKey = originalKey.isVisible() ? originalKey.getX() : closeKey.getX();
    g.setFont (LookAndFeel::font (13.0f));
    if (note.isEmpty())
        g.setColour (label);
    else
        g.setColour (alpha (p[Role::ink], 0xCC));
    g.drawText (note.isEmpty() ? words.hint : note,
                juce::Rectangle<int> (margin, getHeight() - 36, std::max (0, leftmostKey - 28), rowHeight),
                juce::Justification::centredLeft, true);
}

} // namespace vesk::tolvane::ui
