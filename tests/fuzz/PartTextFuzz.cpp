// The part text form as it arrives from a part file or a saved state. An accepted text
// reads into a part within the form's ranges whose written form reads back to itself,
// byte for byte; a refused one leaves the output as it was.
#include "core/params/PartText.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstring>

namespace
{
bool withinTheFormsRanges (const vesk::tolvane::Part& p)
{
    if (! (p.f0 >= 8.0f && p.f0 <= 20000.0f) || p.count < 1 || p.count > 32 || p.nSamples < 0 || p.nSamples > 2048)
        return false;
    for (int i = 0; i < p.count; ++i)
        if (! (p.ratio[i] >= 0.01f && p.ratio[i] <= 400.0f) || ! (p.decay[i] >= 0.02f && p.decay[i] <= 30.0f)
            || ! (p.amp[i] >= 0.0f && p.amp[i] <= 1.0f))
            return false;
    for (int i = 0; i < p.nSamples; ++i)
        if (! (std::abs (p.samples[i]) <= 32768.0f / 32767.0f))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace vesk::tolvane;
    // As the safe XML reader decodes a file: with a zero after the bytes, which the
    // framework's decoder reads past a lone byte-order mark.
    juce::MemoryBlock bytes (data, std::min (size, (size_t) 1 << 20));
    const auto length = (int) bytes.getSize();
    bytes.append ("", 1);
    const auto text = juce::String::createStringFromData (bytes.getData(), length);

    Part sentinel;
    sentinel.f0 = 1234.5f;
    sentinel.count = 3;
    Part part = sentinel;
    if (! fromText (text, part))
    {
        VESK_FUZZ_REQUIRE (std::memcmp (&part, &sentinel, sizeof (Part)) == 0);
        return 0;
    }
    VESK_FUZZ_REQUIRE (withinTheFormsRanges (part));

    const auto written = toText (part);
    Part again;
    VESK_FUZZ_REQUIRE (fromText (written, again));
    VESK_FUZZ_REQUIRE (toText (again) == written);
    return 0;
}
