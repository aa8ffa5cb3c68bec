// The crossing's arithmetic for one block: the tide, the glide, the segment of the
// route or the corners of the pad, and the two parameter vectors the engines render.
// Audio thread; nothing here allocates or waits.
#include "processor/vaiven/Crossing.h"

#include "core/params/ParamSpec.h"

#include <algorithm>
#include <cmath>

namespace vesk::vaiven
{
namespace
{
    // Beats in one full tide cycle, by rate index.
    constexpr double tideTable[] = { 1, 2, 4, 8, 16, 32, 64, 128, 256 };
    // Beats to glide over one route segment or one side of the pad; 0 jumps straight to the
    // target.
    constexpr double crossingTable[] = { 0, 0.25, 1, 2, 4, 8, 16, 32, 64 };
    constexpr double twoPi = 6.283185307179586;

    // sine has no case of its own below: it takes the default branch, as does a shape number
    // outside 0..3.
    enum Shape : int { sine = 0, ramp = 1, step = 2, hold = 3 };

    // The pad's corners in the order the STEP and HOLD tides visit them: A, B, D, C.
    constexpr Point tour[4] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };

    float smoothstep (float s) noexcept { return s * s * (3.0f - 2.0f * s); }

    // The heaviest corner after skip (-1: none skipped); the first of equal weights wins.
    int heaviest (const float weights[4], int skip) noexcept
    {
        // Starting at -1 lets the first corner not skipped win whatever its weight, so a corner is
        // found even when the weights are all 0.
        int best = -1;
        for (int c = 0; c < 4; ++c)
            if (c != skip && (best < 0 || weights[c] > weights[best]))
                best = c;
        return best;
    }

    bool holds (const int pair[2], int corner) noexcept { return pair[0] == corner || pair[1] == corner; }

    // Fills both vectors from the two shores around the route position and returns engine B's
    // share of the mix, 0..1.
    float routeMode (Ferry& ferry, const float* values, const float* const shores[8], const float* knobsNorm,
                     double f, bool tideOn, int shape, double blockBeats, float* normA, float* normB) noexcept
    {
        using namespace tolvane;
        // The number of shores on the route, 2..8, which leaves m - 1 segments between them.
        const int m = std::clamp ((int) values[global::vaivenRoute], 0, 6) + 2;

        float y;
        if (tideOn)
        {
            y = tideRoutePosition (shape, f, m);
        }
        else
        {
            const float target = std::clamp (values[global::vaivenPos], 0.0f, 1.0f);
            const double glide = crossingBeats ((int) values[global::vaivenCrossing]);
            if (glide <= 0.0)
            {
                y = target;
            }
            else
            {
                const float from = ferry.vaivenPosition.load (std::memory_order_relaxed);
                // The position spans the whole route, so one segment is 1 / (m - 1) of it: with
                // 0.02 beats a block, a glide of 2 and 3 shores, a block moves at most 0.005.
                const auto most = (float) (blockBeats / glide / (m - 1));
                y = from + std::clamp (target - from, -most, most);
            }
        }
        // Stored under the tide as well, so when the tide stops, the glide sets out from where it
        // left the position.
        ferry.vaivenPosition.store (y, std::memory_order_relaxed);

        const float p = std::clamp (y, 0.0f, 1.0f) * (float) (m - 1);
        // The cap at m - 2 keeps k + 1 on the route: with 4 shores, y = 1 gives p = 3, k = 2 and
        // frac = 1, the far end of the last segment.
        const int k = std::clamp ((int) std::floor (p), 0, m - 2);
        const float frac = std::clamp (p - (float) k, 0.0f, 1.0f);
        const float* lo = shores[k];
        const float* hi = shores[k + 1];
        const bool even = (k % 2) == 0;

        for (int i = 0; i < numParams; ++i)
        {
            switch (ferry.kind[(size_t) i])
            {
                case Ferry::continuous:
                    normA[i] = normB[i] = lo[i] + (hi[i] - lo[i]) * frac;
                    break;
                case Ferry::stepped:
                    // Engine A holds A, C, E, G and engine B holds B, D, F, H.
                    normA[i] = even ? lo[i] : hi[i];
                    // Only one engine changes shore at a segment border, and its share is 0 there:
                    // as p passes 1, engine A goes from shore 0 to shore 2 while B keeps shore 1
                    // at full share.
                    normB[i] = even ? hi[i] : lo[i];
                    break;
                default:
                    normA[i] = normB[i] = knobsNorm[i];
                    break;
            }
        }
        // On odd segments engine B holds the near shore, so the share is reversed: p = 1.2 gives k
        // = 1 and frac = 0.2, and B gets 0.8.
        return even ? frac : 1.0f - frac;
    }

