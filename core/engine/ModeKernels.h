#pragma once

#include "core/dsp/Clones.h"
#include "core/engine/EngineBody.h"

// The mode loops: a body's modes stepped through a run of samples with their state in
// registers. Compiled three times, for plain x86-64 (SSE2), for AVX2 and for AVX-512;
// all do the same lane-wise multiplies and adds in the same order (no fused
// multiply-add), so a render is the same bit for bit on every x86-64, and the engine
// uses the widest the processor offers.
namespace vesk::tolvane::modes
{

using BodyRun = EngineBody::Run;

// impulse and drive read `length` samples (at most 64); out receives the body's output.
struct Kernels
{
    void (*step) (EngineBody&, const float* impulse, const float* drive, float* out, int length) noexcept;
    void (*drive) (EngineBody&, const float* drive, float* out, int length) noexcept;
    void (*ring) (EngineBody&, float* out, int length) noexcept;

    // Body A rung (impulseA and driveA null) or stepped, then body B driven by gainB
    // times A's output, with impulseB as its impulse unless that is null: the values of
    // ring or step on A, then drive or step on B, done at once. signal receives A's
    // output, y B's.
    void (*wired) (EngineBody& a, EngineBody& b, const float* impulseA, const float* driveA, const float* impulseB,
                   float gainB, float* signal, float* y, int length) noexcept;

    // Two bodies with no tie between them, each as step (impulse and drive given),
    // drive (drive alone) or ring (neither) would leave it, done at once.
    void (*paired) (EngineBody& x, EngineBody& y, const float* impulseX, const float* driveX, const float* impulseY,
                    const float* driveY, float* outX, float* outY, int length) noexcept;

    // Two pairs of bodies, none tied to another, each pair as paired steps it.
    void (*twoPairs) (const BodyRun (&first)[2], const BodyRun (&second)[2], int length) noexcept;

    // Four pairs, likewise.
    void (*fourPairs) (const BodyRun (&pairs)[4][2], int length) noexcept;
};

extern const Kernels baseline; // any x86-64
extern const Kernels avx2;     // only where the processor has AVX2
extern const Kernels avx512;   // only where the processor has AVX-512

// The clone's kernels.
const Kernels& of (dsp::Clone clone) noexcept;

// Those of the clone every cloned kernel runs (dsp::activeClone).
const Kernels& chosen() noexcept;

} // namespace vesk::tolvane::modes
