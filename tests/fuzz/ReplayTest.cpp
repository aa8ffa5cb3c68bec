// A fuzz target built as a test: it replays every input kept in the target's fixtures
// folder, the crashes and hangs fuzzing once found, so they stay mended.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

TEST (FuzzReplay, KeptInputs)
{
    const juce::File folder (VESK_FUZZ_FIXTURES);
    const auto inputs = folder.findChildFiles (juce::File::findFiles, false);
    if (inputs.isEmpty())
        GTEST_SKIP() << "no inputs kept for " VESK_FUZZ_TARGET;

    for (const auto& input : inputs)
    {
        SCOPED_TRACE (input.getFileName().toStdString());
        juce::MemoryBlock bytes;
        ASSERT_TRUE (input.loadFileAsData (bytes));
        EXPECT_EQ (LLVMFuzzerTestOneInput (static_cast<const uint8_t*> (bytes.getData()), bytes.getSize()), 0);
    }
}
