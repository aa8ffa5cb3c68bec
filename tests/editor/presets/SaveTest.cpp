// The save dialogs' handler: the extension given before anything is replaced, the
// question asked when that names another file that is there, saves that fail, and the
// dialog's first file, which stays in its folder.
#include "editor/presets/KitMenu.h"

#include "tests/editor/presets/PresetRig.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

using Saving = PresetRig;

// Asks the system, not the mode bits: access() tells root that it may write even where no write
// bit is set, which is how the guard below learns that a read-only mode is not enough.
bool writable (const juce::File& folder)
{
    return access (folder.getFullPathName().toRawUTF8(), W_OK) == 0;
}

// A folder made read-only for as long as this lives. Root writes into read-only folders,
// so for root the folder is made immutable too, where the file system can.
class ReadOnlyFolder
{
public:
    // The mode changes first and the flag follows only if the folder still takes writes. The other
    // order would fail, since an immutable folder refuses a change of mode.
    explicit ReadOnlyFolder (const juce::File& f) : folder (f)
    {
        folder.setReadOnly (true);
        if (writable (folder))
            immutable = setImmutable (true);
    }

    // Undone in reverse order: while the flag is set the mode cannot change, so the folder would
    // stay read-only after the test.
    ~ReadOnlyFolder()
    {
        if (immutable)
            setImmutable (false);
        folder.setReadOnly (false);
    }

