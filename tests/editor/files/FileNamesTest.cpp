/*
 * Runs awkward names through nameInsideFolder and checks both the text kept and that a file so
 * named is a direct child of its folder.
 */
#include "editor/files/FileNames.h"

#include <gtest/gtest.h>

namespace
{

struct NameCase
{
    const char* given;
    const char* kept;
};

TEST (FileNames, AnyNameLandsDirectlyInsideItsFolder)
{
    // Separators go wherever they stand, dots and tildes only at the front: "../../etc/passwd"
    // loses its slashes and then its four leading dots, while "x.~y" stays whole. A name with
    // nothing left becomes the fallback.
    const NameCase cases[] = {
        { "CARDBOARD BOX", "CARDBOARD BOX" },
        { "A/B", "AB" },
        { "A\\B", "AB" },
        { "~x", "x" },
        { "~/x", "x" },
        { "..", "MY PART" },
        { "../../etc/passwd", "etcpasswd" },
        { ".hidden", "hidden" },
        { "", "MY PART" },
        { "/", "MY PART" },
        { "HIT #2 (LOUD)", "HIT #2 (LOUD)" },
        { "x.~y", "x.~y" },
    };

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("names-folder");
    for (const auto& c : cases)
    {
        const auto name = vesk::tolvane::nameInsideFolder (c.given, "MY PART");
        EXPECT_EQ (name, juce::String (c.kept)) << c.given;
        // getChildFile follows "..", and takes a leading slash or tilde as an absolute path, so
        // the parent shows whether a name got out. Nothing is written to disk.
        EXPECT_EQ (folder.getChildFile (name + ".part").getParentDirectory(), folder) << c.given;
    }
}

} // namespace
