// The editor's benchmarks run in a home folder of their own (the editor reads and writes
// its settings file there, never the user's), on the thread that makes JUCE's message
// manager, which is then the message thread.
#include "tests/support/ScratchHome.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    const vesk::test::ScratchHome home ("vesk-bench-home-");
    if (! home.made())
        return 2;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    {
        const juce::ScopedJuceInitialiser_GUI messageManager;
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
