#pragma once

namespace vesk::spring
{

// The springs' dispersion: each of four springs passes 80 allpass stages in series,
// y = x[n - D] - 0.6 x[n] + 0.6 y[n - D], over a chunk of at most 64 samples. A chunk
// runs a few stages at a time, each stage over the whole chunk, so that successive
// samples overlap in the processor where sample by sample across all 80 stages they
// would form one long chain of dependent operations. Between chunks each stage keeps
// only what it reads again: its last D outputs (and the chain its last D inputs).
struct Dispersion
{
    static constexpr int springs = 4;
    static constexpr int stages = 80;
    static constexpr int slots = 32;     // samples of history a stage has room for: D is at most 31
    static constexpr int maxChunk = 64;
    static constexpr int fusedStages = 4; // stages per pass over a chunk
    static_assert (stages % fusedStages == 0);

    // Where a chunk starts within a signal: its history lies just before it.
    static constexpr int chunkStart = slots * springs;
    // Room past the chunk for a vector of four samples that starts in its last block.
    static constexpr int signalLength = chunkStart + (maxChunk + 4) * springs;

    // The last D samples of the chain's input and of each stage's output, oldest first,
    // the four springs side by side; flushed, so a silent tail never turns subnormal.
    alignas (32) float inputHistory[slots * springs];
    alignas (32) float stageHistory[stages][slots * springs];
    // Where the next chunk's first sample falls in a block of D samples when the
    // histories are kept by place in a block rather than oldest first: the oldest
    // sample is then row `phase`. The passes in memory keep them oldest first (0);
    // the AVX-512 clone at D = 5 keeps its registers whole.
    int phase = 0;

    // A pass's signals over the chunk, each after its history, so the loops read plain
    // arrays; signal[0] is where the chunk's input goes.
    alignas (32) float signal[fusedStages + 1][signalLength];

    float* chunkInput() noexcept { return signal[0] + chunkStart; }

    void clear() noexcept;
};

// The chain over numSamples (1 to 64) of chunkInput() with stage delay `delay` (1 to 31);
// returns the last stage's outputs for the chunk, four springs per sample. Compiled for
// plain x86-64 (one sample per four-lane vector) and for AVX2 (two samples per vector
// where they do not depend on each other); both do the same operations in the same
// order on every lane, so they give the same bits.
struct Kernels
{
    const float* (*disperse) (Dispersion&, int numSamples, int delay) noexcept;
};

extern const Kernels baseline; // any x86-64
extern const Kernels avx2;     // only where the processor has AVX2
extern const Kernels avx512;   // only where the processor has AVX-512

// That of the clone every cloned kernel runs (dsp::activeClone).
const Kernels& chosen() noexcept;

} // namespace vesk::spring
