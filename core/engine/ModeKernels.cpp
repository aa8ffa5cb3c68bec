#include "core/engine/ModeKernels.h"
#include "core/dsp/Clones.h"
#include "core/dsp/Vectors.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include <immintrin.h>

namespace vesk::tolvane::modes
{
namespace
{
    constexpr int lanes = EngineBody::lanes;
    constexpr int maxGroups = EngineBody::maxModes / lanes;
    static_assert (lanes == 8 && maxGroups == 4);

    using dsp::simd::broadcast;
    using dsp::simd::Eight;
    using dsp::simd::Four;
    using dsp::simd::Sixteen;
    using dsp::simd::widthOf;

    // What reaches the modes besides their own ring. A drive alone skips the strike
    // gains' products, which would only add zeros.
    enum Excitation { none, driveOnly, strikeAndDrive };

    // The running sum of the modes' outputs, per sample and lane: lane j gathers lane j
    // of every group of eight, group after group, in the order step adds them.
    using Sums = float[64][lanes];

    // The body's output from a sample's sums, in the order of EngineBody::addLanes: the
    // upper four lanes onto the lower, then the pairs two apart, then the two left.
    __attribute__ ((always_inline)) inline float addLanes (const Four& low, const Four& high) noexcept
    {
        const Four a = low + high;
        const Four b = a + __builtin_shufflevector (a, a, 2, 3, 0, 1);
        return b[0] + b[1];
    }

    // A mode's next state, for V vectors of modes: the same operations as
    // EngineBody::step, lane by lane. Every product is formed before any sum: written
    // the other way GCC copies a state register before multiplying it, and a copy of a
    // sixteen-lane register is not free as one of eight is, but adds to the chain.
    template <Excitation excitation, typename V>
    __attribute__ ((always_inline)) inline void advance (const V& pr, const V& pim, const V& sg, const V& dg, V& re,
                                                         V& im, const V& kick, const V& push) noexcept
    {
        const V reTurn = pr * re, imTurn = pim * im, imKeep = pr * im, reCross = pim * re;
        if constexpr (excitation == strikeAndDrive)
        {
            const V struck = sg * kick, driven = dg * push;
            re = (reTurn - imTurn) + (struck + driven);
        }
        else if constexpr (excitation == driveOnly)
        {
            const V driven = dg * push;
            re = (reTurn - imTurn) + driven;
        }
        else
        {
            re = reTurn - imTurn;
        }
        im = imKeep + reCross;
    }

    // One pass over `groups` groups of eight modes from firstGroup on, through `length`
    // samples, held in vectors V of four or eight lanes. A mode's recursion is a chain of
    // dependent operations from one sample to the next; the groups of a pass overlap
    // those chains, and a pass holds no more of them than the registers take, so the
    // state never leaves them. Each sample's excitation is broadcast once into a
    // register. A pass after the first adds to the sums of those before; the last turns
    // each sample's sums into the body's output at once.
    template <typename V, int groups, Excitation excitation, bool first, bool last>
    __attribute__ ((always_inline)) inline void ringPass (EngineBody& body, int firstGroup, const float* impulse,
                                                          const float* drive, Sums& sums, float* out, int length) noexcept
    {
        constexpr int width = widthOf<V>;
        constexpr int perGroup = lanes / width;
        constexpr int count = groups * perGroup;

        V pr[count], pim[count], sg[count], dg[count], re[count], im[count];
        const int start = firstGroup * lanes;
#pragma GCC unroll 16
        for (int k = 0; k < count; ++k)
        {
            const int at = start + k * width;
            pr[k] = *reinterpret_cast<const V*> (body.poleRe + at);
            pim[k] = *reinterpret_cast<const V*> (body.poleIm + at);
            if constexpr (excitation == strikeAndDrive)
                sg[k] = *reinterpret_cast<const V*> (body.strikeGain + at);
            if constexpr (excitation != none)
                dg[k] = *reinterpret_cast<const V*> (body.driveGain + at);
            re[k] = *reinterpret_cast<const V*> (body.stateRe + at);
            im[k] = *reinterpret_cast<const V*> (body.stateIm + at);
        }

        for (int s = 0; s < length; ++s)
        {
            V kick {}, push {};
            if constexpr (excitation == strikeAndDrive)
                broadcast (kick, impulse[s]);
            if constexpr (excitation != none)
                broadcast (push, drive[s]);

            V total[perGroup];
#pragma GCC unroll 16
            for (int k = 0; k < count; ++k)
            {
                advance<excitation> (pr[k], pim[k], sg[k], dg[k], re[k], im[k], kick, push);
                const int part = k % perGroup;
                if (k >= perGroup)
                    total[part] = total[part] + im[k];
                else if constexpr (first)
                    total[part] = im[k];
                else
                    total[part] = *reinterpret_cast<const V*> (sums[s] + part * width) + im[k];
            }

            if constexpr (last)
            {
                if constexpr (width == 8)
                    out[s] = addLanes (__builtin_shufflevector (total[0], total[0], 0, 1, 2, 3),
                                       __builtin_shufflevector (total[0], total[0], 4, 5, 6, 7));
                else
                    out[s] = addLanes (total[0], total[1]);
            }
            else
            {
                for (int part = 0; part < perGroup; ++part)
                    *reinterpret_cast<V*> (sums[s] + part * width) = total[part];
            }
        }

#pragma GCC unroll 16
        for (int k = 0; k < count; ++k)
        {
            const int at = start + k * width;
            *reinterpret_cast<V*> (body.stateRe + at) = re[k];
            *reinterpret_cast<V*> (body.stateIm + at) = im[k];
        }
    }

    // All the body's groups in as few passes as the registers allow, each pass as wide
    // as it can be: a body with fewer groups steps fewer chains at once, never more
    // passes. widest is the most groups a pass of V holds.
    template <typename V, int widest, Excitation excitation>
    __attribute__ ((always_inline)) inline void ringBody (EngineBody& body, const float* impulse, const float* drive,
                                                          float* out, int length) noexcept
    {
        alignas (64) Sums sums;
        const int groups = body.steppedModes() / lanes;
        if constexpr (widest >= maxGroups)
        {
            switch (groups)
            {
                case 4: ringPass<V, 4, excitation, true, true> (body, 0, impulse, drive, sums, out, length); return;
                case 3: ringPass<V, 3, excitation, true, true> (body, 0, impulse, drive, sums, out, length); return;
                case 2: ringPass<V, 2, excitation, true, true> (body, 0, impulse, drive, sums, out, length); return;
                case 1: ringPass<V, 1, excitation, true, true> (body, 0, impulse, drive, sums, out, length); return;
                default: break;
            }
        }
        else
        {
            static_assert (widest == 2);
            switch (groups)
            {
                case 4:
                    ringPass<V, 2, excitation, true, false> (body, 0, impulse, drive, sums, out, length);
                    ringPass<V, 2, excitation, false, true> (body, 2, impulse, drive, sums, out, length);
                    return;
                case 3:
                    ringPass<V, 2, excitation, true, false> (body, 0, impulse, drive, sums, out, length);
                    ringPass<V, 1, excitation, false, true> (body, 2, impulse, drive, sums, out, length);
                    return;
                case 2: ringPass<V, 2, excitation, true, true> (body, 0, impulse, drive, sums, out, length); return;
                case 1: ringPass<V, 1, excitation, true, true> (body, 0, impulse, drive, sums, out, length); return;
                default: break;
            }
        }
        std::fill (out, out + length, 0.0f);
    }

