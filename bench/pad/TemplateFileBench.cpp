#include "pad/templates/TemplateFile.h"

#include <benchmark/benchmark.h>

// "Pad Templates.xml" written and read with 10,000 and 40,000 templates. The figure that
// matters is per_template across the two sizes: the same for both when the cost grows
// with the list, four times as much at 40,000 were it to grow with its square (as it
// once did: 5.4 s for 40,000).

namespace
{
    std::vector<vesk::pad::Template> templates (int count)
    {
        std::vector<vesk::pad::Template> list ((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            auto& t = list[(size_t) i];
            t.name = "TEMPLATE " + juce::String (i);
            t.corners = i % 2 == 1;
            t.t = { "p1ASize", "p1ADecay", "p1AMaterial", "p1ABright" };
            t.c = { "p1Level", "p2Level", "p3Level", "p4Level" };
            t.down = { true, false, i % 3 == 0, false };
        }
        return list;
    }

    struct Folder
    {
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vesk-bench", "");
        Folder() { folder.createDirectory(); }
        ~Folder() { folder.deleteRecursively(); }
    };

    void perTemplate (benchmark::State& state)
    {
        state.counters["per_template"] = benchmark::Counter ((double) state.iterations() * (double) state.range (0),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void writeTemplates (benchmark::State& state)
    {
        const Folder scratch;
        const auto list = templates ((int) state.range (0));
        const auto file = scratch.folder.getChildFile ("Pad Templates.xml");
        for (auto _ : state)
            benchmark::DoNotOptimize (vesk::pad::writeTemplateFile (list, file));
        perTemplate (state);
    }

    void readTemplates (benchmark::State& state)
    {
        const Folder scratch;
        const auto file = scratch.folder.getChildFile ("Pad Templates.xml");
        vesk::pad::writeTemplateFile (templates ((int) state.range (0)), file);
        for (auto _ : state)
            benchmark::DoNotOptimize (vesk::pad::readTemplateFile (file));
        perTemplate (state);
    }
} // namespace

BENCHMARK (writeTemplates)->Arg (10000)->Arg (40000)->Unit (benchmark::kMillisecond);
BENCHMARK (readTemplates)->Arg (10000)->Arg (40000)->Unit (benchmark::kMillisecond);
