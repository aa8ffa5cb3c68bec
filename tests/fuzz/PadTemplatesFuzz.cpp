// "Pad Templates.xml" as the TEMPLATES menu reads it, then written as a save writes it
// and read again: what was read is what reads back, and the save leaves nothing beside
// the file (no copy of its own, nothing set aside as unreadable).
#include "core/params/FileBytes.h"
#include "pad/templates/TemplateFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = vesk::fuzz::scratchFile (data, size, ".xml");
    const auto templates = vesk::pad::readTemplateFile (file);

    const auto saved = file.getSiblingFile ("Pad Templates.xml");
    VESK_FUZZ_REQUIRE (vesk::pad::writeTemplateFile (templates, saved));
    VESK_FUZZ_REQUIRE (vesk::pad::readTemplateFile (saved) == templates);
    VESK_FUZZ_REQUIRE (! saved.getSiblingFile ("Pad Templates (unreadable).xml").exists());
    VESK_FUZZ_REQUIRE (vesk::tolvane::leftoverTemporaryFiles (saved).isEmpty());
    return 0;
}
