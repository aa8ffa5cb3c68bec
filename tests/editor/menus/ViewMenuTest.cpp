// The view menu as data: its items for several screens, in the standalone and hosted, and
// its handler for skins, sizes and the window's items, with and without a settings file.
#include "editor/menus/ViewMenu.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/support/MenuWalker.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using vesk::test::EditorOptions;
using vesk::test::EditorRig;
using vesk::test::MenuEntry;
using R = juce::Rectangle<int>;

// The menu is built anew from the editor on each call, so ticks and greyed items show its state at
// that moment. Call it again after a change.
std::vector<MenuEntry> itemsOf (const VeskTolvaneEditor& editor)
{
    return vesk::test::walk (buildViewMenu (editor));
}

// Opens the settings file afresh, so the value comes from disk and not from the editor's memory. A
// missing key gives an empty string.
juce::String storedScale()
{
    return juce::PropertiesFile (editorSettingsOptions()).getValue ("scale");
}

// In menu order: the size at index i has the id 10 + i, so 100 % at index 4 is item 14.
const char* const sizeTexts[] = { "50 %", "60 %", "70 %", "85 %", "100 %", "115 %", "130 %", "150 %", "175 %" };

TEST (ViewMenu, InTheStandaloneItEndsWithTheWindowsStateItems)
{
    EditorRig rig; // 1180 wide
    const auto items = itemsOf (*rig);
    // One heading and 2 skins, one heading and 9 sizes, then a separator, a heading and 3 state
    // items make 18. The fixed indexes below depend on this, hence the assertion.
    ASSERT_EQ (items.size(), 18u);
    EXPECT_TRUE (items[0].header);
    EXPECT_EQ (items[0].text, "SKIN");
    EXPECT_EQ (items[1].id, 1);
    EXPECT_EQ (items[1].text, "BRASK");
    EXPECT_TRUE (items[1].ticked); // the default skin
    EXPECT_EQ (items[2].id, 2);
    EXPECT_EQ (items[2].text, "VESK");
    EXPECT_FALSE (items[2].ticked);
    EXPECT_TRUE (items[3].header);
    EXPECT_EQ (items[3].text, "SIZE  (or drag the bottom-right corner)");
    for (int i = 0; i < 9; ++i)
    {
        const auto& item = items[(size_t) (4 + i)];
        SCOPED_TRACE (sizeTexts[i]);
        EXPECT_EQ (item.id, 10 + i);
        // Only the start is compared, because a size too big for the screen the test runs on has a
        // note after it.
        EXPECT_TRUE (item.text.startsWith (sizeTexts[i]));
        EXPECT_EQ (item.ticked, i == 4); // 100 %
    }
    EXPECT_TRUE (items[13].separator);
    EXPECT_TRUE (items[14].header);
    EXPECT_EQ (items[14].text, "STATE");
    const struct
    {
        int id;
        const char* text;
    } state[] = { { 20, "Save current state..." }, { 21, "Load a saved state..." }, { 22, "Reset to default state" } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (items[(size_t) (15 + i)].id, state[i].id);
        EXPECT_EQ (items[(size_t) (15 + i)].text, state[i].text);
        EXPECT_TRUE (items[(size_t) (15 + i)].enabled);
    }
}

TEST (ViewMenu, HostedItHasNoneOfTheWindowsItems)
{
    EditorOptions hosted;
    hosted.standalone = false;
    EditorRig rig (hosted);
    const auto items = itemsOf (*rig);
    // The 18 entries of the standalone less its last five: separator, heading and three items.
    ASSERT_EQ (items.size(), 13u);
    EXPECT_EQ (items.back().id, 18);
    // Ids from 20 up belong to the window, so none of them may appear in a host.
    for (const auto& item : items)
    {
        EXPECT_FALSE (item.separator);
        EXPECT_NE (item.text, "STATE");
        EXPECT_TRUE (item.id < 20);
    }
}

