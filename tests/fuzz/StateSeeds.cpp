// Seeds for the processor's fuzz targets, made by a real processor: saved states (the
// default, factory presets, one with something in every corner of the state, one whose
// root is not ours) and MIDI map trees with links of every kind.
#include "tests/fuzz/ProcessorSession.h"
#include "tests/processor/state/FullState.h"

namespace
{
    using namespace vesk::tolvane;

    void write (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
    {
        folder.createDirectory();
        folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
    }

    juce::ValueTree linksOfEveryKind (const vesk::MidiMap& map)
    {
        using Source = vesk::MidiMap::Source;
        const auto link = [] (Source source, int channel, int number, int target, int mode, bool pickup)
        {
            auto made = vesk::test::ccLink (channel, number, target, 0.1f, 0.9f, mode == 1, pickup);
            made.source = source;
            made.mode = mode;
            return made;
        };
        return vesk::test::linksTree (map, { link (Source::cc, 1, 7, padParam (0, slot::level), 0, true),
                                             link (Source::cc, 2, 20, global::spaceSize, 1, false),
                                             link (Source::cc, 16, 33, target::padY, 4, false),
                                             link (Source::note, 10, 40, target::tide, 0, false),
                                             link (Source::nrpn, 3, 1000, padParam (2, slot::tune), 0, false) });
    }
} // namespace

void writeProcessorSeeds (const juce::File& root)
{
    auto& processor = *vesk::fuzz::session().processor;
    const auto states = root.getChildFile ("saved_state");
    const auto maps = root.getChildFile ("midi_map_tree");

    write (states, "default", vesk::fuzz::savedState (processor));
    for (const int program : { 1, 5, 11, 20, 38 })
    {
        processor.loadFactoryPreset (program);
        write (states, "preset" + juce::String (program), vesk::fuzz::savedState (processor));
    }

    vesk::test::fillEverything (processor);
    const auto everything = vesk::fuzz::savedState (processor);
    write (states, "everything", everything);

    // The same children under a root that is not ours: only settings, shores and map load.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (everything.getData(), (int) everything.getSize()))
    {
        xml->setTagName ("SOMETHING_ELSE");
        juce::MemoryBlock foreign;
        juce::AudioProcessor::copyXmlToBinary (*xml, foreign);
        write (states, "foreign-root", foreign);
    }

    const auto text = [] (const juce::ValueTree& tree)
    {
        const auto xml = tree.toXmlString();
        return juce::MemoryBlock (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    };
    write (maps, "every-kind.xml", text (linksOfEveryKind (*processor.midiMap)));
    write (maps, "saved.xml", text (processor.midiMap->toTree()));
    write (maps, "empty.xml", text (juce::ValueTree ("MIDI_MAP")));
}
