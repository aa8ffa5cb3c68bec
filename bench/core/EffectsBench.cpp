// Cost of the CASE effects per stereo sample at 48 kHz, in 64-sample blocks as the
// engine feeds them, for every type. The input is a steady noise, so every line and
// filter carries signal and no state sits at zero.
#include "core/effects/SpaceReverb.h"
#include "core/effects/TapeEcho.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 64;

std::vector<float> noise (int samples, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<float> values ((size_t) samples);
    for (auto& v : values)
        v = (random.nextFloat() * 2.0f - 1.0f) * 0.25f;
    return values;
}

template <typename Effect, typename Params>
void run (benchmark::State& state, Effect& effect, const Params& params)
{
    constexpr int blocks = 256;
    const auto inL = noise (block * blocks, 1);
    const auto inR = noise (block * blocks, 2);
    std::vector<float> outL (block, 0.0f), outR (block, 0.0f);

    // Fill the tails first, so the measurement sees a ringing effect.
    for (int b = 0; b < blocks; ++b)
        effect.process (inL.data() + b * block, inR.data() + b * block, outL.data(), outR.data(), block, params);

    int b = 0;
    for (auto _ : state)
    {
        effect.process (inL.data() + b * block, inR.data() + b * block, outL.data(), outR.data(), block, params);
        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
        benchmark::ClobberMemory();
        b = (b + 1) % blocks;
    }

    // The inverted rate of samples is the time per stereo sample: the console shows it
    // as "...ns", the JSON output in seconds.
    state.counters["ns_per_sample"] = benchmark::Counter ((double) block,
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed ((int64_t) state.iterations() * block);
}

void spaceReverb (benchmark::State& state, int type)
{
    auto reverb = std::make_unique<vesk::SpaceReverb>();
    reverb->prepare (rate);
    vesk::SpaceReverb::Params params; // the engine's fixed damping and predelay
    params.size = 0.45f;
    params.decay = 1.8f;
    params.level = 0.7f;
    params.type = type;
    run (state, *reverb, params);
}

void tapeEcho (benchmark::State& state, int type)
{
    auto echo = std::make_unique<vesk::TapeEcho>();
    echo->prepare (rate);
    vesk::TapeEcho::Params params; // the engine's tone, modulation and ping-pong
    params.time = 0.75 * 60.0 / 120.0 * rate; // 1/8. at 120 BPM
    params.feedback = 0.35f * 0.95f;
    params.level = 0.6f;
    params.type = type;
    run (state, *echo, params);
}
} // namespace

BENCHMARK_CAPTURE (spaceReverb, HALL, vesk::SpaceReverb::hall);
BENCHMARK_CAPTURE (spaceReverb, ROOM, vesk::SpaceReverb::room);
BENCHMARK_CAPTURE (spaceReverb, PLATE, vesk::SpaceReverb::plate);
BENCHMARK_CAPTURE (spaceReverb, SPRING, vesk::SpaceReverb::spring);
BENCHMARK_CAPTURE (spaceReverb, SHIMMER, vesk::SpaceReverb::shimmer);
BENCHMARK_CAPTURE (spaceReverb, CLOUD, vesk::SpaceReverb::cloud);
BENCHMARK_CAPTURE (tapeEcho, TAPE, vesk::TapeEcho::tape);
BENCHMARK_CAPTURE (tapeEcho, DIGITAL, vesk::TapeEcho::digital);
BENCHMARK_CAPTURE (tapeEcho, BUCKET, vesk::TapeEcho::bucket);
BENCHMARK_CAPTURE (tapeEcho, REVERSE, vesk::TapeEcho::reverse);
