/*
 * Checks how parts, patterns, auditions and pad hits cross from the caller into the engine. Each
 * stage or push call leaves its item waiting under a lock, and the next processed block takes
 * whatever is there, so calls must come before the block whose effect is checked. Staged parts,
 * patterns and auditions keep just the newest value, while hits queue up in order. A block that
 * finds the lock taken goes on without the items, which stay for a later one.
 */
#include "tests/core/engine/EngineRig.h"

#include "core/factory/FactoryParts.h"

#include <gtest/gtest.h>

using namespace vesk::tolvane;
using vesk::tolvane::testing::EngineRig;
using vesk::tolvane::testing::oneModePart;

TEST (Staging, TheLastItemStagedBeforeABlockIsTheOneTaken)
{
    EngineRig rig;
    // Body slots run two to a pad, so pad 3, body 1 is slot 2 * 3 + 1 = 7, the one read back
    // below.
    rig.engine->stagePart (3, 1, oneModePart (300.0f, 1.0f));
    rig.engine->stagePart (3, 1, oneModePart (500.0f, 1.0f));
    rig.engine->stagePart (2 * 5, makeIdeal (idealBar, 200.0f)); // by body slot
    rig.engine->stagePart (8, 0, oneModePart (900.0f, 1.0f));    // no such pad: ignored
    rig.engine->stagePart (16, oneModePart (900.0f, 1.0f));      // no such slot: ignored

    Pattern first, second;
    first.level[0][0] = 0.3f;
    second.level[0][0] = 0.7f;
    rig.engine->stagePattern (first);
    rig.engine->stagePattern (second);

    rig.engine->stageAudition (oneModePart (250.0f, 1.0f), 1, 0, 0.5f);
    // Differs from the first audition in each argument, so a mix of the two requests would show in
    // the pad, body or frequency checked below.
    rig.engine->stageAudition (oneModePart (750.0f, 1.0f), 4, 1, 0.9f);

    // Not before the block.
    EXPECT_EQ (rig.engine->live[7].count, getFactoryParts()[0].part.count);

    rig.block (64);
    EXPECT_EQ (rig.engine->live[7].f0, 500.0f);
    EXPECT_EQ (rig.engine->live[10].count, makeIdeal (idealBar, 200.0f).count);
    EXPECT_TRUE (rig.engine->pattern == second);
    for (const bool dirty : rig.engine->partDirty)
        EXPECT_FALSE (dirty);
    EXPECT_FALSE (rig.engine->patternDirty);

    // The audition plays its part on its body of its pad.
    EXPECT_EQ (rig.engine->auditionPad, -1);
    // The pad is back at -1 because the block used up the request; the part and body stay behind.
    EXPECT_EQ (rig.engine->auditionPart.f0, 750.0f);
    EXPECT_EQ (rig.engine->auditionBody, 1);
    const auto& audition = rig.engine->voices[Engine::auditionVoice];
    EXPECT_TRUE (audition.active);
    EXPECT_TRUE (audition.audition);
    EXPECT_EQ (audition.pad, 4);
    EXPECT_NEAR (audition.bodyB.frequency[0], 750.0f, 1e-3f);
}

TEST (Staging, ABusyLockHandsEverythingOverAtALaterBlock)
{
    EngineRig rig;
    rig.engine->stagePart (0, 0, oneModePart (440.0f, 1.0f));
    Pattern pattern;
    pattern.level[6][0] = 1.0f;
    rig.engine->stagePattern (pattern);
    rig.engine->pushHit (2, 1.0f, true);
    rig.engine->stageAudition (oneModePart (330.0f, 1.0f), 5, 0, 1.0f);

    {
        // The message thread is copying an edit in while the audio thread renders.
        const juce::SpinLock::ScopedLockType busy (rig.engine->stagingLock);
        // The lock is held on this same thread and a SpinLock is not re-entrant, so a block that
        // waited for it would hang here.
        rig.block (512);
        rig.block (512);
    }
    EXPECT_NE (rig.engine->live[0].f0, 440.0f);
    EXPECT_FALSE (rig.engine->pattern == pattern);
    EXPECT_EQ (rig.engine->hitCount, 1);
    EXPECT_EQ (rig.engine->view.activeVoices, 0);

    rig.block (512);
    EXPECT_EQ (rig.engine->live[0].f0, 440.0f);
    EXPECT_TRUE (rig.engine->pattern == pattern);
    EXPECT_EQ (rig.engine->hitCount, 0);
    EXPECT_TRUE (rig.engine->voices[2].active);
    EXPECT_TRUE (rig.engine->voices[Engine::auditionVoice].active);
    // Two voices: the hit on pad 2 and the audition.
    EXPECT_EQ (rig.engine->view.activeVoices, 2);
}

TEST (Staging, HitsStrikeAndReleaseInOrderAndTheSixtyFifthIsDropped)
{
    EngineRig rig;
    for (int i = 0; i < Engine::maxHits; ++i)
        rig.engine->pushHit (0, 0.5f, true);
    // Aimed at another pad, so overwriting the last entry would show there and as a sounding voice
    // 5.
    rig.engine->pushHit (5, 1.0f, true); // the queue is full
    EXPECT_EQ (rig.engine->hitCount, Engine::maxHits);
    EXPECT_EQ (rig.engine->hitQueue[Engine::maxHits - 1].pad, 0);

    rig.block (64);
    EXPECT_TRUE (rig.engine->voices[0].active);
    EXPECT_FALSE (rig.engine->voices[5].active);

    // A release from the pads only ends the sustain of its pad's held voice.
    rig.block (64, EngineRig::noteOn (37));
    ASSERT_TRUE (rig.engine->voices[1].held);
    rig.engine->pushHit (1, 0.7f, false);
    // A release is queued with velocity 0, whatever was passed (0.7 here), and sits at index 0
    // because earlier blocks emptied the queue.
    EXPECT_EQ (rig.engine->hitQueue[0].velocity, 0.0f);
    rig.block (64);
    EXPECT_FALSE (rig.engine->voices[1].held);
    EXPECT_FALSE (rig.engine->voices[1].released);
    EXPECT_TRUE (rig.engine->voices[1].active);
}

TEST (Staging, DiscardedHitsNeverPlay)
{
    EngineRig rig;
    rig.engine->pushHit (2, 1.0f, true);
    {
        const juce::SpinLock::ScopedLockType busy (rig.engine->stagingLock);
        rig.engine->discardHits(); // busy: nothing happens this block
    }
    EXPECT_EQ (rig.engine->hitCount, 1);

    rig.engine->discardHits();
    EXPECT_EQ (rig.engine->hitCount, 0);
    // Long enough to tell: the same hit on pad 2, left queued, starts its voice within one such
    // block in the busy-lock test.
    rig.block (512);
    EXPECT_FALSE (rig.engine->voices[2].active);
}
