// The drive: its shapes, its names and its clock.
#include "tests/pad/PadRig.h"

#include <gtest/gtest.h>

namespace
{
using vesk::test::PadRig;
using namespace vesk::pad;

// Checks the drive, which moves X and Y along a shape by itself, from its name tables up to the
// running engine. A phase in cycles gives a point on the shape, scaled by the size around a
// centre. The phase comes from the host's beat position while it plays and from the engine's own
// clock otherwise. The engine tests set the beat position or the time of the last tick by hand and
// then tick, so no test waits for real time.
TEST (PadNames, LettersShapesRatesAndBeats)
{
    const std::pair<int, const char*> axes[] { { 0, "X" }, { 1, "Y" }, { 2, "Z" }, { 3, "W" }, { -1, "X" }, { 4, "W" } };
    for (const auto& [i, name] : axes)
        EXPECT_STREQ (axisLetter (i), name) << i;

    // Corners are lettered from W and axes from X, so the same index gives different letters. Both
    // clamp an index outside 0 to 3 to the nearest end.
    const std::pair<int, const char*> corners[] { { 0, "W" }, { 1, "X" }, { 2, "Y" }, { 3, "Z" }, { -1, "W" }, { 9, "Z" } };
    for (const auto& [i, name] : corners)
        EXPECT_STREQ (cornerLetter (i), name) << i;

    struct Row { int index; const char* shape; const char* rate; int beats; };
    // Rows -1 and 6 repeat their neighbours because the index is clamped. The beats double from
    // row to row, with a bar counted as four.
    const Row rows[] {
        { -1, "CIRCLE", "1/4", 1 },     { 0, "CIRCLE", "1/4", 1 },     { 1, "FIGURE 8", "1/2", 2 },
        { 2, "SWEEP", "1 BAR", 4 },     { 3, "BOUNCE", "2 BARS", 8 },  { 4, "SQUARE", "4 BARS", 16 },
        { 5, "DRIFT", "8 BARS", 32 },   { 6, "DRIFT", "8 BARS", 32 },
    };
    for (const auto& r : rows)
    {
        EXPECT_STREQ (driveShapeName (r.index), r.shape) << r.index;
        EXPECT_STREQ (driveRateName (r.index), r.rate) << r.index;
        EXPECT_EQ (driveBeats (r.index), r.beats) << r.index;
    }
}

TEST (PadDrive, ShapeTable)
{
    struct Row { int shape; double phase; float x, y; };
    // Size 0.8 around the middle: offsets of +-1 land on 0.1 and 0.9.
    const Row rows[] {
        { 0, 0.0, 0.9f, 0.5f },   { 0, 0.25, 0.5f, 0.9f },  { 0, 0.5, 0.1f, 0.5f },  // CIRCLE: right, then up
        { 1, 0.25, 0.9f, 0.5f },  { 1, 0.125, 0.5f + 0.4f * 0.70710678f, 0.7f },       // FIGURE 8
        { 2, 0.75, 0.1f, 0.5f },  { 2, 0.1, 0.5f + 0.4f * 0.58778525f, 0.5f },        // SWEEP
        { 3, 0.0, 0.1f, 0.5f },   { 3, 0.5, 0.9f, 0.1f },   { 3, 0.25, 0.5f, 0.7f } ,  // BOUNCE
        // SQUARE: from the bottom left up to the top left in the first fifth of the
        // quarter, resting there, then clockwise; below zero too.
        { 4, 0.0, 0.1f, 0.1f },   { 4, 0.025, 0.1f, 0.5f }, { 4, 0.05, 0.1f, 0.9f },   { 4, 0.2, 0.1f, 0.9f },
        { 4, 0.3, 0.9f, 0.9f },   { 4, 0.55, 0.9f, 0.1f },  { 4, 0.8, 0.1f, 0.1f },    { 4, 1.05, 0.1f, 0.9f },
        { 4, -0.2, 0.1f, 0.1f },  { 4, -0.45, 0.9f, 0.1f }, { 4, -0.7, 0.9f, 0.9f },
        { -1, 0.0, 0.9f, 0.5f },  { 7, 0.25, 0.5f, 0.9f },                              // others: CIRCLE
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.shape) + " at " + juce::String (r.phase));
        const auto p = drivePoint (r.shape, r.phase, 0.8f, 0.5f, 0.5f);
        EXPECT_NEAR (p.x, r.x, 1e-5f);
        EXPECT_NEAR (p.y, r.y, 1e-5f);
    }

    // Unclamped, this point would be 0.9 + 0.5 * 0.7071 = 1.25 across and 1.30 up, so both must
    // stop at exactly 1.
    const auto clamped = drivePoint (0, 0.125, 1.0f, 0.9f, 0.95f);
    EXPECT_EQ (clamped.x, 1.0f);
    EXPECT_EQ (clamped.y, 1.0f);
}