TEST (ViewMenu, SizesThatDoNotFitTheScreenAreGreyedAndMarked)
{
    // Part of the screen is kept free. On 1200 x 800 the height decides: 736 of the 760 at full
    // size is 0.968, so 85 % is the largest that fits. On 1280 x 1024 the width decides: 1264 /
    // 1180 is 1.071, so 100 % fits and 115 % does not.
    const struct
    {
        const char* name;
        R area;
        int largestFitting; // index into the sizes
    } rows[] = {
        { "1200 x 800: just under 97 %", { 0, 0, 1200, 800 }, 3 },
        { "no free area: every size", {}, 8 },
        { "1280 x 1024: just over 107 %", { 0, 0, 1280, 1024 }, 4 },
    };
    EditorRig rig;
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        // The free area is replaced only while this object lives, so the menu has to be built
        // inside its scope.
        vesk::fit::ScopedFreeArea screen (r.area);
        const auto items = itemsOf (*rig);
        for (int i = 0; i < 9; ++i)
        {
            const auto* item = vesk::test::findId (items, 10 + i);
            ASSERT_NE (item, nullptr);
            // The sizes rise along the list, so a single index separates those that fit from those
            // that do not.
            const bool fits = i <= r.largestFitting;
            EXPECT_EQ (item->enabled, fits) << item->text;
            EXPECT_EQ (item->text, juce::String (sizeTexts[i]) + (fits ? "" : "  (BIGGER THAN THIS SCREEN)"));
        }
    }
}

TEST (ViewMenu, TicksTheSizeTheEditorHasAndTheSkin)
{
    EditorRig rig;
    // Returns 0 when no size is ticked, which is what a freely dragged size should give.
    const auto tickedSize = [&] {
        for (const auto& item : itemsOf (*rig))
            if (item.id >= 10 && item.id <= 18 && item.ticked)
                return item.id;
        return 0;
    };
    EXPECT_EQ (tickedSize(), 14);
    // 1250 / 1180 is about 1.06, between 100 % and 115 % and close to neither.
    rig->setSize (1250, 805); // a corner drag
    EXPECT_EQ (tickedSize(), 0);
    // Exactly 85 %: 1180 * 0.85 = 1003 and 760 * 0.85 = 646.
    rig->setSize (1003, 646);
    EXPECT_EQ (tickedSize(), 13);

    rig->applySkin (Skin::vesk);
    const auto items = itemsOf (*rig);
    EXPECT_FALSE (vesk::test::findId (items, 1)->ticked);
    EXPECT_TRUE (vesk::test::findId (items, 2)->ticked);
}

TEST (ViewMenu, ASizeIsAppliedFittedAndKeptAsChosen)
{
    // Width and height are 1180 x 760 times the factor, so 175 % is 2065 x 1330. On 1200 x 800 the
    // height is limited to 736, and 1180 * 736 / 760 rounds to 1143. The stored factor is still
    // 1.75, the user's choice and not the reduced result.
    const struct
    {
        int id;
        R area; // the screen when the size is chosen
        int width, height;
        double stored;
    } rows[] = {
        { 13, { 0, 0, 1440, 875 }, 1003, 646, 0.85 },
        { 10, { 0, 0, 1440, 875 }, 590, 380, 0.5 },
        { 14, { 0, 0, 1440, 875 }, 1180, 760, 1.0 },
        { 18, { 0, 0, 2400, 1500 }, 2065, 1330, 1.75 },
        { 18, {}, 2065, 1330, 1.75 },
        { 18, { 0, 0, 1200, 800 }, 1143, 736, 1.75 }, // reduced to the screen, kept as chosen
        { 10, { 0, 0, 600, 400 }, 590, 380, 0.5 },    // never below half size
    };
    for (const bool withSettings : { true, false })
        for (const auto& r : rows)
        {
            SCOPED_TRACE (juce::String (r.id) + (withSettings ? " with settings" : " without settings") + " on "
                          + r.area.toString());
            // Each row has a rig of its own. The rows without settings check that no file exists,
            // so nothing may remain from an earlier row.
            EditorRig rig;
            if (! withSettings)
                rig->settings = nullptr;
            // A position other than the origin shows that resizing keeps the top left corner where
            // it was.
            rig->setTopLeftPosition (7, 9);
            {
                // The screen is in force only while the choice is handled, which is when the size
                // is fitted to it.
                vesk::fit::ScopedFreeArea screen (r.area);
                handleViewMenu (rig.editor.get(), r.id);
            }
            EXPECT_EQ (rig->getBounds(), R (7, 9, r.width, r.height));
            if (withSettings)
            {
                ASSERT_TRUE (vesk::test::editorSettingsFile().exists()); // written at once
                // The factor is kept as text, so it is compared with a small tolerance after
                // conversion.
                EXPECT_NEAR (storedScale().getDoubleValue(), r.stored, 1e-6);
            }
            else
            {
                EXPECT_FALSE (vesk::test::editorSettingsFile().exists());
            }
        }
}

