#include "core/engine/ModeKernels.h"
#include "core/dsp/CpuFeatures.h"
#include "core/dsp/Vectors.h"

#include <algorithm>
#include <cstring>

namespace vesk::tolvane::modes
{
namespace
{
    constexpr int lanes = EngineBody::lanes;
    static_assert (lanes == 8 && EngineBody::maxModes == 4 * lanes);

    using dsp::simd::broadcast;
    using dsp::simd::Eight;
    using dsp::simd::Four;

    // What reaches the modes besides their own ring. A drive alone skips the strike
    // gains' products, which would only add zeros.
    enum Excitation { none, driveOnly, strikeAndDrive };

    // The running sum of the modes' outputs, per sample and lane: lane j gathers lane j
    // of every group of eight, group after group, in the order step adds them.
    using Sums = float[64][lanes];

    // One pass over `groupsPerPass` groups of eight modes from firstGroup on, through
    // `length` samples, held in vectors V of four or eight lanes. A mode's recursion is
    // a chain of dependent operations from one sample to the next; the groups of a pass
    // overlap those chains, and a pass holds no more of them than the registers take,
    // so the state never leaves them. Each sample's excitation is broadcast once into a
    // register. The first pass writes the sums, later ones add to them in group order.
    template <typename V, int groupsPerPass, Excitation excitation>
    __attribute__ ((always_inline)) inline void ringPass (EngineBody& body, int firstGroup, const float* impulse,
                                                          const float* drive, Sums& sums, int length) noexcept
    {
        constexpr int width = (int) (sizeof (V) / sizeof (float));
        constexpr int perGroup = lanes / width;
        constexpr int count = groupsPerPass * perGroup;
        constexpr auto bytes = sizeof (V);

        V pr[count], pim[count], sg[count], dg[count], re[count], im[count];
        const int first = firstGroup * lanes;
#pragma GCC unroll 16
        for (int k = 0; k < count; ++k)
        {
            const int at = first + k * width;
            pr[k] = *reinterpret_cast<const V*> (body.poleRe + at);
            pim[k] = *reinterpret_cast<const V*> (body.poleIm + at);
            if constexpr (excitation == strikeAndDrive)
                sg[k] = *reinterpret_cast<const V*> (body.strikeGain + at);
            if constexpr (excitation != none)
                dg[k] = *reinterpret_cast<const V*> (body.driveGain + at);
            re[k] = *reinterpret_cast<const V*> (body.stateRe + at);
            im[k] = *reinterpret_cast<const V*> (body.stateIm + at);
        }

        const bool adding = firstGroup > 0;
        for (int s = 0; s < length; ++s)
        {
            V kick {}, push {};
            if constexpr (excitation == strikeAndDrive)
                broadcast (kick, impulse[s]);
            if constexpr (excitation != none)
                broadcast (push, drive[s]);

            V total[perGroup];
            for (int k = 0; k < count; ++k)
            {
                V nextRe = pr[k] * re[k] - pim[k] * im[k];
                if constexpr (excitation == strikeAndDrive)
                    nextRe = nextRe + (sg[k] * kick + dg[k] * push);
                else if constexpr (excitation == driveOnly)
                    nextRe = nextRe + dg[k] * push;
                const V nextIm = pr[k] * im[k] + pim[k] * re[k];
                re[k] = nextRe;
                im[k] = nextIm;

                const int part = k % perGroup;
                if (k < perGroup)
                {
                    if (adding)
                    {
                        V earlier;
                        std::memcpy (&earlier, sums[s] + part * width, bytes);
                        total[part] = earlier + nextIm;
                    }
                    else
                    {
                        total[part] = nextIm;
                    }
                }
                else
                {
                    total[part] = total[part] + nextIm;
                }
            }
            for (int part = 0; part < perGroup; ++part)
                std::memcpy (sums[s] + part * width, &total[part], bytes);
        }

#pragma GCC unroll 16
        for (int k = 0; k < count; ++k)
        {
            const int at = first + k * width;
            *reinterpret_cast<V*> (body.stateRe + at) = re[k];
            *reinterpret_cast<V*> (body.stateIm + at) = im[k];
        }
    }

    // Lane j is added to lane j + 4, then the four in the order of EngineBody::addLanes.
    __attribute__ ((always_inline)) inline void finish (const Sums& sums, float* out, int length) noexcept
    {
        for (int s = 0; s < length; ++s)
        {
            const float* v = sums[s];
            out[s] = ((v[0] + v[4]) + (v[2] + v[6])) + ((v[1] + v[5]) + (v[3] + v[7]));
        }
    }

    // All the body's groups, `groupsPerPass` at a time.
    template <typename V, int groupsPerPass, Excitation excitation>
    __attribute__ ((always_inline)) inline void ringBody (EngineBody& body, const float* impulse, const float* drive,
                                                          float* out, int length) noexcept
    {
        const int groups = body.steppedModes() / lanes;
        if (groups == 0)
        {
            std::fill (out, out + length, 0.0f);
            return;
        }
        alignas (64) Sums sums;
        int g = 0;
        for (; g + groupsPerPass <= groups; g += groupsPerPass)
            ringPass<V, groupsPerPass, excitation> (body, g, impulse, drive, sums, length);
        if constexpr (groupsPerPass > 1)
            for (; g < groups; ++g)
                ringPass<V, 1, excitation> (body, g, impulse, drive, sums, length);
        finish (sums, out, length);
    }

    // Sixteen AVX registers hold the state of four groups; sixteen SSE registers, of
    // four lanes each, that of two.
#define VESK_MODE_KERNELS(suffix, attributes, V, groupsPerPass)                                                     \
    attributes void step##suffix (EngineBody& body, const float* impulse, const float* drive, float* out,           \
                                  int length) noexcept                                                              \
    {                                                                                                               \
        ringBody<V, groupsPerPass, strikeAndDrive> (body, impulse, drive, out, length);                             \
    }                                                                                                               \
    attributes void drive##suffix (EngineBody& body, const float* drive, float* out, int length) noexcept           \
    {                                                                                                               \
        ringBody<V, groupsPerPass, driveOnly> (body, nullptr, drive, out, length);                                  \
    }                                                                                                               \
    attributes void ring##suffix (EngineBody& body, float* out, int length) noexcept                                \
    {                                                                                                               \
        ringBody<V, groupsPerPass, none> (body, nullptr, nullptr, out, length);                                     \
    }

    VESK_MODE_KERNELS (Baseline, , Four, 2)
    VESK_MODE_KERNELS (Avx2, __attribute__ ((target ("avx2"))), Eight, 4)
#undef VESK_MODE_KERNELS
} // namespace

const Kernels baseline { stepBaseline, driveBaseline, ringBaseline };
const Kernels avx2 { stepAvx2, driveAvx2, ringAvx2 };

const Kernels& chosen() noexcept
{
    static const Kernels& best = dsp::processorHasAvx2() ? avx2 : baseline;
    return best;
}

} // namespace vesk::tolvane::modes