// A pad whose drive is already running at size 0.8, with its dot read from the X and Y axes
// themselves, as a host would see them.
struct DriveRig : PadRig
{
    DriveRig (int shape, int rate)
    {
        engine->set ("shape", shape);
        engine->set ("rate", rate);
        engine->set ("size", 0.8);
        engine->setDrive (true);
    }
    juce::Point<float> dot() { return { axis (0).getValue(), axis (1).getValue() }; }
};

TEST (PadDrive, OwnClockStartsStillAndAStallAdvancesAtMostAQuarterSecond)
{
    DriveRig rig (0, 0); // one beat per cycle at 120 BPM: two cycles a second
    rig.tick();
    // The first tick has no earlier one to measure from, so the phase stays at 0, the rightmost
    // point of CIRCLE.
    EXPECT_EQ (rig.engine->phase, 0.0);
    EXPECT_NEAR (rig.dot().x, 0.9f, 1e-6f);

    // Pretends the last tick was five seconds ago. Only a quarter second is counted, which at two
    // cycles a second is half a cycle and puts the dot at the far left. All five seconds would
    // make ten whole cycles and leave it on the right.
    rig.engine->lastTickMs = juce::Time::getMillisecondCounterHiRes() - 5000.0;
    rig.tick();
    EXPECT_DOUBLE_EQ (rig.engine->phase, 0.5);
    EXPECT_NEAR (rig.dot().x, 0.1f, 1e-5f);
}

TEST (PadDrive, TheClockPlayingLeadsAndTheOwnPhaseResumesWhenItStops)
{
    DriveRig rig (4, 0);
    rig.engine->playing = true;
    // At one beat per cycle the beat position is the phase, and it may be negative before the
    // song's start: -0.7 falls at 0.3 of the cycle, the top right corner.
    const std::pair<double, juce::Point<float>> walk[] {
        { -0.7, { 0.9f, 0.9f } }, { -0.45, { 0.9f, 0.1f } }, { -0.2, { 0.1f, 0.1f } }, { 0.05, { 0.1f, 0.9f } },
    };
    for (const auto& [ppq, corner] : walk)
    {
        rig.engine->ppq = ppq;
        rig.tick();
        EXPECT_NEAR (rig.dot().x, corner.x, 1e-5f) << ppq;
        EXPECT_NEAR (rig.dot().y, corner.y, 1e-5f) << ppq;
    }
    // Following the host adds nothing to the engine's own phase.
    EXPECT_EQ (rig.engine->phase, 0.0);

    rig.engine->playing = false;
    // Zero must not pass for a very old tick, which would count as a quarter second and move the
    // dot half a cycle on.
    rig.engine->lastTickMs = 0.0; // no time passes
    rig.tick();
    EXPECT_NEAR (rig.dot().x, 0.1f, 1e-5f); // SQUARE at its own phase 0: bottom left
    EXPECT_NEAR (rig.dot().y, 0.1f, 1e-5f);
}

