// The values process is given come from a processor, a preset, a shore or a MIDI link,
// and any of them may be damaged. A value that is not finite (NaN or an infinity) plays
// as its default, and every value as the nearest in its range: the output stays finite, and each damaged
// block renders bit for bit as the repaired values would.
#include "tests/core/engine/EngineRig.h"

#include "core/factory/FactoryParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vesk::tolvane;
using vesk::tolvane::testing::EngineRig;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Every pad struck through SPACE and ECHO, as a preset plays.
void strikeEveryPad (EngineRig& rig)
{
    rig.param (global::spaceType) = (float) vesk::SpaceReverb::plate;
    for (int pad = 0; pad < numPads; ++pad)
    {
        rig.param (pad, slot::echo) = 0.4f;
        rig.param (pad, slot::wireOn) = pad % 2 == 0 ? 1.0f : 0.0f;
        rig.param (pad, slot::striker) = (float) (pad % 7);
        rig.engine->pushHit (pad, 0.9f, true);
    }
}
} // namespace

TEST (EngineBoundary, DamagedValuesPlayAsTheirRepairs)
{
    struct Case { const char* what; int index; float damaged; float repaired; };
    const Case cases[] = {
        { "PAN NaN", padParam (0, slot::pan), notANumber, 0.0f },
        { "PAN +inf", padParam (1, slot::pan), infinity, 0.0f },
        { "PAN 7", padParam (2, slot::pan), 7.0f, 1.0f },
        { "SPACE SEND NaN", padParam (3, slot::space), notANumber, 0.15f },
        { "ECHO SEND -inf", padParam (4, slot::echo), -infinity, 0.0f },
        { "ECHO SEND 1e30", padParam (5, slot::echo), 1.0e30f, 1.0f },
        { "LEVEL NaN", padParam (6, slot::level), notANumber, 0.75f },
        { "TUNE -1e30", padParam (7, slot::tune), -1.0e30f, -24.0f },
        { "STRIKER 1e10", padParam (0, slot::striker), 1.0e10f, 6.0f },
        { "STRIKER NaN", padParam (1, slot::striker), notANumber, 0.0f },
        { "A MODES -3e9", padParam (2, slot::aModes), -3.0e9f, 1.0f },
        { "WIRE TYPE inf", padParam (0, slot::wire), infinity, 0.0f },
        { "STRIKE TIME 1e30", padParam (3, slot::strTime), 1.0e30f, 4000.0f },
        { "A SIZE 0", padParam (4, slot::aSize), 0.0f, 0.25f },
        { "SPACE LEVEL NaN", global::spaceLevel, notANumber, 0.7f },
        { "SPACE LEVEL inf", global::spaceLevel, infinity, 0.7f },
        { "SPACE TYPE -1e30", global::spaceType, -1.0e30f, 0.0f },
        { "SPACE DECAY NaN", global::spaceDecay, notANumber, 1.8f },
        { "ECHO LEVEL -inf", global::echoLevel, -infinity, 0.6f },
        { "ECHO LEVEL 5", global::echoLevel, 5.0f, 1.0f },
        { "ECHO TIME NaN", global::echoTime, notANumber, 5.0f },
        { "ECHO TYPE 4e9", global::echoType, 4.0e9f, 3.0f },
        { "OUTPUT +inf", global::output, infinity, -3.0f },
        { "OUTPUT 1e30 dB", global::output, 1.0e30f, 6.0f },
        { "OUTPUT NaN", global::output, notANumber, -3.0f },
        { "TEMPO inf", global::tempo, infinity, 100.0f },
        { "TEMPO 1e9", global::tempo, 1.0e9f, 240.0f },
        { "RATE NaN", global::seqRate, notANumber, 1.0f },
        { "PLAY 1e9", global::playMode, 1.0e9f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EngineRig damaged, repaired;
        strikeEveryPad (damaged);
        strikeEveryPad (repaired);
        damaged.param (c.index) = c.damaged;
        repaired.param (c.index) = c.repaired;
        damaged.engine->running = repaired.engine->running = true;
        damaged.render (24000, 64);
        repaired.render (24000, 64);

        int notFinite = 0;
        for (const auto* channel : { &damaged.left, &damaged.right })
            for (const float x : *channel)
                notFinite += std::isfinite (x) ? 0 : 1;
        EXPECT_EQ (notFinite, 0);
        EXPECT_LE (damaged.loudest(), 1.0f);
        EXPECT_GT (damaged.loudest(), 1.0e-3f);
        EXPECT_TRUE (damaged.left == repaired.left && damaged.right == repaired.right);
    }
}

// Every value damaged at once plays as the defaults.
TEST (EngineBoundary, EveryValueDamagedAtOncePlaysTheDefaults)
{
    EngineRig damaged, defaults;
    for (int i = 0; i < numParams; ++i)
        damaged.param (i) = i % 3 == 0 ? notANumber : (i % 3 == 1 ? infinity : -infinity);
    for (int pad = 0; pad < numPads; ++pad)
    {
        damaged.engine->pushHit (pad, 1.0f, true);
        defaults.engine->pushHit (pad, 1.0f, true);
    }
    damaged.render (12000, 64);
    defaults.render (12000, 64);
    EXPECT_GT (defaults.loudest(), 1.0e-3f);
    EXPECT_TRUE (damaged.left == defaults.left && damaged.right == defaults.right);
}
