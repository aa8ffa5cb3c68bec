// The springs' dispersion against a plain reading of its definition: 80 allpass stages
// per spring, each y = 0.6 (y[n - D] - x[n]) + x[n - D], with the last D samples of each
// stage flushed between chunks. Every clone the processor runs must give the same bits,
// chunk after chunk, so a render made on one x86-64 is the render made on any other,
// and the clones may even take turns on one state.
#include "core/dsp/CpuFeatures.h"
#include "core/effects/SpringDispersion.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using vesk::spring::Dispersion;

namespace
{
constexpr int springs = Dispersion::springs;

// Each stage's whole signal over a chunk, after the D samples before it.
class Reference
{
public:
    explicit Reference (int stageDelay)
        : delay (stageDelay), history ((size_t) (Dispersion::stages + 1), std::vector<float> ((size_t) (delay * springs), 0.0f))
    {
    }

    std::vector<float> run (const std::vector<float>& input)
    {
        const int n = (int) input.size() / springs;
        std::vector<float> x (history[0]);
        x.insert (x.end(), input.begin(), input.end());
        keep (0, x, n);
        for (int stage = 1; stage <= Dispersion::stages; ++stage)
        {
            std::vector<float> y (history[(size_t) stage]);
            y.resize ((size_t) ((delay + n) * springs));
            for (int i = delay * springs; i < (delay + n) * springs; ++i)
            {
                const int back = i - delay * springs;
                y[(size_t) i] = 0.6f * (y[(size_t) back] - x[(size_t) i]) + x[(size_t) back];
            }
            keep (stage, y, n);
            x = std::move (y);
        }
        return std::vector<float> (x.begin() + delay * springs, x.end());
    }

private:
    void keep (int stage, const std::vector<float>& signal, int n)
    {
        for (int r = 0; r < delay * springs; ++r)
        {
            const float v = signal[(size_t) (n * springs + r)];
            history[(size_t) stage][(size_t) r] = std::abs (v) < 1.0e-20f ? 0.0f : v;
        }
    }

    int delay;
    std::vector<std::vector<float>> history;
};

std::vector<const vesk::spring::Kernels*> clonesHere()
{
    std::vector<const vesk::spring::Kernels*> clones { &vesk::spring::baseline };
    if (vesk::dsp::processorHasAvx2())
        clones.push_back (&vesk::spring::avx2);
    if (vesk::dsp::processorHasAvx512())
        clones.push_back (&vesk::spring::avx512);
    return clones;
}
} // namespace

TEST (SpringDispersion, EveryCloneGivesTheDefinitionsBitsChunkAfterChunk)
{
    // Stage delays from the lowest rates to the highest (5 at 44.1 and 48 kHz), and
    // chunks shorter than a stage delay, between, and as long as they come.
    const int delays[] = { 1, 2, 3, 5, 10, 11, 22, 31 };
    const int chunks[] = { 64, 1, 7, 5, 13, 64, 2, 33, 16, 4, 64, 3, 10, 64, 63 };
    const auto clones = clonesHere();

    for (const int delay : delays)
    {
        // Each clone alone, and all of them taking turns on one state.
        for (int turn = -1; turn < (int) clones.size(); ++turn)
        {
            SCOPED_TRACE (juce::String ("D ") + juce::String (delay) + (turn < 0 ? ", clones in turn" : ", clone " + juce::String (turn)));
            Reference reference (delay);
            auto d = std::make_unique<Dispersion>();
            d->clear();
            juce::Random random (delay);
            int chunkNumber = 0;
            // A signal so small that the histories flush, then silence, then a loud one.
            for (const float level : { 1.0e-19f, 0.0f, 0.5f })
            {
                for (const int n : chunks)
                {
                    std::vector<float> input ((size_t) (n * springs));
                    for (auto& v : input)
                        v = (random.nextFloat() - 0.5f) * level;

                    const auto expected = reference.run (input);
                    std::memcpy (d->chunkInput(), input.data(), sizeof (float) * input.size());
                    const auto* clone = clones[(size_t) (turn < 0 ? chunkNumber % (int) clones.size() : turn)];
                    const float* output = clone->disperse (*d, n, delay);
                    ASSERT_EQ (std::memcmp (output, expected.data(), sizeof (float) * expected.size()), 0)
                        << "chunk " << chunkNumber << " of " << n << " samples";
                    ++chunkNumber;
                }
            }
        }
    }
}