TEST (PadDrive, StandsStillWhileDraggedOrWithThePadOffAndKeepsTheTouchOpen)
{
    DriveRig rig (0, 0);
    rig.engine->playing = true;
    rig.engine->ppq = 0.25;
    rig.tick();
    rig.tick(); // the targets follow the moved axes
    EXPECT_TRUE (rig.engine->touchOpen);
    // Beat 0.25 is the top of CIRCLE, (0.5, 0.9). The beat then moves to 0.5, so a drive that
    // failed to hold would show up at (0.1, 0.5).
    const auto still = rig.dot();

    rig.engine->ppq = 0.5;
    rig.engine->dragging = true;
    rig.tick();
    EXPECT_EQ (rig.dot(), still);

    rig.engine->dragging = false;
    rig.engine->set ("on", false);
    rig.tick();
    EXPECT_EQ (rig.dot(), still);

    // A running drive is never idle.
    rig.engine->set ("on", true);
    rig.ageTouch();
    rig.tick();
    EXPECT_TRUE (rig.engine->touchOpen);
    // Switching the drive off closes the touch at once, without waiting for a tick or for
    // idleness.
    rig.engine->setDrive (false);
    EXPECT_FALSE (rig.engine->touchOpen);
    EXPECT_TRUE (rig.host.balanced());
}

// Watches the points DRIFT picks to glide toward, not the dot, over 400 steps. A size of 1 reaches
// 0.5 to each side: around 0.5 that covers the whole pad, while around 0 half of the range lies
// below the edge and is clamped to it.
TEST (PadDrive, DriftReachesTheWholePadAndClampsAtItsEdges)
{
    struct Case { float centre; float lowest; float highest; };
    const Case cases[] { { 0.5f, 0.0f, 1.0f }, { 0.0f, 0.0f, 0.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.centre);
        DriveRig rig (5, 0);
        rig.engine->set ("size", 1.0);
        // Set after the rig has switched the drive on, because switching on chooses a centre of
        // its own.
        rig.engine->centreX = rig.engine->centreY = c.centre;
        // A fixed seed repeats the same draws on each run, so the narrow tolerances below cannot
        // fail by chance.
        rig.engine->random.setSeed (15);
        rig.engine->playing = true;

        float lo = 1.0f, hi = 0.0f;
        int onEdge = 0;
        for (int step = 0; step < 400; ++step)
        {
            // A step lasts a quarter of the one-beat cycle. Landing just past each boundary makes
            // every tick enter exactly one new step.
            rig.engine->ppq = step * 0.25 + 0.01;
            rig.tick();
            ASSERT_EQ (rig.engine->driftStep, step);
            for (auto v : { rig.engine->driftTo.x, rig.engine->driftTo.y })
            {
                lo = std::min (lo, v);
                hi = std::max (hi, v);
                // An exact comparison works because clamping yields 0 itself. Two coordinates over
                // 400 steps give 800 values, so about 400 are expected here.
                onEdge += v == 0.0f;
            }
        }
        EXPECT_NEAR (lo, c.lowest, 0.02f);
        EXPECT_NEAR (hi, c.highest, 0.02f);
        EXPECT_GE (lo, 0.0f);
        EXPECT_LE (hi, 1.0f);
        if (c.centre == 0.0f)
        {
            EXPECT_GT (onEdge, 200); // about half the draws fall beyond the pad
        }
    }
}

TEST (PadDrive, DriftGlidesFromTheCentreAndAJumpGlidesOnce)
{
    DriveRig rig (5, 0);
    rig.engine->playing = true;
    rig.engine->ppq = 0.0;
    rig.tick();
    EXPECT_EQ (rig.engine->driftFrom, juce::Point<float> (0.5f, 0.5f));
    EXPECT_EQ (rig.dot(), juce::Point<float> (0.5f, 0.5f)); // k = 0 at the step's start

    const auto firstEnd = rig.engine->driftTo;
    // Beat 3 is step 12. The skipped steps are not played through: a single new glide starts from
    // the point the first one was heading for.
    rig.engine->ppq = 3.0; // twelve steps on
    rig.tick();
    EXPECT_EQ (rig.engine->driftStep, 12);
    EXPECT_EQ (rig.engine->driftFrom, firstEnd);

    rig.engine->setDrive (false);
    rig.engine->setDrive (true); // re-centres and starts DRIFT again from the centre
    // -1 stands for no step taken yet, so the next tick begins afresh instead of going on from
    // step 12.
    EXPECT_EQ (rig.engine->driftStep, -1);
}

} // namespace
