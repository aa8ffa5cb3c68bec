// "Pad Templates.xml" as the TEMPLATES menu reads it, then written as a save writes it
// and read again: what was read is what reads back, and the write never leaves the
// folder with more than the file.
#include "pad/templates/TemplateFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = vesk::fuzz::scratchFile (data, size, ".xml");
    const auto templates = vesk::pad::readTemplateFile (file);

    const auto saved = file.getSiblingFile ("Pad Templates.xml");
    VESK_FUZZ_REQUIRE (vesk::pad::writeTemplateFile (templates, saved));
    VESK_FUZZ_REQUIRE (vesk::pad::readTemplateFile (saved) == templates);
    VESK_FUZZ_REQUIRE (saved.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*") == 2);
    return 0;
}