TEST (ViewMenu, TheScreenIsAskedAgainWhenTheSizeIsChosen)
{
    EditorRig rig;
    std::vector<MenuEntry> items;
    {
        // The menu is built on a large screen that is gone by the time of the choice, as when the
        // window moves to another display while the menu is open.
        vesk::fit::ScopedFreeArea large ({ 0, 0, 2400, 1500 });
        items = itemsOf (*rig);
    }
    ASSERT_TRUE (vesk::test::findId (items, 18)->enabled);
    vesk::fit::ScopedFreeArea smaller ({ 0, 0, 1280, 1024 });
    handleViewMenu (rig.editor.get(), 18);
    // An item that was enabled must still be fitted again: 1280 leaves a width of 1264, and 760 *
    // 1264 / 1180 rounds to 814.
    EXPECT_EQ (rig->getWidth(), 1264);
    EXPECT_EQ (rig->getHeight(), 814);
}

TEST (ViewMenu, SkinsAreAppliedEvenWhenAlreadyOn)
{
    EditorRig rig;
    handleViewMenu (rig.editor.get(), 2);
    EXPECT_EQ (currentSkin(), (int) Skin::vesk);
    // The stored number is not the menu id: item 2 is kept as "0" and item 1 as "1".
    EXPECT_EQ (juce::PropertiesFile (editorSettingsOptions()).getValue ("skin"), "0");

    handleViewMenu (rig.editor.get(), 1);
    EXPECT_EQ (currentSkin(), (int) Skin::brask);
    EXPECT_EQ (juce::PropertiesFile (editorSettingsOptions()).getValue ("skin"), "1");

    // The ticked skin chosen again writes the skin's colours again.
    rig->look.setColour (juce::PopupMenu::backgroundColourId, juce::Colours::red);
    // Item 1 is already on. If the handler skipped a skin that is current, the red set above would
    // remain.
    handleViewMenu (rig.editor.get(), 1);
    EXPECT_EQ (rig->look.findColour (juce::PopupMenu::backgroundColourId), currentPalette()[Palette::well]);
}

TEST (ViewMenu, WithoutASettingsFileTheSkinIsStillSwitched)
{
    EditorRig rig;
    rig->settings = nullptr;
    handleViewMenu (rig.editor.get(), 2);
    // The skin is asked for without naming an editor, so it can be switched with nowhere to store
    // it.
    EXPECT_EQ (currentSkin(), (int) Skin::vesk);
    handleViewMenu (rig.editor.get(), 1);
    EXPECT_EQ (currentSkin(), (int) Skin::brask);
    EXPECT_FALSE (vesk::test::editorSettingsFile().exists());
}

TEST (ViewMenu, DismissedUnknownOrTooLateDoesNothing)
{
    EditorRig rig;
    const auto bounds = rig->getBounds();
    // 0 is a dismissed menu. 3, 9 and 19 fall in the gaps between skins, sizes and window items,
    // and 23 is just past the last one.
    for (const int id : { 0, -1, 3, 9, 19, 23, 100 })
    {
        SCOPED_TRACE (id);
        handleViewMenu (rig.editor.get(), id);
        EXPECT_EQ (rig->getBounds(), bounds);
        EXPECT_EQ (currentSkin(), (int) Skin::brask);
        EXPECT_FALSE (vesk::test::editorSettingsFile().exists());
    }

    // The window's items need the window; an editor outside one is left as it is.
    for (const int id : { 20, 21, 22 })
        handleViewMenu (rig.editor.get(), id);
    // Anything the handler posted to the message loop gets a chance to run before the bounds are
    // checked.
    vesk::test::pump (20);
    EXPECT_EQ (rig->getBounds(), bounds);

    // A SafePointer becomes null when its component is deleted. The handler takes such a pointer,
    // so a menu result that arrives after the editor has closed finds null and must be ignored.
    juce::Component::SafePointer<VeskTolvaneEditor> gone (rig.editor.get());
    rig.editor = nullptr;
    ASSERT_EQ (gone, nullptr);
    handleViewMenu (gone, 13);
    handleViewMenu (gone, 2);
    // The skin outlives the editor, so a late choice of item 2 that was still carried out would
    // show up here.
    EXPECT_EQ (currentSkin(), (int) Skin::brask);
}

} // namespace
