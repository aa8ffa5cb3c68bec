/*
 * Pins the fonts, menu metrics and framework colours that the look hands out, and how it splits
 * panel titles. The LookFonts tests run on the shared fixture, which builds a look under the
 * default skin and installs it as the desktop default before each body starts. SkinScope then
 * switches the skin inside a block. Font calls follow that switch at once, while registered
 * colours change only after applyColours. Title splitting is a static call and needs no fixture.
 */
#include "ui/look/LookAndFeel.h"
#include "ui/look/Palette.h"

#include "tests/ui/look/LookFixture.h"
#include "tests/ui/look/SkinScope.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using vesk::test::SkinScope;
using LookFonts = vesk::test::LookFixture;

// Asks the resolved typeface for its name, since a plain font carries only a placeholder name.
// Resolving goes through the default look, so the fixture has to be in place.
juce::String familyOf (const juce::Font& f)
{
    return f.getTypefacePtr()->getName();
}

// Sizes under 14 are raised to 14, so 13.9 gives 14, while 20 passes through unchanged.
TEST_F (LookFonts, BodyFontIsTheEmbeddedFaceNeverBelowFourteen)
{
    const struct
    {
        float size, height;
    } rows[] = { { 9.0f, 14.0f }, { 13.9f, 14.0f }, { 14.0f, 14.0f }, { 20.0f, 20.0f } };

    for (const auto& r : rows)
    {
        const auto f = LookAndFeel::font (r.size);
        EXPECT_FLOAT_EQ (f.getHeight(), r.height) << r.size;
        EXPECT_FLOAT_EQ (f.getExtraKerningFactor(), 0.06f);
        EXPECT_FALSE (f.isBold() || f.isItalic());
        EXPECT_EQ (familyOf (f), "Saira Condensed");
    }
}

TEST_F (LookFonts, HeadingsBySkin)
{
    {
        // Headings in this skin grow by 1.3, so 15 gives 19.5. The growth is held back at the top:
        // 20 stays 20 instead of becoming 26. The braces end this scope before the next skin is
        // set.
        SkinScope vesk (Skin::vesk);
        EXPECT_FLOAT_EQ (LookAndFeel::heading (10.5f).getHeight(), 14.0f); // font (13.65)
        EXPECT_FLOAT_EQ (LookAndFeel::heading (15.0f).getHeight(), 19.5f);
        EXPECT_FLOAT_EQ (LookAndFeel::heading (20.0f).getHeight(), 20.0f);
        EXPECT_EQ (familyOf (LookAndFeel::heading (20.0f)), "Saira Condensed");
    }
    {
        SkinScope brask (Skin::brask);
        const auto small = LookAndFeel::heading (10.5f);
        EXPECT_FLOAT_EQ (small.getHeight(), 8.658009f); // 0.72 x 10.5 is below the floor
        EXPECT_FLOAT_EQ (small.getExtraKerningFactor(), 0.2f);
        EXPECT_EQ (familyOf (small), "Syncopate");
        // Above the floor the factor shows plainly: 0.72 x 20 = 14.4.
        EXPECT_FLOAT_EQ (LookAndFeel::heading (20.0f).getHeight(), 14.4f);
        // Loaded once: every heading shares the one typeface.
        EXPECT_EQ (small.getTypefacePtr(), LookAndFeel::heading (30.0f).getTypefacePtr());
    }
}

TEST_F (LookFonts, FiguresAreMonospaced)
{
    const auto f = LookAndFeel::data (8.0f);
    EXPECT_FLOAT_EQ (f.getHeight(), 10.0f);
    EXPECT_FLOAT_EQ (LookAndFeel::data (12.0f).getHeight(), 12.0f);
    // 10000 is the greatest height juce::Font accepts, so an absurd size is clamped there.
    EXPECT_FLOAT_EQ (LookAndFeel::data (1.0e6f).getHeight(), 10000.0f);
    EXPECT_FLOAT_EQ (f.getExtraKerningFactor(), 0.04f);
    // A 1 is narrower than an 8 in many proportional faces, so equal widths show that a readout
    // keeps its width as its digits change.
    EXPECT_EQ (f.getStringWidthFloat ("1111"), f.getStringWidthFloat ("8888"));
    EXPECT_EQ (familyOf (f), "DejaVu Sans Mono"); // installed by scripts/setup.sh, so the same everywhere
}