    // AVX-512: a register of sixteen lanes holds two groups, so a whole body takes at most
    // two of them per quantity, and an odd last group takes a register of eight. Lane j
    // of a group still gathers with lane j of the others in group order: the upper half
    // of a wide register is the next group.
    template <int groups, Excitation excitation>
    struct WideModes
    {
        static constexpr int wide = groups / 2;
        static constexpr bool odd = groups % 2 != 0;
        static constexpr int tail = wide * 2 * lanes;

        Sixteen pr[wide], pim[wide], sg[wide], dg[wide], re[wide], im[wide];
        Eight lastPr, lastPim, lastSg, lastDg, lastRe, lastIm;

        __attribute__ ((target ("avx512f"), always_inline)) inline explicit WideModes (const EngineBody& body) noexcept
        {
#pragma GCC unroll 4
            for (int k = 0; k < wide; ++k)
            {
                const int at = k * 16;
                pr[k] = *reinterpret_cast<const Sixteen*> (body.poleRe + at);
                pim[k] = *reinterpret_cast<const Sixteen*> (body.poleIm + at);
                if constexpr (excitation == strikeAndDrive)
                    sg[k] = *reinterpret_cast<const Sixteen*> (body.strikeGain + at);
                if constexpr (excitation != none)
                    dg[k] = *reinterpret_cast<const Sixteen*> (body.driveGain + at);
                re[k] = *reinterpret_cast<const Sixteen*> (body.stateRe + at);
                im[k] = *reinterpret_cast<const Sixteen*> (body.stateIm + at);
            }
            if constexpr (odd)
            {
                lastPr = *reinterpret_cast<const Eight*> (body.poleRe + tail);
                lastPim = *reinterpret_cast<const Eight*> (body.poleIm + tail);
                if constexpr (excitation == strikeAndDrive)
                    lastSg = *reinterpret_cast<const Eight*> (body.strikeGain + tail);
                if constexpr (excitation != none)
                    lastDg = *reinterpret_cast<const Eight*> (body.driveGain + tail);
                lastRe = *reinterpret_cast<const Eight*> (body.stateRe + tail);
                lastIm = *reinterpret_cast<const Eight*> (body.stateIm + tail);
            }
        }

        __attribute__ ((target ("avx512f"), always_inline)) inline void keep (EngineBody& body) const noexcept
        {
#pragma GCC unroll 4
            for (int k = 0; k < wide; ++k)
            {
                *reinterpret_cast<Sixteen*> (body.stateRe + k * 16) = re[k];
                *reinterpret_cast<Sixteen*> (body.stateIm + k * 16) = im[k];
            }
            if constexpr (odd)
            {
                *reinterpret_cast<Eight*> (body.stateRe + tail) = lastRe;
                *reinterpret_cast<Eight*> (body.stateIm + tail) = lastIm;
            }
        }

        // One sample: the modes' next state, and the sums of lane j over the groups in
        // group order. kick and push are the sample's impulse and drive in every lane.
        __attribute__ ((target ("avx512f"), always_inline)) inline void step (const Sixteen& kick, const Sixteen& push,
                                                                             Eight& total) noexcept
        {
#pragma GCC unroll 4
            for (int k = 0; k < wide; ++k)
            {
                advance<excitation> (pr[k], pim[k], sg[k], dg[k], re[k], im[k], kick, push);
                const Eight lower = __builtin_shufflevector (im[k], im[k], 0, 1, 2, 3, 4, 5, 6, 7);
                const Eight upper = __builtin_shufflevector (im[k], im[k], 8, 9, 10, 11, 12, 13, 14, 15);
                total = k == 0 ? lower + upper : (total + lower) + upper;
            }
            if constexpr (odd)
            {
                const Eight kick8 = __builtin_shufflevector (kick, kick, 0, 1, 2, 3, 4, 5, 6, 7);
                const Eight push8 = __builtin_shufflevector (push, push, 0, 1, 2, 3, 4, 5, 6, 7);
                advance<excitation> (lastPr, lastPim, lastSg, lastDg, lastRe, lastIm, kick8, push8);
                total = wide > 0 ? total + lastIm : lastIm;
            }
        }
    };

    // The excitation of sample s in every lane.
    template <Excitation excitation>
    __attribute__ ((target ("avx512f"), always_inline)) inline void excitationAt (const float* impulse, const float* drive,
                                                                                 int s, Sixteen& kick, Sixteen& push) noexcept
    {
        if constexpr (excitation == strikeAndDrive)
            broadcast (kick, impulse[s]);
        if constexpr (excitation != none)
            broadcast (push, drive[s]);
    }

