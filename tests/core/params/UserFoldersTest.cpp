// The user's Music folder as the framework finds it, but for a ~/.config/user-dirs.dirs
// that is not a regular file: the framework reads it whole, and a pipe never ends.
#include "core/params/UserFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vesk::tolvane;

TEST (UserFolders, UserDirsThatIsNoFileLeavesMusicInTheHomeFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    ASSERT_TRUE (home.getFileName().startsWith ("vesk-test-home-")) << "the run has a home of its own";
    const auto dirs = home.getChildFile (".config/user-dirs.dirs");
    ASSERT_TRUE (dirs.getParentDirectory().createDirectory());
    const auto elsewhere = home.getChildFile ("Sounds");
    ASSERT_TRUE (elsewhere.createDirectory());

    // A regular file is the framework's to read: its folder is used when it exists.
    ASSERT_TRUE (dirs.replaceWithText ("XDG_MUSIC_DIR=\"$HOME/Sounds\"\n"));
    EXPECT_EQ (getUserMusicFolder(), elsewhere);
    EXPECT_EQ (getProductFolder(), elsewhere.getChildFile ("Quessel/VESK TOLVANE"));

    // A pipe (read, it would never end) and a folder: the home's Music.
    dirs.deleteFile();
    ASSERT_EQ (mkfifo (dirs.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (getUserMusicFolder(), home.getChildFile ("Music"));
    EXPECT_EQ (getProductFolder(), home.getChildFile ("Music/Quessel/VESK TOLVANE"));
    dirs.deleteFile();
    ASSERT_TRUE (dirs.createDirectory());
    EXPECT_EQ (getUserMusicFolder(), home.getChildFile ("Music"));

    dirs.deleteRecursively();
    elsewhere.deleteRecursively();
    EXPECT_EQ (getUserMusicFolder(), home.getChildFile ("Music"));
}