TEST_F (LookFonts, MenusAndComboBoxes)
{
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 15.0f);
    EXPECT_EQ (look.getPopupMenuBorderSize(), 4);
    juce::ComboBox box;
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 14.0f);

    box.setLookAndFeel (&look);
    box.setBounds (0, 0, 140, 24);
    juce::Label label;
    look.positionComboBoxText (box, label);
    // The text starts 4 in from the left and ends at 4 + 124 = 128, which leaves 12 of the box's
    // 140 free on the right.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (4, 0, 124, 24));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
    // Holds because the fixture built the look under the default skin and no SkinScope is active
    // here.
    EXPECT_EQ (label.findColour (juce::Label::textColourId), braskPalette[Palette::ink]);
    box.setLookAndFeel (nullptr);
}

// The framework colour ids the look registers, with the palette role each one takes.
struct ColourRow
{
    int id;
    Palette::Role role;
    // Replaces the alpha of the palette colour when the expected value is built.
    int alpha;
};

// A highlighted menu row swaps the menu's usual pair, with ink as the ground and well as the text.
// That ground is the one entry that is not opaque: 0xD9 is 217 of 255, about 85 percent. A changed
// role or alpha in the look needs the same change here.
const ColourRow colourTable[] = {
    { juce::ResizableWindow::backgroundColourId, Palette::background, 0xFF },
    { juce::PopupMenu::backgroundColourId, Palette::well, 0xFF },
    { juce::PopupMenu::textColourId, Palette::ink, 0xFF },
    { juce::PopupMenu::headerTextColourId, Palette::dim, 0xFF },
    { juce::PopupMenu::highlightedBackgroundColourId, Palette::ink, 0xD9 },
    { juce::PopupMenu::highlightedTextColourId, Palette::well, 0xFF },
    { juce::TooltipWindow::backgroundColourId, Palette::well, 0xFF },
    { juce::TooltipWindow::textColourId, Palette::ink, 0xFF },
    { juce::AlertWindow::backgroundColourId, Palette::panel, 0xFF },
    { juce::AlertWindow::textColourId, Palette::ink, 0xFF },
    { juce::TextEditor::backgroundColourId, Palette::well, 0xFF },
    { juce::TextEditor::textColourId, Palette::ink, 0xFF },
    { juce::TextEditor::outlineColourId, Palette::track, 0xFF },
    { juce::TextEditor::focusedOutlineColourId, Palette::ink, 0xFF },
    { juce::TextButton::buttonColourId, Palette::face, 0xFF },
    { juce::TextButton::textColourOffId, Palette::ink, 0xFF },
    { juce::ComboBox::textColourId, Palette::ink, 0xFF },
    { juce::BubbleComponent::backgroundColourId, Palette::well, 0xFF },
    { juce::BubbleComponent::outlineColourId, Palette::line, 0xFF },
};

// Failures print the id in hex because the rows carry no names.
void expectColoursOf (const LookAndFeel& look, const Palette& p)
{
    for (const auto& row : colourTable)
        EXPECT_EQ (look.findColour (row.id), p[row.role].withAlpha ((juce::uint8) row.alpha))
            << "colour id 0x" << juce::String::toHexString (row.id);
}

TEST_F (LookFonts, ColoursFollowTheSkinWhenApplied)
{
    expectColoursOf (look, braskPalette); // built under the default skin

    SkinScope vesk (Skin::vesk);
    // The order matters: checking between the switch and applyColours proves that the skin change
    // alone leaves the registered colours as they were.
    expectColoursOf (look, braskPalette); // registered colours wait for applyColours
    look.applyColours();
    expectColoursOf (look, veskPalette);

    // Ids the look leaves alone keep the base's dark scheme.
    EXPECT_EQ (look.findColour (juce::Slider::thumbColourId),
               juce::LookAndFeel_V4().findColour (juce::Slider::thumbColourId));
}

// The first word becomes the badge only if it is all digits, so "A1 TWO" stays whole. Later
// digits, as in "PAD 3", remain in the heading. Spaces around the split are dropped: "01  THE
// BRASK" gives "01" and "THE BRASK", and " X" gives an empty badge and "X". A title of digits
// alone leaves the heading empty.
TEST (LookPanelTitle, SplitsABadgeOfDigitsFromTheHeading)
{
    const struct
    {
        const char* title;
        const char* badge;
        const char* heading;
    } rows[] = {
        { "01  THE BRASK  |  PAD 3", "01", "THE BRASK  |  PAD 3" },
        { "RANDOM", "", "RANDOM" },
        { "07", "07", "" },
        { " X", "", "X" },
        { "A1 TWO", "", "A1 TWO" },
        { "", "", "" },
    };
    for (const auto& r : rows)
    {
        const auto [badge, heading] = LookAndFeel::splitPanelTitle (r.title);
        EXPECT_EQ (badge, juce::String (r.badge)) << r.title;
        EXPECT_EQ (heading, juce::String (r.heading)) << r.title;
    }
}

} // namespace
