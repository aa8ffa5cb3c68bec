#include "pad/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace vesk::pad
{

namespace
{
    // Moves of an axis this small are noise from the host or the parameter's rounding.
    constexpr float axisEpsilon = 0.000001f;
    // A touch that no hand holds closes this long after its last mapped change.
    constexpr juce::uint32 idleCloseMs = 400;
    // A stalled message thread must not make the drive leap.
    constexpr double longestTickSeconds = 0.25;
    constexpr int driftShape = 5;
} // namespace

void Engine::timerCallback()
{
    if (resync.exchange (false))
    {
        // The state was replaced: forget the touch (ending its gestures, so a host never
        // sees a begin without an end) and take the restored axes as they are, so they
        // move no target.
        endTouch();
        for (int i = 0; i < 4; ++i)
        {
            dirty[(size_t) i].store (false);
            lastValue[(size_t) i] = axisValue (i);
        }
        centreX = axisValue (0);
        centreY = axisValue (1);
    }

    ensureSetup();

    std::array<bool, 4> changed {};
    for (int i = 0; i < 4; ++i)
    {
        if (! dirty[(size_t) i].exchange (false))
            continue;

        const auto v = axisValue (i);
        if (std::abs (v - lastValue[(size_t) i]) > axisEpsilon)
        {
            lastValue[(size_t) i] = v;
            changed[(size_t) i] = true;
        }
    }

    if (changed[0] || changed[1] || changed[2] || changed[3])
    {
        ++changes;
        if (isOn())
        {
            lastMoveMs = juce::Time::getMillisecondCounter();
            beginTouch();
            if (isCorners())
            {
                if (changed[0] || changed[1])
                    mapCorners();
            }
            else
            {
                mapAxes (changed);
            }
        }
    }

    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto dt = lastTickMs > 0.0 ? juce::jlimit (0.0, longestTickSeconds, (now - lastTickMs) / 1000.0) : 0.0;
    lastTickMs = now;

    if (isDriveOn() && ! dragging && isOn())
    {
        drive (dt);
        return;
    }

    if (touchOpen && ! dragging && juce::Time::getMillisecondCounter() - lastMoveMs > idleCloseMs)
        endTouch();
}

void Engine::mapAxes (const std::array<bool, 4>& changed)
{
    // In X, Y, Z, W order, so of two axes on one target the later one stands.
    for (int i = 0; i < 4; ++i)
        if (changed[(size_t) i])
            if (const auto t = axisTarget (i); t >= 0)
                setup.targets[(size_t) t]->setValueNotifyingHost (lastValue[(size_t) i]);
}

void Engine::mapCorners()
{
    const auto x = lastValue[0], y = lastValue[1];
    // Corner 0 top left, 1 top right, 2 bottom left, 3 bottom right, with Y up.
    const std::array<float, 4> weight { (1.0f - x) * y, x * y, (1.0f - x) * (1.0f - y), x * (1.0f - y) };

    std::array<int, 4> targetOf {};
    std::array<float, 4> goal {};
    for (int k = 0; k < 4; ++k)
    {
        targetOf[(size_t) k] = cornerTarget (k);
        goal[(size_t) k] = cornerDown (k) ? 0.0f : 1.0f;
    }

    for (size_t i = 0; i < 4; ++i)
    {
        // The first corner naming a target moves it, for all the corners that name it.
        const auto t = targetOf[i];
        if (t < 0 || std::find (targetOf.begin(), targetOf.end(), t) != targetOf.begin() + (long) i)
            continue;

        auto& param = *setup.targets[(size_t) t];
        const auto recorded = std::find_if (touched.begin(), touched.end(),
                                            [t] (const auto& entry) { return entry.first == t; });
        const auto base = recorded != touched.end() ? recorded->second : param.getValue();

        // Every corner naming this target pulls it toward its goal by its weight.
        auto v = base;
        for (size_t k = 0; k < 4; ++k)
            if (targetOf[k] == t)
                v += (goal[k] - base) * weight[k];

        param.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, v));
    }
}

void Engine::drive (double dt)
{
    const auto beats = (double) driveBeats (driveRate());

    double p;
    if (playing.load (std::memory_order_relaxed))
    {
        p = ppq.load (std::memory_order_relaxed) / beats;
    }
    else
    {
        p = phase + dt * bpm.load (std::memory_order_relaxed) / 60.0 / beats;
        phase = p;
    }

    const auto shape = driveShape();
    const auto size = (float) driveSize();
    const auto point = shape == driftShape ? driftPoint (p, size)
                                           : drivePoint (shape, p, size, centreX, centreY);

    // The axes' own listeners raise their flags, so the targets follow on the next tick.
    if (auto* x = axes[0])
        x->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, point.x));
    if (auto* y = axes[1])
        y->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, point.y));
}

juce::Point<float> Engine::driftPoint (double p, float size)
{
    // Four random end points per cycle; a clock that jumps several steps glides once
    // from the last end point to a new one.
    const auto s = (int) std::floor (4.0 * p);
    if (s != driftStep)
    {
        driftFrom = driftStep < 0 ? juce::Point<float> (centreX, centreY) : driftTo;
        const auto half = 0.5f * size;
        const auto r1 = random.nextFloat();
        const auto r2 = random.nextFloat();
        driftTo = { juce::jlimit (0.0f, 1.0f, centreX + half * (2.0f * r1 - 1.0f)),
                    juce::jlimit (0.0f, 1.0f, centreY + half * (2.0f * r2 - 1.0f)) };
        driftStep = s;
    }

    const auto f = (float) (4.0 * p - std::floor (4.0 * p));
    const auto k = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * f);
    return driftFrom + (driftTo - driftFrom) * k;
}

} // namespace vesk::pad
