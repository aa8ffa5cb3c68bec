#include "tests/midi/support/MapRig.h"
#include "midi/map/JsonFile.h"
#include "tests/support/ScratchHome.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// The controller-map search that the MIDI menu runs at each opening, over 100 maps of
// about 100 KB each, against its peer, parseEachMapOnce: reading and parsing every file
// once, the least any search must do. The figure that matters is their ratio, about 1
// when the search parses each map once (it once read each twice, again for its name).

namespace
{
    // A home of the run's own for the maps, and HOME as it was afterwards.
    struct MapsAtHome
    {
        MapsAtHome()
        {
            for (int i = 0; i < 100; ++i)
                vesk::MidiMap::controllersFolder().getChildFile ("maker " + juce::String (i % 7))
                    .getChildFile ("Map " + juce::String (i) + ".veskmap").create();
            for (const auto& file : files())
                file.replaceWithText (mapText());
        }

        ~MapsAtHome()
        {
            if (previous.isNotEmpty())
                setenv ("HOME", previous.toRawUTF8(), 1);
        }

        static juce::Array<juce::File> files()
        {
            return vesk::MidiMap::controllersFolder().findChildFiles (juce::File::findFiles, true, "*.veskmap");
        }

        // A map of 256 controls, padded out with blanks to about 100 KB.
        static juce::String mapText()
        {
            juce::String controls, assigns;
            for (int i = 0; i < 256; ++i)
            {
                controls << (i > 0 ? ", " : "") << "{ \"id\": \"c" << i << "\", \"cc\": " << (i % 128) << ", \"channel\": " << (i / 128 + 1) << " }";
                assigns << (i > 0 ? ", " : "") << "{ \"control\": \"c" << i << "\", \"param\": \"p1Level\" }";
            }
            const auto text = "{ \"veskmap\": 1, \"name\": \"Desk\", \"controller\": { \"controls\": [ " + controls
                              + " ] }, \"templates\": [ { \"product\": \"*\", \"assign\": [ " + assigns + " ] } ] }";
            return text + juce::String::repeatedString (" ", juce::jmax (0, 100 * 1024 - text.length()));
        }

        const juce::String previous = std::getenv ("HOME") != nullptr ? juce::String (std::getenv ("HOME")) : juce::String();
        const vesk::test::ScratchHome home { "vesk-bench-home-" }; // after previous: it sets HOME
    };

    void controllerMapSearch (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI messageManager;
        const MapsAtHome maps;
        vesk::test::MapRig rig;
        for (auto _ : state)
            benchmark::DoNotOptimize (rig.map->searchControllerMaps());
    }

    void parseEachMapOnce (benchmark::State& state)
    {
        const MapsAtHome maps;
        const auto files = MapsAtHome::files();
        for (auto _ : state)
            for (const auto& file : files)
                benchmark::DoNotOptimize (vesk::parseJsonFile (file));
    }
} // namespace

BENCHMARK (controllerMapSearch)->Unit (benchmark::kMillisecond);
BENCHMARK (parseEachMapOnce)->Unit (benchmark::kMillisecond);
