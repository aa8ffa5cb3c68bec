// A part file from the user's folder, through the safe XML reader. A loaded part's text
// form reads back to itself; a refused file leaves the output as it was.
#include "core/params/PartFile.h"
#include "core/params/PartText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace vesk::tolvane;
    const auto file = vesk::fuzz::scratchFile (data, size, ".part");

    NamedPart out { "UNCHANGED", "SENTINEL", {} };
    if (! loadPartFile (file, out))
    {
        VESK_FUZZ_REQUIRE (out.name == "UNCHANGED" && out.family == "SENTINEL" && out.part.count == 0);
        return 0;
    }
    VESK_FUZZ_REQUIRE (out.family == "MINE");
    VESK_FUZZ_REQUIRE (out.part.count >= 1 && out.part.count <= Part::maxModes);

    const auto written = toText (out.part);
    Part again;
    VESK_FUZZ_REQUIRE (fromText (written, again) && toText (again) == written);
    return 0;
}