    // A copy's destructor would open the folder again while the other object still counts on it
    // being closed.
    ReadOnlyFolder (const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator= (const ReadOnlyFolder&) = delete;

    // Whether a write into it is refused, as it is for a player's read-only folder.
    bool refusesWrites() const
    {
        // Tries a real file, because the constructor reports nothing when the flag could not be
        // set. create() gives a Result, so the ! is true on failure; a probe that did get made is
        // deleted at once and does not show in later listings.
        const auto probe = folder.getChildFile ("probe");
        const bool refused = ! probe.create();
        probe.deleteFile();
        return refused;
    }

private:
    // Changes one attribute bit of the folder through its descriptor. Returns false when the
    // folder cannot be opened, the file system keeps no such flags or the user may not set them;
    // the caller then goes on with the mode alone.
    bool setImmutable (bool on) const
    {
        const int fd = open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        // Skipped when the read failed: flags would then not hold the folder's real attributes,
        // and writing them back would clear the others.
        done = done && ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        close (fd);
        return done;
    }

    juce::File folder;
    // True only once the flag was really set, so the destructor leaves the attributes alone
    // otherwise.
    bool immutable = false;
};

// Each row saves under a typed name into an empty folder and looks for exactly one file, under the
// name with the kind's own extension. Another extension is replaced, not added to: "x.txt" becomes
// "x.tolvane", and a preset typed as "Deep Well.tolvanekit" becomes "Deep Well.tolvane".
TEST_F (Saving, TheExtensionIsTheKindsWhateverWasTyped)
{
    struct Case
    {
        UserFileKind kind;
        const char* typed;
        const char* written;
        const char* said;
    };
    const Case cases[] = {
        { UserFileKind::preset, "x", "x.tolvane", "SAVED  |  X  |  MY PRESETS" },
        { UserFileKind::preset, "x.txt", "x.tolvane", "SAVED  |  X  |  MY PRESETS" },
        { UserFileKind::preset, "x.tolvane", "x.tolvane", "SAVED  |  X  |  MY PRESETS" },
        { UserFileKind::preset, "Deep Well.tolvanekit", "Deep Well.tolvane", "SAVED  |  DEEP WELL  |  MY PRESETS" },
        { UserFileKind::kit, "x.tolvane", "x.tolvanekit", "SAVED  |  X  |  MY KITS" },
        { UserFileKind::sequence, "x.tolvaneseq", "x.tolvaneseq", "SAVED  |  X  |  MY SEQUENCES" },
        { UserFileKind::sequence, "x", "x.tolvaneseq", "SAVED  |  X  |  MY SEQUENCES" },
    };
    for (const auto& c : cases)
    {
        // Rows share names. Without the wipe, the first row's "x.tolvane" would still be there
        // when the second types "x.txt", and the save would stop at the question.
        FreshMusicFolder::wipe();
        const auto place = folder (c.kind);
        ASSERT_TRUE (place.createDirectory());
        // Set again for each row, since a preset row renames the sound and the kit and sequence
        // rows must find "BEFORE" untouched.
        p.held.presetName = "BEFORE";

        e.saveChosen (c.kind, place.getChildFile (c.typed));

        EXPECT_EQ (shownQuestion(), nullptr) << c.typed;
        EXPECT_TRUE (place.getChildFile (c.written).existsAsFile()) << c.typed;
        EXPECT_EQ (listUserFiles (place, "*").size(), 1) << c.typed; // nothing under the typed name
        EXPECT_EQ (e.statusText, juce::String (c.said)) << c.typed;
        // A preset names the sound after its file; a kit or a sequence names nothing.
        EXPECT_EQ (p.held.presetName, c.kind == UserFileKind::preset ? juce::File (c.written).getFileNameWithoutExtension()
                                                                      : juce::String ("BEFORE"))
            << c.typed;
    }
}

// Runs one file through five cases in turn: refused, accepted, chosen by its full name, answered
// after the editor is gone, and cancelled. Each rewrites the file's text or reads what the last
// one left, so their order matters.
TEST_F (Saving, AnotherFileThatTheExtensionNamesIsAskedAboutFirst)
{
    const auto place = folder (UserFileKind::preset);
    const auto existing = writeFile (UserFileKind::preset, "x.tolvane", "the player's own");
    p.held.presetName = "BEFORE";

    // "No": nothing written, nothing said, the name kept.
    e.saveChosen (UserFileKind::preset, place.getChildFile ("x.txt"));
    // saveChosen returns while the question is still open; the answer only takes effect once
    // messages are pumped.
    auto* question = shownQuestion();
    ASSERT_NE (question, nullptr);
    EXPECT_TRUE (question->getName().contains ("x.tolvane"));
    EXPECT_EQ (existing.loadFileAsString(), "the player's own"); // not before the answer
    // This also pumps after the answer, so a write wrongly started by "no" would have had time to
    // show in the checks below.
    dismissQuestions();
    EXPECT_EQ (existing.loadFileAsString(), "the player's own");
    EXPECT_FALSE (place.getChildFile ("x.txt").exists());
    EXPECT_EQ (e.statusText, "");
    EXPECT_EQ (p.held.presetName, "BEFORE");

    // "Yes" replaces it.
    e.saveChosen (UserFileKind::preset, place.getChildFile ("x"));
    ASSERT_NE (shownQuestion(), nullptr);
    shownQuestion()->exitModalState (1);
    // Waits for the window to go, then pumps a little longer so that the save which follows the
    // answer can finish before the file is read.
    pumpUntil ([&] { return shownQuestion() == nullptr; });
    pump (30);
    EXPECT_TRUE (existing.loadFileAsString().contains ("<VESK_TOLVANE"));
    EXPECT_EQ (e.statusText, "SAVED  |  X  |  MY PRESETS");
    EXPECT_EQ (p.held.presetName, "x");

    // The file the dialog chose itself: the dialog asked already.
    existing.replaceWithText ("again");
    // The chosen name already carries the right extension, so the file to be written is the very
    // one the dialog showed and no second question comes.
    e.saveChosen (UserFileKind::preset, existing);
    EXPECT_EQ (shownQuestion(), nullptr);
    EXPECT_TRUE (existing.loadFileAsString().contains ("<VESK_TOLVANE"));

    // An answer that arrives once the editor has gone reaches nothing.
    existing.replaceWithText ("kept");
    e.saveChosen (UserFileKind::preset, place.getChildFile ("x.txt"));
    ASSERT_NE (shownQuestion(), nullptr);
    // The question outlives the editor here. The fixture's e refers to the editor destroyed on
    // this line, so the rest of the test must go through rig.editor.
    rig.editor = nullptr;
    shownQuestion()->exitModalState (1);
    pump (30);
    EXPECT_EQ (existing.loadFileAsString(), "kept");

    // A cancelled dialog does nothing.
    rig.editor = std::make_unique<VeskTolvaneEditor> (p);
    // An empty File is what JUCE's chooser hands over when the user cancels.
    rig.editor->saveChosen (UserFileKind::preset, juce::File());
    EXPECT_EQ (rig.editor->statusText, "");
    EXPECT_EQ (shownQuestion(), nullptr);
}

// Each row prepares a place that cannot take the file, then checks that the status line reports
// the failure, that both held names survive and that no file, whole or partial, is left.
TEST_F (Saving, AFailedSaveSaysNotSavedAndKeepsTheHeldName)
{
    struct Case
    {
        const char* what;
        UserFileKind kind;
        // A function and not a File, so that the obstacle is built inside the loop, after the wipe
        // that would otherwise remove it.
        std::function<juce::File()> make; // the file chosen, in a place that will not take it
        const char* said;
    };
    // Longer than the 255 bytes that common Linux file systems allow for one name. Its status text
    // is put together at run time, so that row's said is nullptr.
    const auto longName = juce::String::repeatedString ("x", 300);
    const Case cases[] = {
        { "the folder is a file", UserFileKind::preset,
          [] {
              const auto place = folder (UserFileKind::preset);
              place.getParentDirectory().createDirectory();
              place.replaceWithText ("in the way");
              return place.getChildFile ("NAME");
          },
          "NOT SAVED  |  NAME  |  MY PRESETS" },
        { "a full folder of that name", UserFileKind::kit,
          [] {
              // Makes NAME.tolvanekit itself a folder. The file inside matters, as an empty folder
              // could simply be removed to make room.
              writeFile (UserFileKind::kit, "NAME.tolvanekit/inside.txt", "keeps it there");
              return folder (UserFileKind::kit).getChildFile ("NAME.tolvanekit");
          },
          "NOT SAVED  |  NAME  |  MY KITS" },
        { "a name too long for the file system", UserFileKind::sequence,
          [&] {
              folder (UserFileKind::sequence).createDirectory();
              return folder (UserFileKind::sequence).getChildFile (longName);
          },
          nullptr },
        { "a read-only folder", UserFileKind::preset,
          [] {
              folder (UserFileKind::preset).createDirectory();
              return folder (UserFileKind::preset).getChildFile ("NAME.tolvane");
          },
          "NOT SAVED  |  NAME  |  MY PRESETS" },
    };

    for (const auto& c : cases)
    {
        FreshMusicFolder::wipe();
        const auto chosen = c.make();
        const auto written = savedFileFor (c.kind, chosen);
        // Lives for one turn of the loop, so the folder is writable again before the next wipe,
        // also when the row is left by continue. It is filled only after make() has created the
        // folder.
        std::optional<ReadOnlyFolder> readOnly;
        if (juce::String (c.what) == "a read-only folder")
        {
            readOnly.emplace (chosen.getParentDirectory());
            if (! readOnly->refusesWrites())
            {
                // Root on a file system without the immutable flag; the other rows still fail.
                std::printf ("the read-only row is left out: this user writes into any folder here\n");
                continue;
            }
        }

        p.held.presetName = "KEPT";
        p.held.kitName = "KIT KEPT";
        // Cleared so that a save which said nothing cannot pass on an earlier row's message.
        e.statusText = {};
        e.saveChosen (c.kind, chosen);

        const auto said = c.said != nullptr ? juce::String (c.said)
                                            : "NOT SAVED  |  " + longName.toUpperCase() + "  |  MY SEQUENCES";
        EXPECT_EQ (e.statusText, said) << c.what;
        EXPECT_EQ (p.held.presetName, "KEPT") << c.what;
        EXPECT_EQ (p.held.kitName, "KIT KEPT") << c.what;
        // existsAsFile() is false for a folder, so this also holds for the kit row, where a folder
        // has that very name.
        EXPECT_FALSE (written.existsAsFile()) << c.what;
        // Nothing half written is left beside it either.
        if (written.getParentDirectory().isDirectory())
        {
            // JUCE's TemporaryFile puts "temp" into the names it makes beside its target. The row
            // whose folder is a file never gets here.
            for (const auto& left : listUserFiles (written.getParentDirectory(), "*"))
                EXPECT_FALSE (left.getFileName().contains ("temp")) << c.what << ": " << left.getFileName();
        }
    }
}

// The held name is free text, so it must not be able to lead out of the folder. Separators, a
// leading "~" and leading dots are dropped: "../../etc/passwd" gives "etcpasswd.tolvane". When
// nothing remains, as with "~" or "..", the kind's default name is used.
TEST (SaveDialog, TheFirstFileStaysInItsFolder)
{
    struct Case
    {
        UserFileKind kind;
        const char* held;
        const char* file;
    };
    const Case cases[] = {
        { UserFileKind::preset, "DEEP WELL", "DEEP WELL.tolvane" },
        { UserFileKind::preset, "../../etc/passwd", "etcpasswd.tolvane" },
        { UserFileKind::preset, "~/x", "x.tolvane" },
        { UserFileKind::preset, "~", "MY PRESET.tolvane" },
        { UserFileKind::preset, ".hidden", "hidden.tolvane" },
        { UserFileKind::preset, "a\\b/c", "abc.tolvane" },
        { UserFileKind::preset, "", "MY PRESET.tolvane" },
        { UserFileKind::kit, "", "MY KIT.tolvanekit" },
        { UserFileKind::kit, "/KIT", "KIT.tolvanekit" },
        { UserFileKind::sequence, "..", "MY SEQUENCE.tolvaneseq" },
        { UserFileKind::sequence, "SHUFFLE", "SHUFFLE.tolvaneseq" },
    };
    for (const auto& c : cases)
    {
        const auto place = folderOf (c.kind);
        const auto first = initialSaveFile (c.kind, place, c.held);
        EXPECT_EQ (first.getParentDirectory(), place) << c.held;
        EXPECT_EQ (first.getFileName(), juce::String (c.file)) << c.held;
    }
}

// The flag picks the half: false for the kit, true for the sequence. An empty name of its own
// falls back to the preset's.
TEST (SaveDialog, AKitOrSequenceFirstOffersItsOwnNameElseThePresets)
{
    Held held;
    held.presetName = "DEEP WELL";
    EXPECT_EQ (halfSaveName (held, false), "DEEP WELL");
    EXPECT_EQ (halfSaveName (held, true), "DEEP WELL");
    held.kitName = "TIN ROOF";
    EXPECT_EQ (halfSaveName (held, false), "TIN ROOF");
    // The kit's name is not lent to the sequence, which still falls back to the preset's.
    EXPECT_EQ (halfSaveName (held, true), "DEEP WELL");
    held.sequenceName = "SHUFFLE";
    EXPECT_EQ (halfSaveName (held, true), "SHUFFLE");
}

} // namespace
