#pragma once

// A home folder of the process's own in /tmp, with the XDG folders unset, so that
// nothing the process reads or writes under the user's folders is the real user's.
// Made before JUCE starts, so nothing JUCE caches points elsewhere; removed with it.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vesk::test
{

// What the test main names the home it makes for each test process.
inline constexpr const char* testHomePrefix = "vesk-test-home-";

class ScratchHome
{
public:
    // The folder is /tmp/<prefix> and six random characters; made() says whether it is.
    explicit ScratchHome (const std::string& prefix)
    {
        std::string pattern = "/tmp/" + prefix + "XXXXXX";
        if (const char* made = mkdtemp (pattern.data()))
            folder = made;
        else
            return;
        setenv ("HOME", folder.c_str(), 1);
        for (auto* name : { "XDG_MUSIC_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
            unsetenv (name);
    }

    ~ScratchHome()
    {
        if (! made())
            return;
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }

    ScratchHome (const ScratchHome&) = delete;
    ScratchHome& operator= (const ScratchHome&) = delete;

    bool made() const { return ! folder.empty(); }

    std::filesystem::path folder;
};

} // namespace vesk::test
