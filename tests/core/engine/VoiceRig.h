#pragma once

// A headless stand-in for the engine's sub-block loop: it strikes, sets up and renders
// voices exactly as the engine does, and keeps what they wrote.
#include "core/engine/Engine.h"
#include "core/params/ParamSpec.h"
#include "tests/support/EngineScenes.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vesk::tolvane::testing
{

// A part of one mode at f0 that falls 60 dB in decay seconds.
inline Part oneModePart (float f0, float decay)
{
    Part part;
    part.f0 = f0;
    part.count = 1;
    part.ratio[0] = 1.0f;
    part.decay[0] = decay;
    part.amp[0] = 1.0f;
    return part;
}

inline float magnitude (const Engine::Body& body, int mode)
{
    return std::hypot (body.stateRe[mode], body.stateIm[mode]);
}

struct VoiceRig
{
    explicit VoiceRig (double rate = 48000.0)
    {
        engine->prepare (rate, 512);
    }

    float& param (int pad, int slotIndex) { return values[(size_t) padParam (pad, slotIndex)]; }
    Engine::Voice& voice (int index) { return engine->voices[index]; }

    // A pad click: the queued velocity, no note, the pad's own position, no pitch.
    void hit (int pad, float velocity = 1.0f)
    {
        engine->trigger (values.data(), pad, velocity, -1, false, -1.0f, false, 0.0f);
    }

    void keysNote (int pad, int note, float velocity = 1.0f)
    {
        engine->trigger (values.data(), pad, velocity, note, true, -1.0f, false, 0.0f);
    }

    // numSamples more samples in sub-blocks of at most subBlockSize, appended to the
    // recorded output and sends: each voice set up and rendered in turn, or all at once
    // as the engine's sub-block renders them (together).
    void render (int numSamples, int subBlockSize = Engine::subBlock, bool together = false)
    {
        for (int done = 0; done < numSamples;)
        {
            const int m = std::min (subBlockSize, numSamples - done);
            float l[Engine::subBlock] {}, r[Engine::subBlock] {};
            Engine::SendBuffer space {}, echo {};

            if (together)
                engine->renderVoices (values.data(), l, r, space, echo, padPeak, m);
            else
                for (auto& v : engine->voices)
                {
                    if (! v.active)
                        continue;
                    engine->setupVoice (v, values.data());
                    engine->renderVoice (v, values.data(), l, r, space, echo, padPeak, m);
                }

            for (int n = 0; n < m; ++n)
            {
                left.push_back (l[n]);
                right.push_back (r[n]);
                spaceLeft.push_back (space[0][n]);
                spaceRight.push_back (space[1][n]);
                echoLeft.push_back (echo[0][n]);
                echoRight.push_back (echo[1][n]);
            }
            done += m;
        }
    }

    void forget()
    {
        for (auto* channel : { &left, &right, &spaceLeft, &spaceRight, &echoLeft, &echoRight })
            channel->clear();
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<float> values = vesk::test::scenes::defaultValues();
    std::vector<float> left, right, spaceLeft, spaceRight, echoLeft, echoRight;
    float padPeak[8] {};
};

} // namespace vesk::tolvane::testing
