#pragma once

namespace vesk::chirp
{

// SPRING's chirp: 16 first-order allpasses in series, each
// y = (0.55 x + x[n-1]) - 0.55 y[n-1] with exactly that grouping, run in place over a
// chunk of 1 to 64 samples. Between chunks each stage keeps its last input x and output
// y, flushed, so a silent tail never turns subnormal.
inline constexpr int stages = 16;
inline constexpr int maxChunk = 64;

// Three layouts of the same operations. Four at a time runs four stages over the whole
// chunk, then the next four: no step wasted, but each sample's four stages form one
// chain. The wavefronts run every stage at once, each a sample (or two, skewed) behind
// the stage below, so one step advances all 16; a chunk of n samples takes n + 15 steps
// (n + 30 skewed), the first and last of them leaving the stages with no sample in
// them as they are. `allpasses` takes whichever the clone measured fastest at the
// chunk's length. `x` and `y` hold the 16 stages' states in stage order; `signal` is
// the chunk.
using Allpasses = void (*) (float* x, float* y, float* signal, int numSamples) noexcept;

struct Kernels
{
    Allpasses allpasses;
    Allpasses byFours;
    Allpasses wavefront; // one sample between stages
    Allpasses skewed;    // two samples between stages
};

extern const Kernels baseline; // any x86-64: four vectors of four stages
extern const Kernels avx2;     // only where the processor has AVX2: two vectors of eight
extern const Kernels avx512;   // only where the processor has AVX-512: one vector of 16

// That of the clone every cloned kernel runs (dsp::activeClone).
const Kernels& chosen() noexcept;

} // namespace vesk::chirp
