// The framework's settings reader hangs, crashes or takes minutes on some damaged files,
// and reads its files before the program can say a word: each is screened first, and
// one that is refused goes aside with one line on stderr, the program starting with
// its defaults.
#include "editor/settings/SettingsFiles.h"
#include "editor/settings/SettingsScreen.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <sys/stat.h>

namespace
{

using namespace vesk::tolvane;

// What the screen says on stderr while one lives.
struct CapturedErrors
{
    CapturedErrors() : previous (std::cerr.rdbuf (text.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf (previous); }
    int lines() const
    {
        const auto s = text.str();
        return (int) std::count (s.begin(), s.end(), '\n');
    }

    std::ostringstream text;
    std::streambuf* previous;
};

juce::Array<juce::File> hostileFiles()
{
    auto files = juce::File (VESK_EDITOR_FIXTURES).findChildFiles (juce::File::findFiles, false, "*.settings");
    files.sort();
    return files;
}

TEST (SettingsScreen, EveryHostileFileGoesAsideAndTheFrameworkThenReadsDefaults)
{
    const auto hostile = hostileFiles();
    ASSERT_EQ (hostile.size(), 6);

    for (const auto& options : { applicationSettingsOptions(), editorSettingsOptions() })
    {
        const auto file = options.getDefaultFile();
        file.getParentDirectory().deleteRecursively();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());

        for (int n = 0; n < hostile.size(); ++n)
        {
            SCOPED_TRACE ((file.getFullPathName() + " <- " + hostile[n].getFileName()).toStdString());
            ASSERT_TRUE (hostile[n].copyFileTo (file));
            EXPECT_FALSE (settingsFileIsReadable (file));

            const CapturedErrors errors;
            const auto aside = screenSettingsFile (file);
            const auto expected = n == 0 ? juce::String ("VESK TOLVANE (unreadable).settings")
                                         : "VESK TOLVANE (unreadable " + juce::String (n + 1) + ").settings";
            EXPECT_EQ (aside, file.getSiblingFile (expected));
            EXPECT_TRUE (aside.hasIdenticalContentTo (hostile[n]));
            EXPECT_FALSE (file.exists());
            EXPECT_EQ (errors.lines(), 1) << errors.text.str();
            EXPECT_NE (errors.text.str().find ("MOVED IT ASIDE"), std::string::npos) << errors.text.str();

            juce::PropertiesFile defaults (options);
            EXPECT_TRUE (defaults.getAllProperties().getAllKeys().isEmpty());
        }
    }
}

// Opening a pipe waits for a writer that never comes.
TEST (SettingsScreen, APipeInTheFilesPlaceGoesAside)
{
    const auto file = applicationSettingsOptions().getDefaultFile();
    file.getParentDirectory().deleteRecursively(); // nothing set aside by a test before
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);

    const CapturedErrors errors;
    EXPECT_EQ (screenSettingsFile (file), file.getSiblingFile ("VESK TOLVANE (unreadable).settings"));
    EXPECT_FALSE (file.exists());
    file.getSiblingFile ("VESK TOLVANE (unreadable).settings").deleteFile();
}

// What the framework itself writes, an audio setup as XML among it, stays where it is
// and says nothing; so does a missing file, and a folder in the file's place, which the
// framework reads as nothing and never writes over.
TEST (SettingsScreen, TheFrameworksOwnFilesStay)
{
    const auto file = applicationSettingsOptions().getDefaultFile();
    file.getParentDirectory().deleteRecursively();
    {
        juce::PropertiesFile settings (applicationSettingsOptions());
        settings.setValue ("filterState", "12.AAAAAAAAAAAAAAAA");
        settings.setValue ("audioSetup", R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="default"><MIDIINPUT name="a &lt;b&gt;"/></DEVICESETUP>)");
        settings.setValue ("lastStateFile", "/home/someone/a <b> c.xml");
        settings.setValue ("windowX", 10);
        ASSERT_TRUE (settings.saveIfNeeded());
    }
    ASSERT_TRUE (file.loadFileAsString().contains ("<DEVICESETUP")) << "the setup is kept as an element";

    const CapturedErrors errors;
    EXPECT_TRUE (settingsFileIsReadable (file));
    EXPECT_EQ (screenSettingsFile (file), juce::File());
    EXPECT_TRUE (file.existsAsFile());

    file.deleteFile();
    EXPECT_EQ (screenSettingsFile (file), juce::File());
    ASSERT_TRUE (file.createDirectory());
    EXPECT_EQ (screenSettingsFile (file), juce::File());
    EXPECT_TRUE (file.isDirectory());
    file.deleteRecursively();
    EXPECT_EQ (errors.lines(), 0) << errors.text.str();
}

} // namespace
