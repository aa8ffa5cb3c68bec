// A recording dropped on a body, of the type its extension names (built once per
// format). A success gives a part that the text form can hold, a failure a text for the
// user; neither may crash or hang.
#include "core/analysis/Analysis.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace vesk::tolvane;
    const auto file = vesk::fuzz::scratchFile (data, size, VESK_FUZZ_EXTENSION);

    Part part;
    juce::String error;
    if (! analyseFile (file, part, error))
    {
        VESK_FUZZ_REQUIRE (error.isNotEmpty());
        return 0;
    }
    VESK_FUZZ_REQUIRE (error.isEmpty());
    VESK_FUZZ_REQUIRE (std::isfinite (part.f0) && part.f0 > 0.0f);
    VESK_FUZZ_REQUIRE (part.count >= 1 && part.count <= Part::maxModes);
    VESK_FUZZ_REQUIRE (part.nSamples >= 0 && part.nSamples <= Part::maxSamples);
    for (int i = 0; i < part.count; ++i)
        VESK_FUZZ_REQUIRE (std::isfinite (part.ratio[i]) && std::isfinite (part.decay[i]) && std::isfinite (part.amp[i]));
    for (int i = 0; i < part.nSamples; ++i)
        VESK_FUZZ_REQUIRE (std::isfinite (part.samples[i]));
    return 0;
}
