// Where the dock puts its children: the chip grid, the where row, the quick keys and the
// slider after them, the bottom keys from the right, at the editor's size and around the
// width where the "AMOUNT" label stops fitting; and a dock with no chips.
#include "tests/ui/random/DockRig.h"

#include "tests/ui/look/LookFixture.h"

#include "ui/look/LookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace vesk::test;

class DockLayout : public LookFixture
{
};

int textWidth (const juce::String& text)
{
    return (int) std::ceil (vesk::tolvane::LookAndFeel::font (12.5f).getStringWidthFloat (text));
}

// The editor's size: 688 wide, and 116 high with 30 more per chip row and for the quick
// row, so both docks, of nine and of ten chips, are 206 high.
TEST_F (DockLayout, AtTheEditorsWidthChipsFallIntoEightColumnsOfSeventySix)
{
    const struct
    {
        const char* name;
        std::unique_ptr<RandomDock> (*make)();
        int height, rows;
    } docks[] = { { "RANDOM", makeRandomDock, 206, 2 }, { "RESET", makeResetDock, 206, 2 } };

    for (const auto& d : docks)
    {
        SCOPED_TRACE (d.name);
        auto dock = d.make();
        dock->setBounds (24, 560, 688, d.height);

        for (size_t i = 0; i < dock->chipKeys.size(); ++i)
            EXPECT_EQ (dock->chipKeys[i]->getBounds(),
                       juce::Rectangle<int> (16 + 82 * (int) (i % 8), 38 + 30 * (int) (i / 8), 76, 24))
                << dock->chipKeys[i]->id;

        // The where row under the chips, after room for "WHERE".
        const int whereY = 38 + 30 * d.rows;
        int x = 16 + 64;
        for (auto& key : dock->whereKeys)
        {
            EXPECT_EQ (key->getBounds(),
                       juce::Rectangle<int> (x, whereY, std::max (56, textWidth (key->getButtonText())) + 22, 24))
                << key->getButtonText();
            x = key->getRight() + 6;
        }

        // The quick keys 4 px under the where row, from the margin.
        const int quickY = whereY + 30 + 4;
        x = 16;
        for (auto& quick : dock->quickKeys)
        {
            const auto& key = quick.first;
            EXPECT_EQ (key->getBounds(),
                       juce::Rectangle<int> (x, quickY, std::max (66, textWidth (key->getButtonText()) + 22), 24))
                << key->getButtonText();
            x = key->getRight() + 6;
        }
        EXPECT_EQ (dock->amountSlider.getBounds(), juce::Rectangle<int> (x + 70, quickY, std::min (160, 688 - x - 70 - 96), 24));
        EXPECT_TRUE (dock->roomy);

        // The bottom keys from the right, 12 px above the bottom.
        const int bottomY = d.height - 36;
        EXPECT_EQ (dock->rollKey.getBounds(), juce::Rectangle<int> (688 - 104, bottomY, 88, 24));
        EXPECT_EQ (dock->closeKey.getBounds(), juce::Rectangle<int> (688 - 186, bottomY, 76, 24));
        EXPECT_EQ (dock->originalKey.getBounds(), juce::Rectangle<int> (688 - 192 - 92, bottomY, 92, 24)); // placed though hidden
        dock->setOriginal (true, true);
        EXPECT_EQ (dock->originalKey.getBounds(), juce::Rectangle<int> (688 - 192 - 128, bottomY, 128, 24));
        dock->setOriginal (true, false);
        EXPECT_EQ (dock->originalKey.getBounds(), juce::Rectangle<int> (688 - 192 - 92, bottomY, 92, 24));

        // Everything inside the dock, nothing overlapping the bottom row.
        for (auto* child : dock->getChildren())
        {
            EXPECT_TRUE (dock->getLocalBounds().contains (child->getBounds())) << child->getName();
            if (child != &dock->rollKey && child != &dock->closeKey && child != &dock->originalKey)
            {
                EXPECT_LE (child->getBottom(), bottomY);
            }
        }
    }
}