    // The same contract as routeMode, with four corners: continuous values blend all of them,
    // stepped ones come from the two corners the engines hold.
    float padMode (Ferry& ferry, const float* values, const float* const shores[8], const float* knobsNorm,
                   double f, bool tideOn, int shape, double blockBeats, float* normA, float* normB) noexcept
    {
        using namespace tolvane;
        const Point target { std::clamp (values[global::vaivenPadX], 0.0f, 1.0f),
                             std::clamp (values[global::vaivenPadY], 0.0f, 1.0f) };

        Point puck;
        if (tideOn)
        {
            // The centre stays within 0.3..0.7 because the circle's radius is 0.3; nearer the
            // edge, the final clamp would flatten the path.
            puck = tidePuck (shape, f, { std::clamp (target.x, 0.3f, 0.7f), std::clamp (target.y, 0.3f, 0.7f) });
        }
        else
        {
            const double glide = crossingBeats ((int) values[global::vaivenCrossing]);
            if (glide <= 0.0)
            {
                puck = target;
            }
            else
            {
                const Point from { ferry.vaivenPuck[0].load (std::memory_order_relaxed),
                                   ferry.vaivenPuck[1].load (std::memory_order_relaxed) };
                const float dx = target.x - from.x, dy = target.y - from.y;
                const float distance = std::sqrt (dx * dx + dy * dy);
                const auto most = (float) (blockBeats / glide);
                // The step is limited along the straight line, so the puck keeps its direction.
                // This branch also takes a distance of 0, which the division below could not.
                if (distance <= most)
                    puck = target;
                else
                    puck = { from.x + dx * most / distance, from.y + dy * most / distance };
            }
        }
        ferry.vaivenPuck[0].store (puck.x, std::memory_order_relaxed);
        ferry.vaivenPuck[1].store (puck.y, std::memory_order_relaxed);

        float w[4];
        cornerWeights (puck, w);
        // The pair lives in the ferry from block to block, since the choice of which engine
        // changes corner depends on what each held before.
        updateCornerPair (ferry.cornerPair, w);
        const int engineA = ferry.cornerPair[0], engineB = ferry.cornerPair[1];

        for (int i = 0; i < numParams; ++i)
        {
            switch (ferry.kind[(size_t) i])
            {
                case Ferry::continuous:
                    normA[i] = normB[i] = w[0] * shores[0][i] + w[1] * shores[1][i] + w[2] * shores[2][i] + w[3] * shores[3][i];
                    break;
                case Ferry::stepped:
                    normA[i] = shores[engineA][i];
                    normB[i] = shores[engineB][i];
                    break;
                default:
                    normA[i] = normB[i] = knobsNorm[i];
                    break;
            }
        }

        // The two held corners are weighed against each other alone: 0.6 for A's and 0.2 for B's
        // give B a share of 0.25.
        const float sum = w[engineA] + w[engineB];
        return sum > 1.0e-6f ? w[engineB] / sum : 0.5f;
    }
} // namespace

double tideBeats (int rateIndex)
{
    // An index outside the table takes the nearest end.
    return tideTable[std::clamp (rateIndex, 0, (int) std::size (tideTable) - 1)];
}

double crossingBeats (int crossingIndex)
{
    return crossingTable[std::clamp (crossingIndex, 0, (int) std::size (crossingTable) - 1)];
}

double blockBeats (int numSamples, double sampleRate, double tempo) noexcept
{
    // Written as a negation so that a NaN rate also gives 0 beats.
    if (! (sampleRate > 0.0))
        return 0.0;
    // A tempo that is zero, negative or NaN counts as 120. At 48000 Hz and 120, 480 samples are
    // 0.01 s, or 0.02 beats.
    const double counted = std::clamp (tempo > 0.0 ? tempo : 120.0, 20.0, 999.0);
    return numSamples / sampleRate * counted / 60.0;
}

// Maps the cycle phase f to a position 0..1 along a route of m shores.
float tideRoutePosition (int shape, double f, int m) noexcept
{
    switch (shape)
    {
        case ramp:
            return (float) f;
        case step:
            // Each shore gets an equal part of the cycle: with m = 3, f = 0.4 gives floor (1.2) =
            // 1 and position 0.5. The minimum covers an f that rounds up to 1.
            return (float) std::min (std::floor (m * f), (double) (m - 1)) / (float) (m - 1);
        case hold:
        {
            // Out and back, resting at each shore for the first half of its segment.
            const double t = (m - 1) * (1.0 - std::abs (2.0 * f - 1.0));
            // At f = 0.5, t reaches m - 1; the cap keeps k on the last segment, where s comes out
            // as 1 and the position as exactly 1.
            const int k = std::min ((int) std::floor (t), m - 2);
            const auto s = (float) std::clamp (2.0 * (t - k - 0.5), 0.0, 1.0);
            return ((float) k + smoothstep (s)) / (float) (m - 1);
        }
        default:
            return (float) (0.5 - 0.5 * std::cos (twoPi * f));
    }
}

