// A MIDI map tree as "MIDI Map.xml" or a saved state hands it over: any text through
// the safe XML reader, then into the map. Whatever the map takes, it writes out as a
// tree that reads back to itself, and every link it holds is a link it can play.
#include "core/params/XmlFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ProcessorSession.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& map = *vesk::fuzz::session().processor->midiMap;
    const auto xml = vesk::tolvane::parseXmlData (data, size, 1024 * 1024);
    if (xml == nullptr)
        return 0;

    map.fromTree (juce::ValueTree::fromXml (*xml), false);
    const auto written = map.toTree();
    for (const auto& link : map.getLinks())
    {
        VESK_FUZZ_REQUIRE (link.channel >= 1 && link.channel <= 16);
        VESK_FUZZ_REQUIRE (link.number >= 0 && link.number <= (link.source == vesk::MidiMap::Source::nrpn ? 16383 : 127));
        VESK_FUZZ_REQUIRE ((link.target >= 0 && link.target < vesk::tolvane::numTargets)
                           || (link.target >= vesk::tolvane::target::firstAction && link.target <= vesk::tolvane::target::redo));
        VESK_FUZZ_REQUIRE (link.min >= 0.0f && link.min <= 1.0f && link.max >= 0.0f && link.max <= 1.0f);
    }

    map.fromTree (written, false);
    VESK_FUZZ_REQUIRE (map.toTree().isEquivalentTo (written));
    return 0;
}