// Under 540 px the quick keys narrow to 56 and the slider drops the room for its label.
TEST_F (DockLayout, At539TheQuickKeysNarrowAndTheAmountLabelGoes)
{
    for (const int width : { 539, 540 })
    {
        SCOPED_TRACE (width);
        const bool roomy = width >= 540;
        auto dock = makeRandomDock();
        dock->setBounds (0, 0, width, 206);
        EXPECT_EQ (dock->roomy, roomy);

        int x = 16;
        for (auto& quick : dock->quickKeys)
        {
            const auto& key = quick.first;
            const int least = roomy ? 66 : 56;
            EXPECT_EQ (key->getX(), x);
            EXPECT_EQ (key->getWidth(), std::max (least, textWidth (key->getButtonText()) + 22)) << key->getButtonText();
            EXPECT_GE (key->getWidth(), least);
            x = key->getRight() + 6;
        }
        EXPECT_EQ (quickKey (*dock, "ALL").getWidth(), roomy ? 66 : 56); // a short text takes the least
        EXPECT_EQ (dock->amountSlider.getX(), x + (roomy ? 70 : 4));
        EXPECT_EQ (dock->amountSlider.getWidth(), juce::jlimit (0, 160, width - dock->amountSlider.getX() - 96));
    }

    // The flag follows the latest layout, both ways.
    auto dock = makeRandomDock();
    dock->setBounds (0, 0, 688, 206);
    EXPECT_TRUE (dock->roomy);
    dock->setSize (400, 206);
    EXPECT_FALSE (dock->roomy);
    dock->setSize (540, 206);
    EXPECT_TRUE (dock->roomy);
}

// The bare dock the editor's test support makes, at the size the editor gives a dock
// with no chip rows and no quick row: no division by a column count of zero, and every
// other child placed.
TEST_F (DockLayout, ADockWithNoChipsLaysOutAndPaints)
{
    auto dock = makeBareDock();
    dock->setBounds (24, 620, 688, 116);
    EXPECT_EQ (dock->amountSlider.getBounds(), juce::Rectangle<int> (16 + 70, 38 + 4, 160, 24));
    EXPECT_EQ (dock->rollKey.getBounds(), juce::Rectangle<int> (688 - 104, 80, 88, 24));
    EXPECT_EQ (dock->closeKey.getBounds(), juce::Rectangle<int> (688 - 186, 80, 76, 24));
    EXPECT_EQ (dock->originalKey.getBounds(), juce::Rectangle<int> (688 - 284, 80, 92, 24));

    juce::Image image (juce::Image::ARGB, 688, 116, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    dock->paintEntireComponent (g, false);
    EXPECT_GT (image.getPixelAt (0, 60).getAlpha(), 0); // the frame is there

    // A dock with chips but no quick picks or where options: the chip grid alone.
    auto chipsOnly = std::make_unique<RandomDock> (chipsNamed ({ "STRIKER", "BODY", "WIRE" }),
                                                   std::vector<RandomDock::Quick> {}, juce::StringArray {},
                                                   RandomDock::Words {});
    chipsOnly->setBounds (0, 0, 688, 146);
    EXPECT_EQ (chipsOnly->chipKeys[2]->getBounds(), juce::Rectangle<int> (16 + 2 * 220, 38, 214, 24)); // three columns share the row
    EXPECT_EQ (chipsOnly->amountSlider.getY(), 38 + 30 + 4);
}

// Too small for anything: every child gets a size of zero or more and painting copes.
TEST_F (DockLayout, TinyAndEmptySizesLeaveNoNegativeBounds)
{
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (10, 10), juce::Point<int> (120, 40),
                              juce::Point<int> (300, 90) })
    {
        SCOPED_TRACE (juce::String (size.x) + " x " + juce::String (size.y));
        for (auto* make : { makeRandomDock, makeResetDock, makeBareDock })
        {
            auto dock = make();
            dock->setBounds (0, 0, size.x, size.y);
            for (auto* child : dock->getChildren())
            {
                EXPECT_GE (child->getWidth(), 0);
                EXPECT_GE (child->getHeight(), 0);
            }
            if (size.x > 0 && size.y > 0)
            {
                juce::Image image (juce::Image::ARGB, size.x, size.y, true, juce::SoftwareImageType());
                juce::Graphics g (image);
                dock->paintEntireComponent (g, false);
            }
        }
    }
}

} // namespace
