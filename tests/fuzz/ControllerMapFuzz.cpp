// A controller-map file from the Controllers folder, read as the MIDI menu reads one
// (the capped reader, one decoding, numbers screened) and loaded into the processor's
// map. Whatever loads is a set of links the map can play, and the tree the map then
// writes (as "MIDI Map.xml" holds it) reads back to itself.
#include "midi/map/JsonFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ProcessorSession.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& map = *vesk::fuzz::session().processor->midiMap;
    map.saveEnabled = false; // every input would rewrite the file
    map.fromTree (juce::ValueTree ("MIDI_MAP"), false);

    const auto file = vesk::fuzz::scratchFile (data, size, ".veskmap");
    juce::var json;
    if (vesk::readJsonFile (file, json).failed())
        return 0;

    const auto fits = map.fitsProduct (json);
    const auto result = map.loadControllerMap (json, "Fuzzed");
    VESK_FUZZ_REQUIRE (! result.ok || fits);
    VESK_FUZZ_REQUIRE (result.linked >= 0 && result.skipped >= 0 && result.message.isNotEmpty());
    VESK_FUZZ_REQUIRE (result.message == result.message.toUpperCase() || result.ok);

    int fromController = 0;
    for (const auto& link : map.getLinks())
    {
        VESK_FUZZ_REQUIRE (link.fromController);
        VESK_FUZZ_REQUIRE (link.channel >= 1 && link.channel <= 16);
        VESK_FUZZ_REQUIRE (link.number >= 0 && link.number <= (link.source == vesk::MidiMap::Source::nrpn ? 16383 : 127));
        VESK_FUZZ_REQUIRE ((link.target >= 0 && link.target < vesk::tolvane::numTargets)
                           || (link.target >= 100000 && link.target <= 100008));
        VESK_FUZZ_REQUIRE (link.min >= 0.0f && link.min <= 1.0f && link.max >= 0.0f && link.max <= 1.0f);
        VESK_FUZZ_REQUIRE (link.mode >= 0 && link.mode <= 4);
        ++fromController;
    }
    VESK_FUZZ_REQUIRE (fromController == result.linked);
    VESK_FUZZ_REQUIRE (result.ok == (result.linked > 0));

    const auto written = map.toTree();
    map.fromTree (written, false);
    VESK_FUZZ_REQUIRE (map.toTree().isEquivalentTo (written));
    return 0;
}
