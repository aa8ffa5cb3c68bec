// CORNERS: X and Y place a point between four corners, each pulling a target toward
// its goal from where the target stood when the touch began.
#include "tests/pad/PadRig.h"

#include <gtest/gtest.h>

namespace
{
using vesk::test::PadRig;

// Sets up the pad's four corners and checks where a point in X and Y leaves their targets. Each
// corner has a weight from the point's position, and it pulls its target toward 1, or toward 0
// when it is marked down. The pull starts from the value held when the touch began, so target
// values must be set before the first move, and points visited within one touch do not build on
// each other. Ageing the touch and ticking ends it, and the next move takes fresh starting values.
struct CornerSetup
{
    const char* what;
    std::array<const char*, 4> ids;
    std::array<bool, 4> down;
};

// Corner i is stored as two properties, "c" plus i for the target's id and "d" plus i for its
// direction. An empty id leaves the corner without a target.
void useCorners (PadRig& rig, const CornerSetup& s)
{
    rig.pad().setProperty ("corners", true, nullptr);
    for (int i = 0; i < 4; ++i)
    {
        rig.pad().setProperty ("c" + juce::String (i), s.ids[(size_t) i], nullptr);
        rig.pad().setProperty ("d" + juce::String (i), s.down[(size_t) i], nullptr);
    }
}

// Corners 0 and 1 lie at y = 1 and corners 2 and 3 at y = 0, with the even ones at x = 0. The
// weights add up to 1: at (0.25, 0.75) they are 0.5625, 0.1875, 0.1875 and 0.0625.
std::array<float, 4> weightsAt (float x, float y)
{
    return { (1 - x) * y, x * y, (1 - x) * (1 - y), x * (1 - y) };
}

TEST (PadCorners, WeightTable)
{
    // Distinct targets each move by their own corner's weight; four corners up on one
    // target give 1 anywhere; corner 0 up and corner 2 down on one target give
    // b + (1 - b) * w0 - b * w2.
    const CornerSetup setups[] {
        { "four targets", { "p1Grit", "p1Felt", "p1Hand", "p1APosition" }, { false, true, false, true } },
        { "four corners up on one target", { "p1Grit", "p1Grit", "p1Grit", "p1Grit" }, {} },
        { "corner 0 up and corner 2 down on one target", { "p1Grit", "", "p1Grit", "" }, { false, false, true, false } },
    };
    const std::pair<float, float> points[] { { 0.0f, 1.0f }, { 1.0f, 0.0f }, { 0.25f, 0.75f }, { 0.6f, 0.3f } };
    const std::array<float, 4> bases { 0.4f, 0.3f, 0.6f, 0.2f };

    for (const auto& s : setups)
    {
        SCOPED_TRACE (s.what);
        PadRig rig;
        useCorners (rig, s);
        // When several corners name one target the last base written stands, so p1Grit starts at
        // 0.2 in the second setup and 0.6 in the third.
        for (int i = 0; i < 4; ++i)
            if (juce::String (s.ids[(size_t) i]).isNotEmpty())
                rig.setValue (s.ids[(size_t) i], bases[(size_t) i]);
        // Read back rather than taken from the table, because of those repeated writes.
        const auto b = rig.value ("p1Grit");

        for (const auto& [x, y] : points)
        {
            SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
            rig.moveAxis (0, x);
            rig.moveAxis (1, y);
            rig.tick();
            const auto w = weightsAt (x, y);

            // The second corner's id tells the three setups apart.
            if (s.ids[1] == juce::String ("p1Felt"))
            {
                for (int i = 0; i < 4; ++i)
                {
                    const auto goal = s.down[(size_t) i] ? 0.0f : 1.0f;
                    const auto base = bases[(size_t) i];
                    // For p1Grit at (0.25, 0.75) this is 0.4 + 0.6 * 0.5625 = 0.7375.
                    EXPECT_NEAR (rig.value (s.ids[(size_t) i]), base + (goal - base) * w[(size_t) i], 1e-5f) << s.ids[(size_t) i];
                }
            }
            else if (s.ids[1] == juce::String ("p1Grit"))
            {
                EXPECT_NEAR (rig.value ("p1Grit"), 1.0f, 1e-5f);
            }
            else
            {
                // At (0.6, 0.3) the weights are 0.12 and 0.28, so 0.6 + 0.4 * 0.12 - 0.6 * 0.28 =
                // 0.48.
                EXPECT_NEAR (rig.value ("p1Grit"), b + (1 - b) * w[0] - b * w[2], 1e-5f);
            }
        }
        EXPECT_EQ (rig.host.begun ("p1Grit"), 1); // one gesture however many corners name it
    }
}

// In corner mode the position comes from X and Y alone. Moving Z or W still counts as a change and
// opens a touch, so that touch too must end with its gestures balanced.
TEST (PadCorners, ZAndWMapNothingButOpenATouchThatClosesByIdle)
{
    PadRig rig;
    useCorners (rig, { "", { "p1Grit", "p1Felt", "p1Hand", "p1APosition" }, {} });
    const auto grit = rig.value ("p1Grit");
    const auto before = rig.engine->changes;

    rig.moveAxis (2, 0.7f);
    rig.moveAxis (3, 0.4f);
    rig.tick();
    EXPECT_GT (rig.engine->changes, before);
    EXPECT_EQ (rig.value ("p1Grit"), grit);
    EXPECT_TRUE (rig.engine->touchOpen);

    rig.ageTouch();
    rig.tick();
    EXPECT_FALSE (rig.engine->touchOpen);
    EXPECT_TRUE (rig.host.balanced());
}

TEST (PadCorners, ANewTouchPullsFromWhereTheLastOneLeftTheTargets)
{
    PadRig rig;
    useCorners (rig, { "", { "p1Grit", "", "", "" }, {} });
    rig.setValue ("p1Grit", 0.2f);

    // With X at 0 the weight of corner 0 is simply Y, which keeps the sums below short.
    rig.moveAxis (0, 0.0f);
    rig.moveAxis (1, 0.5f); // w0 = 0.5
    rig.tick();
    // 0.2 + 0.8 * 0.5 = 0.6.
    EXPECT_NEAR (rig.value ("p1Grit"), 0.6f, 1e-5f);

    rig.ageTouch();
    rig.tick();
    ASSERT_FALSE (rig.engine->touchOpen);

    rig.moveAxis (1, 0.25f); // w0 = 0.25, from 0.6 now
    rig.tick();
    // 0.6 + 0.4 * 0.25 = 0.7. Had the first touch's start of 0.2 been kept, the result would be
    // 0.4.
    EXPECT_NEAR (rig.value ("p1Grit"), 0.7f, 1e-5f);
    EXPECT_EQ (rig.host.begun ("p1Grit"), 2);
}

} // namespace
