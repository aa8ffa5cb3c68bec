/*
 * Checks how stored text becomes a skin and a window scale, how that scale is fitted to a screen,
 * and where the settings files lie. A scale is limited in two stages: storedScale bounds what was
 * stored, then fittedScale shrinks it to the free area before sizeAtScale turns it into pixels.
 * Each row that reads a setting fills its own PropertySet, so no key carries over.
 */
#include "editor/settings/EditorSettings.h"
#include "editor/settings/SettingsFiles.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;

TEST (EditorSettings, SkinZeroIsVeskAndAnythingElseBrask)
{
    const struct
    {
        const char* stored; // nullptr: no key
        Skin skin;
    } rows[] = {
        { nullptr, Skin::brask }, { "0", Skin::vesk }, { "1", Skin::brask }, { "7", Skin::brask }, { "-1", Skin::brask },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.stored == nullptr ? "absent" : r.stored);
        juce::PropertySet settings;
        if (r.stored != nullptr)
            settings.setValue ("skin", r.stored);
        EXPECT_EQ (storedSkin (settings), r.skin);
    }
}

// Finite values are clamped, while non-finite ones fall back to 1: "1e300" gives 1.75 but "inf"
// gives 1.0. The comparison is exact, so 1.1 is expected as the float widened to double.
TEST (EditorSettings, ScaleIsFiniteAndWithinHalfToOneAndThreeQuarters)
{
    const struct
    {
        const char* stored;
        double scale;
    } rows[] = {
        { nullptr, 1.0 },   { "1", 1.0 },      { "0.75", 0.75 }, { "0.3", 0.5 },   { "2", 1.75 },
        { "abc", 0.5 },     // no number reads as 0
        { "nan", 1.0 },     { "inf", 1.0 },     { "-inf", 1.0 }, { "1e300", 1.75 },
        { "1.1", (double) 1.1f }, // stored single precision
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.stored == nullptr ? "absent" : r.stored);
        juce::PropertySet settings;
        if (r.stored != nullptr)
            settings.setValue ("scale", r.stored);
        EXPECT_EQ (storedScale (settings), r.scale);
    }
}

TEST (EditorSettings, FirstSizeFitsTheFreeArea)
{
    const struct
    {
        double scale;
        juce::Rectangle<int> free;
        int width, height;
    } rows[] = {
        { 1.0, { 0, 0, 1280, 775 }, 1104, 711 },
        { 1.0, { 0, 0, 1440, 875 }, 1180, 760 },
        { 1.75, { 0, 0, 1920, 1055 }, 1539, 991 },
        { 0.5, { 0, 0, 1920, 1055 }, 590, 380 },     // "scale" 0.3, limited first
        { 1.0, { 0, 0, 800, 600 }, 784, 505 },
        { 1.0, { 0, 0, 400, 300 }, 590, 380 },       // never below half size
        { 1.25, { 0, 0, 0, 900 }, 1475, 950 },       // no free area: the setting as it is
        { 1.25, { 100, 100, 1600, 0 }, 1475, 950 },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.free.toString() + " at " + juce::String (r.scale));
        // Full size is 1180 by 760, and the tighter side decides. In 1280 by 775, a height of 711
        // leaves 64 free, and 711 / 760 * 1180 rounds to 1104. In 800 by 600 the width decides:
        // 784 leaves 16 free, and 784 / 1180 * 760 rounds to 505.
        const auto size = sizeAtScale (fittedScale (r.scale, r.free));
        EXPECT_EQ (size.getWidth(), r.width);
        EXPECT_EQ (size.getHeight(), r.height);
    }
}

// Both files have the same name, so only the subfolder keeps the two sets of settings apart.
TEST (EditorSettings, FilesLieInTheConfigurationFolder)
{
    const auto config = juce::File ("~/.config");
    EXPECT_EQ (applicationSettingsOptions().getDefaultFile(), config.getChildFile ("VESK TOLVANE.settings"));
    EXPECT_EQ (editorSettingsOptions().getDefaultFile(), config.getChildFile ("Quessel/VESK TOLVANE.settings"));

    const auto o = editorSettingsOptions();
    EXPECT_EQ (o.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (o.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (o.ignoreCaseOfKeyNames);
    EXPECT_FALSE (o.commonToAllUsers);
}

} // namespace
