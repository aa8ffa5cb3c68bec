#include "core/engine/ModeKernels.h"
#include "core/dsp/Clones.h"
#include "core/dsp/Vectors.h"

#include <algorithm>
#include <cstring>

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
    // EngineBody::step, lane by lane.
    template <Excitation excitation, typename V>
    __attribute__ ((always_inline)) inline void advance (const V& pr, const V& pim, const V& sg, const V& dg, V& re,
                                                         V& im, const V& kick, const V& push) noexcept
    {
        V nextRe = pr * re - pim * im;
        if constexpr (excitation == strikeAndDrive)
            nextRe = nextRe + (sg * kick + dg * push);
        else if constexpr (excitation == driveOnly)
            nextRe = nextRe + dg * push;
        const V nextIm = pr * im + pim * re;
        re = nextRe;
        im = nextIm;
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
    __attribute__ ((target ("avx512f"), always_inline)) inline void ringWide (EngineBody& body, const float* impulse,
                                                                             const float* drive, float* out,
                                                                             int length) noexcept
    {
        constexpr int wide = groups / 2;
        constexpr bool odd = groups % 2 != 0;
        constexpr int tail = wide * 2 * lanes;

        Sixteen pr[wide], pim[wide], sg[wide], dg[wide], re[wide], im[wide];
        Eight lastPr {}, lastPim {}, lastSg {}, lastDg {}, lastRe {}, lastIm {};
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

        // One sample's sums of lane j over the groups, in group order.
        const auto stepSample = [&] (int s, Eight& total) __attribute__ ((always_inline))
        {
            Sixteen kick {}, push {};
            if constexpr (excitation == strikeAndDrive)
                broadcast (kick, impulse[s]);
            if constexpr (excitation != none)
                broadcast (push, drive[s]);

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
        };

        // Two samples' sums share a register for the lanes' own adds.
        int s = 0;
        for (; s + 2 <= length; s += 2)
        {
            Eight first, second;
            stepSample (s, first);
            stepSample (s + 1, second);
            const Sixteen both = __builtin_shufflevector (first, second, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            const Sixteen a = both + __builtin_shufflevector (both, both, 4, 5, 6, 7, 0, 1, 2, 3, 12, 13, 14, 15, 8, 9, 10, 11);
            const Sixteen b = a + __builtin_shufflevector (a, a, 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
            const Sixteen c = b + __builtin_shufflevector (b, b, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
            out[s] = c[0];
            out[s + 1] = c[8];
        }
        if (s < length)
        {
            Eight total;
            stepSample (s, total);
            out[s] = addLanes (__builtin_shufflevector (total, total, 0, 1, 2, 3),
                               __builtin_shufflevector (total, total, 4, 5, 6, 7));
        }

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

    // Sixteen AVX registers hold the state of four groups; sixteen SSE registers, of
    // four lanes each, that of two.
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
} // namespace

const Kernels baseline { stepBaseline, driveBaseline, ringBaseline };
const Kernels avx2 { stepAvx2, driveAvx2, ringAvx2 };
const Kernels avx512 { stepAvx512, driveAvx512, ringAvx512 };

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
