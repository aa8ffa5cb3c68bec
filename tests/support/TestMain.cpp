// Every test run gets a home folder of its own, so no test ever reads or writes
// the real user's Music or settings folders.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <filesystem>

int main (int argc, char** argv)
{
    namespace fs = std::filesystem;

    char pattern[] = "/tmp/vesk-test-home-XXXXXX";
    const char* home = mkdtemp (pattern);
    if (home == nullptr)
        return 2;

    setenv ("HOME", home, 1);
    for (auto* name : { "XDG_MUSIC_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        unsetenv (name);

    testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();

    std::error_code ignored;
    fs::remove_all (home, ignored);
    return result;
}
