// The editor's first size from its "scale" setting and the free display area, and how
// its face is scaled and centred into whatever size it is given.
#include "tests/editor/support/EditorRig.h"

#include <gtest/gtest.h>

namespace
{

using vesk::test::EditorOptions;
using vesk::test::EditorRig;

TEST (EditorSize, FirstSizeFromTheSettingAndTheFreeArea)
{
    const struct
    {
        const char* scale; // nullptr: no setting
        juce::Rectangle<int> free;
        int width, height;
    } rows[] = {
        { "1.0", { 0, 0, 1280, 775 }, 1104, 711 },
        { "1.0", { 0, 0, 1440, 875 }, 1180, 760 },
        { "1.75", { 0, 0, 1920, 1055 }, 1539, 991 },
        { "0.3", { 0, 0, 1920, 1055 }, 590, 380 },
        { "1.0", { 0, 0, 800, 600 }, 784, 505 },
        { "abc", { 0, 0, 1920, 1055 }, 590, 380 }, // no number reads as 0
        { "nan", { 0, 0, 1920, 1055 }, 1180, 760 },
        { nullptr, { 0, 0, 1920, 1055 }, 1180, 760 },
        { "1.5", { 0, 0, 0, 0 }, 1770, 1140 },     // no free area: no fitting
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.scale == nullptr ? "absent" : r.scale) + " on " + r.free.toString());
        EditorOptions o;
        o.freeArea = r.free;
        if (r.scale != nullptr)
            o.settings["scale"] = r.scale;
        EditorRig rig (o);
        EXPECT_EQ (rig->getWidth(), r.width);
        EXPECT_EQ (rig->getHeight(), r.height);
        EXPECT_EQ (rig->content.getBounds(), juce::Rectangle<int> (0, 0, 1180, 760));
    }
}

TEST (EditorSize, TheFaceIsScaledToFitAndCentred)
{
    const struct
    {
        int width, height;
        float scale, dx, dy;
    } rows[] = {
        { 1180, 760, 1.0f, 0.0f, 0.0f },
        { 1000, 1000, 1000.0f / 1180.0f, 0.0f, 177.0f }, // a size a host may impose
        { 2065, 1330, 1.75f, 0.0f, 0.0f },
        { 1600, 760, 1.0f, 210.0f, 0.0f },
        { 1181, 800, 1181.0f / 1180.0f, 0.0f, 19.0f }, // the floor of half the spare room
    };
    EditorRig rig;
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.width) + " x " + juce::String (r.height));
        rig->setSize (r.width, r.height);
        const auto t = rig->content.getTransform();
        EXPECT_FLOAT_EQ (t.mat00, r.scale);
        EXPECT_FLOAT_EQ (t.mat11, r.scale);
        EXPECT_FLOAT_EQ (t.mat01, 0.0f);
        EXPECT_FLOAT_EQ (t.mat02, r.dx);
        EXPECT_FLOAT_EQ (t.mat12, r.dy);
        EXPECT_EQ (rig->content.getBounds(), juce::Rectangle<int> (0, 0, 1180, 760));
    }
}

TEST (EditorSize, LimitsAndAspectForTheHost)
{
    EditorRig rig;
    auto* c = rig->getConstrainer();
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getMinimumWidth(), 590);
    EXPECT_EQ (c->getMinimumHeight(), 380);
    EXPECT_EQ (c->getMaximumWidth(), 2065);
    EXPECT_EQ (c->getMaximumHeight(), 1330);
    EXPECT_DOUBLE_EQ (c->getFixedAspectRatio(), 1180.0 / 760.0);
}

} // namespace
