#pragma once

#include <juce_core/juce_core.h>

namespace vesk::test
{

// A fresh folder, deleted with the object. It lies inside the test run's own home
// folder, which no other test process shares: ctest runs tests in parallel processes,
// and two of them picking a free name in one shared folder at once would collide.
class TempFolder
{
public:
    TempFolder()
        : folder (juce::File ("~").getChildFile ("temp").getNonexistentChildFile ("vesk-test", "", false))
    {
        folder.createDirectory(); // creates the missing folders above it too
    }

    ~TempFolder() { folder.deleteRecursively(); }

    TempFolder (const TempFolder&) = delete;
    TempFolder& operator= (const TempFolder&) = delete;

    const juce::File& get() const noexcept { return folder; }
    juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }

private:
    juce::File folder;
};

} // namespace vesk::test
