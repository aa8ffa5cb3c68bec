#include "pad/engine/Drive.h"

#include <array>
#include <cmath>

namespace vesk::pad
{
namespace
{
    int clampIndex (int i, int last) { return juce::jlimit (0, last, i); }

    // -1 up to 1 and back once in every unit of s.
    double triangle (double s)
    {
        const auto f = s - std::floor (s);
        return f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f;
    }

    // Corner to corner, clockwise from the top left with Y up. Each move takes the first
    // fifth of its quarter cycle with a cosine ease, then the point rests on the corner.
    juce::Point<double> squareOffset (double phase)
    {
        static constexpr std::array<juce::Point<double>, 4> corners {
            juce::Point<double> { -1.0, 1.0 }, { 1.0, 1.0 }, { 1.0, -1.0 }, { -1.0, -1.0 }
        };
        const auto q = std::floor (4.0 * phase);
        const auto n = (int) (q - 4.0 * std::floor (q / 4.0)); // 0..3, also below zero
        const auto& from = corners[(size_t) ((n + 3) % 4)];
        const auto& to = corners[(size_t) n];
        const auto r = juce::jlimit (0.0, 1.0, (4.0 * phase - q) / 0.2);
        const auto k = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * r);
        return from + (to - from) * k;
    }
} // namespace

const char* axisLetter (int slot)
{
    static constexpr const char* letters[] { "X", "Y", "Z", "W" };
    return letters[clampIndex (slot, 3)];
}

const char* cornerLetter (int slot)
{
    static constexpr const char* letters[] { "W", "X", "Y", "Z" };
    return letters[clampIndex (slot, 3)];
}

const char* driveShapeName (int shape)
{
    static constexpr const char* names[] { "CIRCLE", "FIGURE 8", "SWEEP", "BOUNCE", "SQUARE", "DRIFT" };
    return names[clampIndex (shape, 5)];
}

const char* driveRateName (int rate)
{
    static constexpr const char* names[] { "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS" };
    return names[clampIndex (rate, 5)];
}

int driveBeats (int rate)
{
    return 1 << clampIndex (rate, 5);
}

juce::Point<float> drivePoint (int shape, double phase, float size, float centreX, float centreY)
{
    const auto a = juce::MathConstants<double>::twoPi * phase;
    juce::Point<double> offset;

    switch (shape)
    {
        case 1:  offset = { std::sin (a), 0.5 * std::sin (2.0 * a) }; break;          // FIGURE 8
        case 2:  offset = { std::sin (a), 0.0 }; break;                               // SWEEP
        case 3:  offset = { triangle (phase), triangle (1.5 * phase + 0.25) }; break; // BOUNCE
        case 4:  offset = squareOffset (phase); break;                                // SQUARE
        default: offset = { std::cos (a), std::sin (a) }; break; // CIRCLE: from the right, anticlockwise
    }

    const auto half = 0.5 * (double) size;
    return { (float) juce::jlimit (0.0, 1.0, (double) centreX + half * offset.x),
             (float) juce::jlimit (0.0, 1.0, (double) centreY + half * offset.y) };
}

} // namespace vesk::pad