    // The lanes' own adds of both halves at once: A's output in lane 0, B's in lane 8.
    __attribute__ ((target ("avx512f"), always_inline)) inline void addLanesOfHalves (const Sixteen& both, float& lower,
                                                                                     float& upper) noexcept
    {
        const Sixteen a = both + __builtin_shufflevector (both, both, 4, 5, 6, 7, 0, 1, 2, 3, 12, 13, 14, 15, 8, 9, 10, 11);
        const Sixteen b = a + __builtin_shufflevector (a, a, 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
        const Sixteen c = b + __builtin_shufflevector (b, b, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
        lower = c[0];
        upper = c[8];
    }

    // Two samples' sums (or two bodies') through the lanes' own adds at once, one in
    // each half of a register.
    __attribute__ ((target ("avx512f"), always_inline)) inline void addLanesOfTwo (const Eight& first, const Eight& second,
                                                                                  float& outFirst, float& outSecond) noexcept
    {
        addLanesOfHalves (__builtin_shufflevector (first, second, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                          outFirst, outSecond);
    }

    __attribute__ ((target ("avx512f"), always_inline)) inline float addLanesOfOne (const Eight& total) noexcept
    {
        return addLanes (__builtin_shufflevector (total, total, 0, 1, 2, 3), __builtin_shufflevector (total, total, 4, 5, 6, 7));
    }

    template <int groups, Excitation excitation>
    __attribute__ ((target ("avx512f"), always_inline)) inline void ringWide (EngineBody& body, const float* impulse,
                                                                             const float* drive, float* out,
                                                                             int length) noexcept
    {
        WideModes<groups, excitation> modes (body);
        Sixteen kick {}, push {};
        int s = 0;
        for (; s + 2 <= length; s += 2)
        {
            Eight first, second;
            excitationAt<excitation> (impulse, drive, s, kick, push);
            modes.step (kick, push, first);
            excitationAt<excitation> (impulse, drive, s + 1, kick, push);
            modes.step (kick, push, second);
            addLanesOfTwo (first, second, out[s], out[s + 1]);
        }
        if (s < length)
        {
            Eight total;
            excitationAt<excitation> (impulse, drive, s, kick, push);
            modes.step (kick, push, total);
            out[s] = addLanesOfOne (total);
        }
        modes.keep (body);
    }

    template <Excitation excitation>
    __attribute__ ((target ("avx512f"), always_inline)) inline void ringBodyWide (EngineBody& body, const float* impulse,
                                                                                 const float* drive, float* out,
                                                                                 int length) noexcept
    {
        switch (body.steppedModes() / lanes)
        {
            case 4: ringWide<4, excitation> (body, impulse, drive, out, length); return;
            case 3: ringWide<3, excitation> (body, impulse, drive, out, length); return;
            case 2: ringWide<2, excitation> (body, impulse, drive, out, length); return;
            case 1: ringWide<1, excitation> (body, impulse, drive, out, length); return;
            default: std::fill (out, out + length, 0.0f); return;
        }
    }

    // How far B runs behind A in the wired step (below), and the shortest run worth it:
    // at twice the lag the bodies step side by side for as many samples as each steps
    // alone, which already beats stepping one after the other.
    constexpr int wiredLag = 8;
    constexpr int minimumWiredLength = 16;

    // Bodies A and B of a voice side by side: register k holds group k of A in its lower
    // half and group k of B in its upper half, so one add gathers each body's lane j
    // over a group for both, and one pass of the lanes' own adds ends both sums. A group
    // past a body's count holds zeros and stays so; it joins no sum.
    //
    // Each half takes its own body's excitation with one multiply and add over the whole
    // register: where a body has no impulse (or no drive) its half of the gain is -0 and
    // of the excitation +0, so the product there is -0, and adding -0 leaves every value
    // exactly as it was, a -0 too.
    template <int vectors, Excitation exciteA, Excitation exciteB, bool sameGroups>
    struct WiredModes
    {
        static constexpr __mmask16 laneA = 0x00ff, laneB = 0xff00;
        static constexpr bool struck = exciteA == strikeAndDrive || exciteB == strikeAndDrive;

        Sixteen pr[vectors], pim[vectors], sg[vectors], dg[vectors], re[vectors], im[vectors];
        __mmask16 counted[vectors];

        static __attribute__ ((target ("avx512f"), always_inline)) inline Sixteen pair (const float* a, const float* b) noexcept
        {
            const Eight lower = *reinterpret_cast<const Eight*> (a), upper = *reinterpret_cast<const Eight*> (b);
            return __builtin_shufflevector (lower, upper, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        }

        static __attribute__ ((target ("avx512f"), always_inline)) inline Sixteen gains (const float* a, bool usedA,
                                                                                        const float* b, bool usedB) noexcept
        {
            const Sixteen both = pair (a, b);
            return (Sixteen) _mm512_mask_mov_ps (_mm512_set1_ps (-0.0f), (__mmask16) ((usedA ? laneA : 0) | (usedB ? laneB : 0)),
                                                 (__m512) both);
        }

        __attribute__ ((target ("avx512f"), always_inline)) inline WiredModes (const EngineBody& a, const EngineBody& b) noexcept
        {
            const int groupsA = a.steppedModes() / lanes, groupsB = b.steppedModes() / lanes;
#pragma GCC unroll 4
            for (int k = 0; k < vectors; ++k)
            {
                const int at = k * lanes;
                pr[k] = pair (a.poleRe + at, b.poleRe + at);
                pim[k] = pair (a.poleIm + at, b.poleIm + at);
                if constexpr (struck)
                    sg[k] = gains (a.strikeGain + at, exciteA == strikeAndDrive, b.strikeGain + at, exciteB == strikeAndDrive);
                dg[k] = gains (a.driveGain + at, exciteA != none, b.driveGain + at, exciteB != none);
                re[k] = pair (a.stateRe + at, b.stateRe + at);
                im[k] = pair (a.stateIm + at, b.stateIm + at);
                counted[k] = (__mmask16) ((k < groupsA ? laneA : 0) | (k < groupsB ? laneB : 0));
            }
        }

        __attribute__ ((target ("avx512f"), always_inline)) inline void keep (EngineBody& a, EngineBody& b) const noexcept
        {
#pragma GCC unroll 4
            for (int k = 0; k < vectors; ++k)
            {
                const int at = k * lanes;
                *reinterpret_cast<Eight*> (a.stateRe + at) = __builtin_shufflevector (re[k], re[k], 0, 1, 2, 3, 4, 5, 6, 7);
                *reinterpret_cast<Eight*> (a.stateIm + at) = __builtin_shufflevector (im[k], im[k], 0, 1, 2, 3, 4, 5, 6, 7);
                *reinterpret_cast<Eight*> (b.stateRe + at) = __builtin_shufflevector (re[k], re[k], 8, 9, 10, 11, 12, 13, 14, 15);
                *reinterpret_cast<Eight*> (b.stateIm + at) = __builtin_shufflevector (im[k], im[k], 8, 9, 10, 11, 12, 13, 14, 15);
            }
        }

        // One step of the bodies that move (each in its own half, with its own
        // excitation there), and the sums of lane j over each body's groups.
        template <bool movesA, bool movesB>
        __attribute__ ((target ("avx512f"), always_inline)) inline void step (const Sixteen& kick, const Sixteen& push,
                                                                             Sixteen& total) noexcept
        {
#pragma GCC unroll 4
            for (int k = 0; k < vectors; ++k)
            {
                const Sixteen reTurn = pr[k] * re[k], imTurn = pim[k] * im[k], imKeep = pr[k] * im[k], reCross = pim[k] * re[k];
                Sixteen nextRe;
                if constexpr (struck)
                {
                    const Sixteen struckBy = sg[k] * kick, drivenBy = dg[k] * push;
                    nextRe = (reTurn - imTurn) + (struckBy + drivenBy);
                }
                else
                {
                    const Sixteen drivenBy = dg[k] * push;
                    nextRe = (reTurn - imTurn) + drivenBy;
                }
                const Sixteen nextIm = imKeep + reCross;
                if constexpr (movesA && movesB)
                {
                    re[k] = nextRe;
                    im[k] = nextIm;
                }
                else
                {
                    constexpr __mmask16 moving = movesA ? laneA : laneB;
                    re[k] = (Sixteen) _mm512_mask_mov_ps ((__m512) re[k], moving, (__m512) nextRe);
                    im[k] = (Sixteen) _mm512_mask_mov_ps ((__m512) im[k], moving, (__m512) nextIm);
                }
                if (k == 0)
                    total = im[k];
                else if constexpr (sameGroups)
                    total = total + im[k];
                else
                    total = (Sixteen) _mm512_mask_add_ps ((__m512) total, counted[k], (__m512) total, (__m512) im[k]);
            }
        }
    };

    // The lanes' own adds of two samples' halves: the four sums' fours side by side
    // first, so that each add works on all four. outA and outB receive the two
    // samples' outputs of A and of B.
    __attribute__ ((target ("avx512f"), always_inline)) inline void addLanesOfQuarters (const Sixteen& first,
                                                                                       const Sixteen& second, float* outA,
                                                                                       float* outB) noexcept
    {
        // Lower fours: A's, B's of the first sample, then of the second; upper fours likewise.
        const Sixteen lower = __builtin_shufflevector (first, second, 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27);
        const Sixteen upper = __builtin_shufflevector (first, second, 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31);
        const Sixteen a = lower + upper;
        const Sixteen b = a + __builtin_shufflevector (a, a, 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
        const Sixteen c = b + __builtin_shufflevector (b, b, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
        const Four outputs = __builtin_shufflevector (c, c, 0, 8, 4, 12);
        std::memcpy (outA, &outputs, 2 * sizeof (float));
        const Four ofB = __builtin_shufflevector (outputs, outputs, 2, 3, 2, 3);
        std::memcpy (outB, &ofB, 2 * sizeof (float));
    }

    // The lanes' own adds of four samples' halves: the same adds as addLanesOfQuarters
    // makes for each sample, with the pairs of every sample and body side by side after
    // the first, so that the second and the third each take one add for all of them.
    // outA and outB receive the four samples' outputs of A and of B.
    __attribute__ ((target ("avx512f"), always_inline)) inline void addLanesOfEighths (const Sixteen (&sums)[4], float* outA,
                                                                                      float* outB) noexcept
    {
        // Fours: A's and B's of the first sample, then of the second; of the third and fourth.
        const Sixteen early = __builtin_shufflevector (sums[0], sums[1], 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27)
                            + __builtin_shufflevector (sums[0], sums[1], 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31);
        const Sixteen late = __builtin_shufflevector (sums[2], sums[3], 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27)
                           + __builtin_shufflevector (sums[2], sums[3], 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31);
        // Pairs: the first two of each four plus the last two.
        const Sixteen pairs = __builtin_shufflevector (early, late, 0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 20, 21, 24, 25, 28, 29)
                            + __builtin_shufflevector (early, late, 2, 3, 6, 7, 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 30, 31);
        // The first of each pair plus the second, A's four samples before B's.
        const Eight outputs = __builtin_shufflevector (pairs, pairs, 0, 4, 8, 12, 2, 6, 10, 14)
                            + __builtin_shufflevector (pairs, pairs, 1, 5, 9, 13, 3, 7, 11, 15);
        std::memcpy (outA, &outputs, 4 * sizeof (float));
        const Four ofB = __builtin_shufflevector (outputs, outputs, 4, 5, 6, 7);
        std::memcpy (outB, &ofB, 4 * sizeof (float));
    }

    // Body A and, driven by A's output through the wire, body B, in one loop: B runs
    // `lag` samples behind A, so what drives B comes from A's sums of some samples
    // before, whose wait on B's sums of still earlier samples (they go through the
    // lanes' adds together) is over when it is needed; each sample's chains of both
    // bodies then overlap where one body alone would leave the processor waiting on
    // its own. B's drive is gainB times A's output, as the wire computes it; B's
    // impulse, when it has one, comes in impulseB.
    template <int vectors, Excitation exciteA, Excitation exciteB, bool sameGroups>
    __attribute__ ((target ("avx512f"), always_inline)) inline void wiredWide (EngineBody& a, EngineBody& b,
                                                                              const float* impulseA, const float* driveA,
                                                                              const float* impulseB, float gainB,
                                                                              float* signal, float* y, int length) noexcept
    {
        constexpr int lag = wiredLag;
        [[maybe_unused]] constexpr __mmask16 laneA = 0x00ff;
        constexpr __mmask16 laneB = 0xff00;
        WiredModes<vectors, exciteA, exciteB, sameGroups> modes (a, b);

        // The excitation of A's sample s in the lower half and of B's sample n in the
        // upper; +0 in a half whose body has none of it.
        Sixteen kick {}, push {};
        const __m512 gains = _mm512_set1_ps (gainB);
        const auto excite = [&] (int s, int n) __attribute__ ((target ("avx512f"), always_inline))
        {
            const __m512 pushB = n >= 0 ? _mm512_maskz_mul_ps (laneB, gains, _mm512_set1_ps (signal[n])) : _mm512_setzero_ps();
            __m512 kickB = _mm512_setzero_ps();
            if constexpr (exciteB == strikeAndDrive)
                if (n >= 0)
                    kickB = _mm512_maskz_broadcastss_ps (laneB, _mm_load_ss (impulseB + n));
            push = (Sixteen) pushB;
            kick = (Sixteen) kickB;
            if constexpr (exciteA == strikeAndDrive)
                if (s >= 0)
                {
                    push = (Sixteen) _mm512_mask_broadcastss_ps (pushB, laneA, _mm_load_ss (driveA + s));
                    kick = (Sixteen) _mm512_mask_broadcastss_ps (kickB, laneA, _mm_load_ss (impulseA + s));
                }
        };

        Sixteen total;
        float unused;
        const int ahead = std::min (lag, length);
        for (int s = 0; s < ahead; ++s)
        {
            excite (s, -1);
            modes.template step<true, false> (kick, push, total);
            addLanesOfHalves (total, signal[s], unused);
        }
        // Two samples at a time, so that their sums share the registers of the lanes'
        // own adds.
        int s = ahead;
        for (; s + 2 <= length; s += 2)
        {
            Sixteen first, second;
            excite (s, s - lag);
            modes.template step<true, true> (kick, push, first);
            excite (s + 1, s + 1 - lag);
            modes.template step<true, true> (kick, push, second);
            float outA[2], outB[2];
            addLanesOfQuarters (first, second, outA, outB);
            signal[s] = outA[0];
            signal[s + 1] = outA[1];
            y[s - lag] = outB[0];
            y[s + 1 - lag] = outB[1];
        }
        if (s < length)
        {
            excite (s, s - lag);
            modes.template step<true, true> (kick, push, total);
            addLanesOfHalves (total, signal[s], y[s - lag]);
        }
        for (int n = length - ahead; n < length; ++n)
        {
            excite (-1, n);
            modes.template step<false, true> (kick, push, total);
            addLanesOfHalves (total, unused, y[n]);
        }
        modes.keep (a, b);
    }

    template <Excitation exciteA, Excitation exciteB, bool sameGroups>
    __attribute__ ((target ("avx512f"), always_inline)) inline void wiredWideOf (EngineBody& a, EngineBody& b,
                                                                                const float* impulseA, const float* driveA,
                                                                                const float* impulseB, float gainB,
                                                                                float* signal, float* y, int length) noexcept
    {
        switch (std::max (a.steppedModes(), b.steppedModes()) / lanes)
        {
            case 4: wiredWide<4, exciteA, exciteB, sameGroups> (a, b, impulseA, driveA, impulseB, gainB, signal, y, length); return;
            case 3: wiredWide<3, exciteA, exciteB, sameGroups> (a, b, impulseA, driveA, impulseB, gainB, signal, y, length); return;
            case 2: wiredWide<2, exciteA, exciteB, sameGroups> (a, b, impulseA, driveA, impulseB, gainB, signal, y, length); return;
            default: wiredWide<1, exciteA, exciteB, sameGroups> (a, b, impulseA, driveA, impulseB, gainB, signal, y, length); return;
        }
    }

    // Bodies with as many groups each, the usual case, gather their sums without masks.
    template <Excitation exciteA, Excitation exciteB>
    __attribute__ ((target ("avx512f"), always_inline)) inline void wiredWideAB (EngineBody& a, EngineBody& b,
                                                                                const float* impulseA, const float* driveA,
                                                                                const float* impulseB, float gainB,
                                                                                float* signal, float* y, int length) noexcept
    {
        if (a.steppedModes() == b.steppedModes())
            wiredWideOf<exciteA, exciteB, true> (a, b, impulseA, driveA, impulseB, gainB, signal, y, length);
        else
            wiredWideOf<exciteA, exciteB, false> (a, b, impulseA, driveA, impulseB, gainB, signal, y, length);
    }

    // Two bodies with no tie between them (of two voices), side by side as WiredModes
    // holds A and B, each excited by its own impulse and drive, in the same pass and
    // with no lag: the one form of excitation that covers both, with -0 gains and +0
    // excitation in the half of a body that lacks a part of it.
    template <int vectors, Excitation form, bool sameGroups>
    struct PairedModes
    {
        static constexpr __mmask16 laneX = 0x00ff, laneY = 0xff00;

        Sixteen pr[vectors], pim[vectors], sg[vectors], dg[vectors], re[vectors], im[vectors];
        __mmask16 counted[vectors];

        __attribute__ ((target ("avx512f"), always_inline)) inline PairedModes (const EngineBody& x, bool struckX,
                                                                               bool drivenX, const EngineBody& y,
                                                                               bool struckY, bool drivenY) noexcept
        {
            using Wired = WiredModes<1, none, none, true>;
            const int groupsX = x.steppedModes() / lanes, groupsY = y.steppedModes() / lanes;
#pragma GCC unroll 4
            for (int k = 0; k < vectors; ++k)
            {
                const int at = k * lanes;
                pr[k] = Wired::pair (x.poleRe + at, y.poleRe + at);
                pim[k] = Wired::pair (x.poleIm + at, y.poleIm + at);
                if constexpr (form == strikeAndDrive)
                    sg[k] = Wired::gains (x.strikeGain + at, struckX, y.strikeGain + at, struckY);
                if constexpr (form != none)
                    dg[k] = Wired::gains (x.driveGain + at, drivenX, y.driveGain + at, drivenY);
                re[k] = Wired::pair (x.stateRe + at, y.stateRe + at);
                im[k] = Wired::pair (x.stateIm + at, y.stateIm + at);
                counted[k] = (__mmask16) ((k < groupsX ? laneX : 0) | (k < groupsY ? laneY : 0));
            }
        }

        __attribute__ ((target ("avx512f"), always_inline)) inline void keep (EngineBody& x, EngineBody& y) const noexcept
        {
#pragma GCC unroll 4
            for (int k = 0; k < vectors; ++k)
            {
                const int at = k * lanes;
                *reinterpret_cast<Eight*> (x.stateRe + at) = __builtin_shufflevector (re[k], re[k], 0, 1, 2, 3, 4, 5, 6, 7);
                *reinterpret_cast<Eight*> (x.stateIm + at) = __builtin_shufflevector (im[k], im[k], 0, 1, 2, 3, 4, 5, 6, 7);
                *reinterpret_cast<Eight*> (y.stateRe + at) = __builtin_shufflevector (re[k], re[k], 8, 9, 10, 11, 12, 13, 14, 15);
                *reinterpret_cast<Eight*> (y.stateIm + at) = __builtin_shufflevector (im[k], im[k], 8, 9, 10, 11, 12, 13, 14, 15);
            }
        }

        __attribute__ ((target ("avx512f"), always_inline)) inline void step (const Sixteen& kick, const Sixteen& push,
                                                                             Sixteen& total) noexcept
        {
#pragma GCC unroll 4
            for (int k = 0; k < vectors; ++k)
            {
                advance<form> (pr[k], pim[k], sg[k], dg[k], re[k], im[k], kick, push);
                if (k == 0)
                    total = im[k];
                else if constexpr (sameGroups)
                    total = total + im[k];
                else
                    total = (Sixteen) _mm512_mask_add_ps ((__m512) total, counted[k], (__m512) total, (__m512) im[k]);
            }
        }
    };

    // x's value of sample s in the lower half, y's in the upper.
    __attribute__ ((target ("avx512f"), always_inline)) inline Sixteen halves (const float* x, const float* y, int s) noexcept
    {
        return (Sixteen) _mm512_mask_broadcastss_ps (_mm512_set1_ps (x[s]), 0xff00, _mm_load_ss (y + s));
    }

    alignas (64) constexpr float silentRun[64] {};

    // A pair's excitations and outputs, silence where a body lacks a part of its excitation.
    struct PairRun
    {
        const float* kickX;
        const float* kickY;
        const float* pushX;
        const float* pushY;
        float* outX;
        float* outY;
    };

    __attribute__ ((always_inline)) inline PairRun pairRunOf (const BodyRun& x, const BodyRun& y) noexcept
    {
        return { x.impulse != nullptr ? x.impulse : silentRun, y.impulse != nullptr ? y.impulse : silentRun,
                 x.drive != nullptr ? x.drive : silentRun, y.drive != nullptr ? y.drive : silentRun, x.out, y.out };
    }

    template <Excitation form>
    __attribute__ ((target ("avx512f"), always_inline)) inline void excitePair (const PairRun& run, int s, Sixteen& kick,
                                                                               Sixteen& push) noexcept
    {
        if constexpr (form == strikeAndDrive)
            kick = halves (run.kickX, run.kickY, s);
        if constexpr (form != none)
            push = halves (run.pushX, run.pushY, s);
    }

    // A pair of bodies in a loop of one or more pairs: its bodies, its modes in
    // registers, its run, and the excitation of the sample it is at.
    template <int vectors, Excitation form, bool sameGroups>
    struct PairInLoop
    {
        EngineBody& x;
        EngineBody& y;
        PairedModes<vectors, form, sameGroups> modes;
        PairRun run;
        Sixteen kick {}, push {};

        __attribute__ ((target ("avx512f"), always_inline)) inline explicit PairInLoop (const BodyRun (&pair)[2]) noexcept
            : x (*pair[0].body), y (*pair[1].body),
              modes (x, pair[0].impulse != nullptr, pair[0].drive != nullptr, y, pair[1].impulse != nullptr,
                     pair[1].drive != nullptr),
              run (pairRunOf (pair[0], pair[1]))
        {
        }

        __attribute__ ((target ("avx512f"), always_inline)) inline void step (int s, Sixteen& sums) noexcept
        {
            excitePair<form> (run, s, kick, push);
            modes.step (kick, push, sums);
        }
    };

    // Pairs of bodies through one loop, each sample's steps of every pair side by side:
    // four samples at a time, their sums ended together, then the last samples one at a
    // time; then each pair's states go back to its bodies.
    template <typename... Pairs>
    __attribute__ ((target ("avx512f"), always_inline)) inline void stepTogether (int length, Pairs&... pairs) noexcept
    {
        constexpr int count = (int) sizeof...(Pairs);
        int s = 0;
        for (; s + 4 <= length; s += 4)
        {
            Sixteen sums[count][4];
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k)
            {
                int p = 0;
                (pairs.step (s + k, sums[p++][k]), ...);
            }
            int p = 0;
            (addLanesOfEighths (sums[p++], pairs.run.outX + s, pairs.run.outY + s), ...);
        }
        for (; s < length; ++s)
        {
            Sixteen totals[count];
            int p = 0;
            (pairs.step (s, totals[p++]), ...);
            p = 0;
            (addLanesOfHalves (totals[p++], pairs.run.outX[s], pairs.run.outY[s]), ...);
        }
        (pairs.modes.keep (pairs.x, pairs.y), ...);
    }

    template <int vectors, Excitation form, bool sameGroups>
    __attribute__ ((target ("avx512f"), always_inline)) inline void pairedWide (EngineBody& x, EngineBody& y,
                                                                               const float* impulseX, const float* driveX,
                                                                               const float* impulseY, const float* driveY,
                                                                               float* outX, float* outY, int length) noexcept
    {
        const BodyRun bodies[2] = { { &x, impulseX, driveX, outX }, { &y, impulseY, driveY, outY } };
        PairInLoop<vectors, form, sameGroups> pair (bodies);
        stepTogether (length, pair);
    }

    template <Excitation form, bool sameGroups>
    __attribute__ ((target ("avx512f"), always_inline)) inline void pairedWideOf (EngineBody& x, EngineBody& y,
                                                                                 const float* impulseX, const float* driveX,
                                                                                 const float* impulseY, const float* driveY,
                                                                                 float* outX, float* outY, int length) noexcept
    {
        switch (std::max (x.steppedModes(), y.steppedModes()) / lanes)
        {
            case 4: pairedWide<4, form, sameGroups> (x, y, impulseX, driveX, impulseY, driveY, outX, outY, length); return;
            case 3: pairedWide<3, form, sameGroups> (x, y, impulseX, driveX, impulseY, driveY, outX, outY, length); return;
            case 2: pairedWide<2, form, sameGroups> (x, y, impulseX, driveX, impulseY, driveY, outX, outY, length); return;
            default: pairedWide<1, form, sameGroups> (x, y, impulseX, driveX, impulseY, driveY, outX, outY, length); return;
        }
    }

    template <Excitation form>
    __attribute__ ((target ("avx512f"), always_inline)) inline void pairedWideAB (EngineBody& x, EngineBody& y,
                                                                                 const float* impulseX, const float* driveX,
                                                                                 const float* impulseY, const float* driveY,
                                                                                 float* outX, float* outY, int length) noexcept
    {
        if (x.steppedModes() == y.steppedModes())
            pairedWideOf<form, true> (x, y, impulseX, driveX, impulseY, driveY, outX, outY, length);
        else
            pairedWideOf<form, false> (x, y, impulseX, driveX, impulseY, driveY, outX, outY, length);
    }

    // Two pairs of bodies in one loop: with three groups or fewer a pair's chain from
    // one sample to the next is longer than its own work takes, which the other pair's
    // work then fills. With every body at `vectors` groups no sum needs a mask.
    template <int vectors, Excitation formP, Excitation formQ, bool sameGroups>
    __attribute__ ((target ("avx512f"), always_inline)) inline void twoPairsWide (const BodyRun (&p)[2],
                                                                                 const BodyRun (&q)[2],
                                                                                 int length) noexcept
    {
        PairInLoop<vectors, formP, sameGroups> pairP (p);
        PairInLoop<vectors, formQ, sameGroups> pairQ (q);
        stepTogether (length, pairP, pairQ);
    }

    __attribute__ ((always_inline)) inline Excitation formOf (const BodyRun& x, const BodyRun& y) noexcept
    {
        if (x.impulse != nullptr || y.impulse != nullptr)
            return strikeAndDrive;
        if (x.drive != nullptr || y.drive != nullptr)
            return driveOnly;
        return none;
    }

    template <Excitation formP, Excitation formQ, bool sameGroups>
    __attribute__ ((target ("avx512f"), always_inline)) inline void twoPairsWideOf (const BodyRun (&p)[2], const BodyRun (&q)[2],
                                                                                   int groups, int length) noexcept
    {
        switch (groups)
        {
            case 3: twoPairsWide<3, formP, formQ, sameGroups> (p, q, length); return;
            case 2: twoPairsWide<2, formP, formQ, sameGroups> (p, q, length); return;
            default: twoPairsWide<1, formP, formQ, sameGroups> (p, q, length); return;
        }
    }

    template <Excitation formP, Excitation formQ>
    __attribute__ ((target ("avx512f"), always_inline)) inline void twoPairsWideAB (const BodyRun (&p)[2], const BodyRun (&q)[2],
                                                                                    int groups, bool sameGroups,
                                                                                    int length) noexcept
    {
        if (sameGroups)
            twoPairsWideOf<formP, formQ, true> (p, q, groups, length);
        else
            twoPairsWideOf<formP, formQ, false> (p, q, groups, length);
    }

    // Four pairs of one-group bodies (eight modes or fewer) in one loop: a pair's chain
    // from one sample to the next takes several times the work of its one register, and
    // two pairs fill only part of that wait. Each pair takes the excitation that covers
    // all four, its missing parts silent as in one pair.
    template <Excitation form>
    __attribute__ ((target ("avx512f"), always_inline)) inline void fourPairsWide (const BodyRun (&pairs)[4][2],
                                                                                  int length) noexcept
    {
        using Pair = PairInLoop<1, form, true>;
        Pair first (pairs[0]), second (pairs[1]), third (pairs[2]), fourth (pairs[3]);
        stepTogether (length, first, second, third, fourth);
    }

    // The bodies one after the other.
    template <typename Separate>
    __attribute__ ((always_inline)) inline void wiredInTurn (const Separate& kernels, EngineBody& a, EngineBody& b,
                                                             const float* impulseA, const float* driveA,
                                                             const float* impulseB, float gainB, float* signal, float* y,
                                                             int length) noexcept
    {
        if (impulseA != nullptr)
            kernels.step (a, impulseA, driveA, signal, length);
        else
            kernels.ring (a, signal, length);
        alignas (64) float driveB[64];
        for (int n = 0; n < length; ++n)
            driveB[n] = gainB * signal[n];
        if (impulseB != nullptr)
            kernels.step (b, impulseB, driveB, y, length);
        else
            kernels.drive (b, driveB, y, length);
    }

    // Two bodies one after the other, each by the kernel its excitation calls for.
    template <typename Separate>
    __attribute__ ((always_inline)) inline void pairedInTurn (const Separate& kernels, EngineBody& x, EngineBody& y,
                                                              const float* impulseX, const float* driveX,
                                                              const float* impulseY, const float* driveY, float* outX,
                                                              float* outY, int length) noexcept
    {
        const auto one = [&] (EngineBody& body, const float* impulse, const float* drive, float* out)
        {
            if (impulse != nullptr)
                kernels.step (body, impulse, drive, out, length);
            else if (drive != nullptr)
                kernels.drive (body, drive, out, length);
            else
                kernels.ring (body, out, length);
        };
        one (x, impulseX, driveX, outX);
        one (y, impulseY, driveY, outY);
    }

    // Each clone's three kernels over one body: sixteen SSE registers of four lanes hold
    // the state of two groups a pass, sixteen AVX registers of eight that of all four,
    // and AVX-512 holds a body in registers of sixteen.
#define VESK_MODE_KERNELS(suffix, attributes, body)                                                                 \
    attributes void step##suffix (EngineBody& b, const float* impulse, const float* drive, float* out,              \
                                  int length) noexcept                                                              \
    {                                                                                                               \
        body<strikeAndDrive> (b, impulse, drive, out, length);                                                      \
    }                                                                                                               \
    attributes void drive##suffix (EngineBody& b, const float* drive, float* out, int length) noexcept              \
    {                                                                                                               \
        body<driveOnly> (b, nullptr, drive, out, length);                                                           \
    }                                                                                                               \
    attributes void ring##suffix (EngineBody& b, float* out, int length) noexcept                                   \
    {                                                                                                               \
        body<none> (b, nullptr, nullptr, out, length);                                                              \
    }

    template <Excitation excitation>
    __attribute__ ((always_inline)) inline void ringBodyBaseline (EngineBody& b, const float* impulse, const float* drive,
                                                                  float* out, int length) noexcept
    {
        ringBody<Four, 2, excitation> (b, impulse, drive, out, length);
    }

    template <Excitation excitation>
    __attribute__ ((target ("avx2"), always_inline)) inline void ringBodyAvx2 (EngineBody& b, const float* impulse,
                                                                              const float* drive, float* out,
                                                                              int length) noexcept
    {
        ringBody<Eight, 4, excitation> (b, impulse, drive, out, length);
    }

    VESK_MODE_KERNELS (Baseline, , ringBodyBaseline)
    VESK_MODE_KERNELS (Avx2, __attribute__ ((target ("avx2"))), ringBodyAvx2)
    VESK_MODE_KERNELS (Avx512, __attribute__ ((target ("avx512f"))), ringBodyWide)
#undef VESK_MODE_KERNELS

    struct Separate
    {
        decltype (&stepBaseline) step;
        decltype (&driveBaseline) drive;
        decltype (&ringBaseline) ring;
    };

    void wiredBaseline (EngineBody& a, EngineBody& b, const float* impulseA, const float* driveA, const float* impulseB,
                        float gainB, float* signal, float* y, int length) noexcept
    {
        wiredInTurn (Separate { stepBaseline, driveBaseline, ringBaseline }, a, b, impulseA, driveA, impulseB, gainB,
                     signal, y, length);
    }

    // With four groups a pass, AVX2 keeps the processor busy with one body alone.
    void wiredAvx2 (EngineBody& a, EngineBody& b, const float* impulseA, const float* driveA, const float* impulseB,
                    float gainB, float* signal, float* y, int length) noexcept
    {
        wiredInTurn (Separate { stepAvx2, driveAvx2, ringAvx2 }, a, b, impulseA, driveA, impulseB, gainB, signal, y, length);
    }

    void pairedBaseline (EngineBody& x, EngineBody& y, const float* impulseX, const float* driveX, const float* impulseY,
                         const float* driveY, float* outX, float* outY, int length) noexcept
    {
        pairedInTurn (Separate { stepBaseline, driveBaseline, ringBaseline }, x, y, impulseX, driveX, impulseY, driveY,
                      outX, outY, length);
    }

    void pairedAvx2 (EngineBody& x, EngineBody& y, const float* impulseX, const float* driveX, const float* impulseY,
                     const float* driveY, float* outX, float* outY, int length) noexcept
    {
        pairedInTurn (Separate { stepAvx2, driveAvx2, ringAvx2 }, x, y, impulseX, driveX, impulseY, driveY, outX, outY,
                      length);
    }

    __attribute__ ((target ("avx512f"))) void pairedAvx512 (EngineBody& x, EngineBody& y, const float* impulseX,
                                                           const float* driveX, const float* impulseY,
                                                           const float* driveY, float* outX, float* outY,
                                                           int length) noexcept
    {
        if (length <= 0)
            return;
        if (x.count == 0 || y.count == 0)
        {
            pairedInTurn (Separate { stepAvx512, driveAvx512, ringAvx512 }, x, y, impulseX, driveX, impulseY, driveY,
                          outX, outY, length);
            return;
        }
        if (impulseX != nullptr || impulseY != nullptr)
            pairedWideAB<strikeAndDrive> (x, y, impulseX, driveX, impulseY, driveY, outX, outY, length);
        else if (driveX != nullptr || driveY != nullptr)
            pairedWideAB<driveOnly> (x, y, impulseX, driveX, impulseY, driveY, outX, outY, length);
        else
            pairedWideAB<none> (x, y, impulseX, driveX, impulseY, driveY, outX, outY, length);
    }

    __attribute__ ((target ("avx512f"))) void twoPairsAvx512 (const BodyRun (&p)[2], const BodyRun (&q)[2], int length) noexcept
    {
        if (length <= 0)
            return;
        int groups = 0;
        bool empty = false, sameGroups = true;
        for (const auto* run : { &p[0], &p[1], &q[0], &q[1] })
        {
            groups = std::max (groups, run->body->steppedModes() / lanes);
            empty = empty || run->body->count == 0;
            sameGroups = sameGroups && run->body->steppedModes() == p[0].body->steppedModes();
        }
        // Four groups a pair keep the processor busy on their own, and take all the registers.
        if (groups > 3 || empty)
        {
            pairedAvx512 (*p[0].body, *p[1].body, p[0].impulse, p[0].drive, p[1].impulse, p[1].drive, p[0].out, p[1].out, length);
            pairedAvx512 (*q[0].body, *q[1].body, q[0].impulse, q[0].drive, q[1].impulse, q[1].drive, q[0].out, q[1].out, length);
            return;
        }
        const auto withP = [&]<Excitation formP> () __attribute__ ((target ("avx512f"), always_inline))
        {
            switch (formOf (q[0], q[1]))
            {
                case none: twoPairsWideAB<formP, none> (p, q, groups, sameGroups, length); return;
                case driveOnly: twoPairsWideAB<formP, driveOnly> (p, q, groups, sameGroups, length); return;
                case strikeAndDrive: twoPairsWideAB<formP, strikeAndDrive> (p, q, groups, sameGroups, length); return;
            }
        };
        switch (formOf (p[0], p[1]))
        {
            case none: withP.template operator()<none>(); return;
            case driveOnly: withP.template operator()<driveOnly>(); return;
            case strikeAndDrive: withP.template operator()<strikeAndDrive>(); return;
        }
    }

    __attribute__ ((target ("avx512f"))) void fourPairsAvx512 (const BodyRun (&pairs)[4][2], int length) noexcept
    {
        if (length <= 0)
            return;
        const auto oneGroup = [] (const BodyRun& run) { return run.body->count > 0 && run.body->steppedModes() == lanes; };
        Excitation form = none;
        for (const auto& pair : pairs)
        {
            if (! oneGroup (pair[0]) || ! oneGroup (pair[1]))
            {
                twoPairsAvx512 (pairs[0], pairs[1], length);
                twoPairsAvx512 (pairs[2], pairs[3], length);
                return;
            }
            form = std::max (form, formOf (pair[0], pair[1]));
        }
        switch (form)
        {
            case none: fourPairsWide<none> (pairs, length); return;
            case driveOnly: fourPairsWide<driveOnly> (pairs, length); return;
            case strikeAndDrive: fourPairsWide<strikeAndDrive> (pairs, length); return;
        }
    }

    // Pairs one after the other, each through the clone's paired kernel.
    template <auto paired>
    __attribute__ ((always_inline)) inline void pairsInTurn (std::initializer_list<const BodyRun (*)[2]> pairs,
                                                             int length) noexcept
    {
        for (const auto* pair : pairs)
            paired (*(*pair)[0].body, *(*pair)[1].body, (*pair)[0].impulse, (*pair)[0].drive, (*pair)[1].impulse,
                    (*pair)[1].drive, (*pair)[0].out, (*pair)[1].out, length);
    }

    void twoPairsBaseline (const BodyRun (&p)[2], const BodyRun (&q)[2], int length) noexcept
    {
        pairsInTurn<pairedBaseline> ({ &p, &q }, length);
    }

    void twoPairsAvx2 (const BodyRun (&p)[2], const BodyRun (&q)[2], int length) noexcept
    {
        pairsInTurn<pairedAvx2> ({ &p, &q }, length);
    }

    void fourPairsBaseline (const BodyRun (&pairs)[4][2], int length) noexcept
    {
        pairsInTurn<pairedBaseline> ({ &pairs[0], &pairs[1], &pairs[2], &pairs[3] }, length);
    }

    void fourPairsAvx2 (const BodyRun (&pairs)[4][2], int length) noexcept
    {
        pairsInTurn<pairedAvx2> ({ &pairs[0], &pairs[1], &pairs[2], &pairs[3] }, length);
    }

    __attribute__ ((target ("avx512f"))) void wiredAvx512 (EngineBody& a, EngineBody& b, const float* impulseA,
                                                          const float* driveA, const float* impulseB, float gainB,
                                                          float* signal, float* y, int length) noexcept
    {
        if (length <= 0)
            return;
        // B's lag behind A costs a few samples of either body alone at each end, which
        // short runs cannot repay, and a body without modes has nothing to overlap.
        if (length < minimumWiredLength || a.count == 0 || b.count == 0)
        {
            wiredInTurn (Separate { stepAvx512, driveAvx512, ringAvx512 }, a, b, impulseA, driveA, impulseB, gainB,
                         signal, y, length);
            return;
        }
        if (impulseA == nullptr)
        {
            if (impulseB == nullptr)
                wiredWideAB<none, driveOnly> (a, b, impulseA, driveA, impulseB, gainB, signal, y, length);
            else
                wiredWideAB<none, strikeAndDrive> (a, b, impulseA, driveA, impulseB, gainB, signal, y, length);
        }
        else
        {
            if (impulseB == nullptr)
                wiredWideAB<strikeAndDrive, driveOnly> (a, b, impulseA, driveA, impulseB, gainB, signal, y, length);
            else
                wiredWideAB<strikeAndDrive, strikeAndDrive> (a, b, impulseA, driveA, impulseB, gainB, signal, y, length);
        }
    }
} // namespace

const Kernels baseline { stepBaseline, driveBaseline, ringBaseline, wiredBaseline,
                         pairedBaseline, twoPairsBaseline, fourPairsBaseline };
const Kernels avx2 { stepAvx2, driveAvx2, ringAvx2, wiredAvx2, pairedAvx2, twoPairsAvx2, fourPairsAvx2 };
const Kernels avx512 { stepAvx512, driveAvx512, ringAvx512, wiredAvx512, pairedAvx512, twoPairsAvx512, fourPairsAvx512 };

const Kernels& of (dsp::Clone clone) noexcept
{
    switch (clone)
    {
        case dsp::Clone::avx512: return avx512;
        case dsp::Clone::avx2: return avx2;
        case dsp::Clone::baseline: break;
    }
    return baseline;
}

const Kernels& chosen() noexcept
{
    return of (dsp::activeClone());
}

} // namespace vesk::tolvane::modes