// Only the circle and the figure of eight use centre; step and hold go from corner to corner.
Point tidePuck (int shape, double f, Point centre) noexcept
{
    Point p;
    switch (shape)
    {
        case ramp: // a figure of eight
            // y swings twice while x swings once, which crosses the path at the centre.
            p = { centre.x + 0.3f * (float) std::sin (twoPi * f), centre.y + 0.18f * (float) std::sin (2.0 * twoPi * f) };
            break;
        case step:
            p = tour[std::min ((int) std::floor (4.0 * f), 3)];
            break;
        case hold:
        {
            const int k = std::min ((int) std::floor (4.0 * f), 3);
            // Rests for the first half of each quarter, then eases to the next corner: f = 0.1875
            // gives 4f = 0.75 and s = 0.5, halfway from A to B.
            const float s = smoothstep ((float) std::clamp (2.0 * (4.0 * f - k - 0.5), 0.0, 1.0));
            const Point a = tour[k], b = tour[(k + 1) % 4];
            p = { a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s };
            break;
        }
        default: // a circle
            p = { centre.x + 0.3f * (float) std::cos (twoPi * f), centre.y + 0.3f * (float) std::sin (twoPi * f) };
            break;
    }
    return { std::clamp (p.x, 0.0f, 1.0f), std::clamp (p.y, 0.0f, 1.0f) };
}

// Bilinear weights in the order A, B, C, D, which add up to 1 for a puck inside the square: (0.25,
// 0.5) gives 0.375, 0.125, 0.375, 0.125.
void cornerWeights (Point puck, float weights[4]) noexcept
{
    weights[0] = (1.0f - puck.x) * (1.0f - puck.y);
    weights[1] = puck.x * (1.0f - puck.y);
    weights[2] = (1.0f - puck.x) * puck.y;
    weights[3] = puck.x * puck.y;
}

// Makes the pair hold the two heaviest corners while leaving an engine on its corner if that is
// still one of them, so stepped values do not swap engines needlessly.
void updateCornerPair (int pair[2], const float weights[4]) noexcept
{
    const int first = heaviest (weights, -1);
    const int second = heaviest (weights, first);

    if (! holds (pair, first))
    {
        // The slot to give up is the one without the second heaviest: pair {0, 1} with first 3 and
        // second 1 becomes {3, 1}.
        int replaced;
        if (holds (pair, second))
            replaced = pair[0] == second ? 1 : 0;
        else
            replaced = weights[pair[1]] < weights[pair[0]] ? 1 : 0; // the lighter one
        pair[replaced] = first;
    }
    // The pair surely holds first by now, so second goes into the other slot.
    if (! holds (pair, second))
        pair[pair[0] == first ? 1 : 0] = second;
}

// Advances the tide, then lets the pad or the route fill normA and normB; returns engine B's share
// of the mix.
float cross (Ferry& ferry, const float* values, const float* knobsNorm, const BlockClock& clock,
             float* normA, float* normB) noexcept
{
    using namespace tolvane;
    const bool tideOn = values[global::vaivenTide] >= 0.5f;
    const int shape = (int) values[global::vaivenTideShape];

    // An empty shore, or one not yet published, stands for the knobs.
    const float* shores[numShores];
    shores[0] = knobsNorm;
    for (int k = 1; k < numShores; ++k)
        shores[k] = ferry.audioOn[k] ? ferry.audioValues[k].data() : knobsNorm;

    double f = 0.0;
    if (tideOn)
    {
        // Running free, the phase adds up block by block; otherwise it follows the beat position,
        // so the same place in the song gives the same phase.
        const double cycle = tideBeats ((int) values[global::vaivenTideRate]);
        if (clock.tideRunsFree)
            ferry.tidePhase += clock.blockBeats / cycle;
        else
            ferry.tidePhase = clock.beatPosition / cycle;
        // A host position no double can hold must not stop the crossing for good.
        if (! std::isfinite (ferry.tidePhase))
            ferry.tidePhase = 0.0;
        // floor rather than truncation keeps a negative position in the cycle: a phase of -0.25
        // gives f = 0.75.
        f = ferry.tidePhase - std::floor (ferry.tidePhase);
    }

    if (values[global::vaivenPad] >= 0.5f)
        return padMode (ferry, values, shores, knobsNorm, f, tideOn, shape, clock.blockBeats, normA, normB);
    return routeMode (ferry, values, shores, knobsNorm, f, tideOn, shape, clock.blockBeats, normA, normB);
}

} // namespace vesk::vaiven
