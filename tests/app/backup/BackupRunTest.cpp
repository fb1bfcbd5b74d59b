// The backup run on a Windows 98 machine whose clock stands at
// 1999-01-01 10:00: set folder, copies, catalogue, RESTOR.BAT, attributes,
// "backup"/"last", failures, and what the run shows.
#include "BackupMachine.h"
#include "backup/SetList.h"
#include "backup/SetWriter.h"
#include "winsim/FaultyHost.h"
#include "winsim/io/HostFile.h"
#include "winsim/text/CodePage.h"

#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <fstream>

namespace kivora {
namespace {

using testing::BackupMachine;
using testing::crlfLines;
using testing::RecordingView;
using List = std::vector<std::string>;

constexpr const char* kRoot = "C:\\BK";
constexpr const char* kSet = "C:\\BK\\Bk000258";
// The files the default settings back up, in catalogue and batch order; the expected catalogue is
// built from this list.
const List kDefaultList{"C:\\WINDOWS\\USER.DAT", "C:\\WINDOWS\\SYSTEM.DAT", "C:\\CONFIG.SYS",
                        "C:\\AUTOEXEC.BAT",      "C:\\WINDOWS\\WIN.INI",    "C:\\WINDOWS\\SYSTEM.INI"};

class BackupRunTest : public ::testing::Test {
protected:
    // The defaults give a Japanese machine at the same clock as the other test files, so the set
    // name stays the same.
    void open(const char* language = "ja", const char* now = "1999-01-01 10:00")
    {
        pc.reset(); // the old machine stops being the current one before the new one starts
        view = RecordingView();
        pc = std::make_unique<BackupMachine>("win98", language, now);
        BackupMachine::makeFolder(kRoot);
    }
    // Each call builds settings afresh from the root unless the caller passes its own.
    BackupResult run(BackupSettings settings = BackupMachine::settingsFor(kRoot)) { return RunBackup(settings, view); }
    static std::string inSet(const std::string& name) { return std::string(kSet) + "\\" + name; }
    // Lists the set folder's entry names in the order FindFiles gives them; the compression test
    // compares that order as it stands.
    static List setEntries(const std::string& set = kSet)
    {
        List names;
        for (const auto& found : winapi::FindFiles(set + "\\*.*", 0x16))
            names.push_back(found.name);
        return names;
    }
    std::unique_ptr<BackupMachine> pc;
    RecordingView view;
};

// For each language, the run's catalogue and RESTOR.BAT must equal the expected text byte for
// byte, encoded in that language's code page.
TEST_F(BackupRunTest, CatalogueAndBatchFileByteForByte)
{
    struct Row {
        const char* language;
        const char* dateLine; // UTF-8
        std::vector<const char*> texts;
        int codePage;
    } rows[] = {
        {"ja",
         "1999/01/01 10:00:00 に以下のバックアップが作成されました｡",
         {"Kivorasfx.exeがある場合バックアップは、圧縮されています。", "Kivorasfx.exeを実行すれば自己解凍します。",
          "RESTOR.BATでバックアップを書き戻しします。"},
         932},
        {"en",
         "1/1/1999 10:00:00 AM The following backup was made in",
         {"When there is Kivorasfx.exe, a backup is compressed.", "Kivorasfx.exe is selfextractfile",
          "Run RESTOR.BAT when backup is RESTOR "},
         1252},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        open(row.language);
        const BackupResult result = run();
        EXPECT_EQ(result.setPath, kSet);
        EXPECT_TRUE(result.setMade);
        EXPECT_TRUE(result.allSaved);
        EXPECT_TRUE(view.problems.empty());

        // Seven header lines: stars, the date line, three texts, the web-address line and stars.
        // The listed paths follow, each ending in CRLF.
        std::string catalogue = std::string(64, '*') + "\r\n";
        catalogue += "**  " + winsim::text::fromUtf8(row.dateLine, row.codePage) + "\r\n";
        for (const char* text : row.texts)
            catalogue += "**  " + winsim::text::fromUtf8(text, row.codePage) + "\r\n";
        catalogue += "**            Kivora   https://kivora.example.org/\r\n";
        catalogue += std::string(64, '*') + "\r\n";
        for (const auto& path : kDefaultList)
            catalogue += path + "\r\n";
        EXPECT_EQ(BackupMachine::read(inSet("990101.txt")), catalogue);

        // Each file gets two lines: an ATTRIB that clears read-only, system and hidden on the live
        // path, then a COPY from the file's name in the set. For six files that makes twelve
        // lines.
        EXPECT_EQ(BackupMachine::read(inSet("RESTOR.BAT")),
                  "ATTRIB -r -s -h C:\\WINDOWS\\USER.DAT\r\nCOPY USER.DAT C:\\WINDOWS\\USER.DAT\r\n"
                  "ATTRIB -r -s -h C:\\WINDOWS\\SYSTEM.DAT\r\nCOPY SYSTEM.DAT C:\\WINDOWS\\SYSTEM.DAT\r\n"
                  "ATTRIB -r -s -h C:\\CONFIG.SYS\r\nCOPY CONFIG.SYS C:\\CONFIG.SYS\r\n"
                  "ATTRIB -r -s -h C:\\AUTOEXEC.BAT\r\nCOPY AUTOEXEC.BAT C:\\AUTOEXEC.BAT\r\n"
                  "ATTRIB -r -s -h C:\\WINDOWS\\WIN.INI\r\nCOPY WIN.INI C:\\WINDOWS\\WIN.INI\r\n"
                  "ATTRIB -r -s -h C:\\WINDOWS\\SYSTEM.INI\r\nCOPY SYSTEM.INI C:\\WINDOWS\\SYSTEM.INI\r\n");
        // rfind with position 0 is a starts-with test: "last" begins with the run's date and time
        // in that language's format.
        EXPECT_EQ(ReadIni("backup", "last").rfind(row.codePage == 932 ? "1999/01/01 10:00:" : "1/1/1999 10:00:", 0),
                  0u);
    }
}

TEST_F(BackupRunTest, CopiesLoseReadOnlyHiddenAndSystemAndTheLiveFilesKeepThem)
{
    open();
    // With PROGMAN.INI set to no attributes, the last row checks that a file with none gains none.
    winapi::FsoSetAttributes("C:\\WINDOWS\\PROGMAN.INI", 0);
    BackupSettings settings = BackupMachine::settingsFor(kRoot);
    // allIni adds the other Windows ini files, so files with several mixes of attributes are
    // copied.
    settings.allIni = true;
    const auto userDat = BackupMachine::attributes("C:\\WINDOWS\\USER.DAT");
    const auto odbc = BackupMachine::attributes("C:\\WINDOWS\\ODBC.INI");
    ASSERT_EQ(userDat, 0x27u); // read-only, hidden, system, archive
    ASSERT_EQ(odbc, 0x22u);    // hidden, archive
    ASSERT_TRUE(run(settings).allSaved);

    struct Row {
        const char* live;
        const char* copy;
        unsigned liveAttributes;
        unsigned copyAttributes; // the archive attribute alone may stay
    } rows[] = {
        {"C:\\WINDOWS\\USER.DAT", "USER.DAT", 0x27, 0x20},
        {"C:\\WINDOWS\\SYSTEM.DAT", "SYSTEM.DAT", 0x27, 0x20},
        {"C:\\WINDOWS\\ODBC.INI", "ODBC.INI", 0x22, 0x20},
        {"C:\\WINDOWS\\TELEPHON.INI", "TELEPHON.INI", 0x24, 0x20},
        {"C:\\WINDOWS\\DOSREP.INI", "DOSREP.INI", 0x21, 0x20},
        {"C:\\WINDOWS\\PROGMAN.INI", "PROGMAN.INI", 0x00, 0x00},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.live);
        EXPECT_EQ(BackupMachine::attributes(row.live), row.liveAttributes);
        EXPECT_EQ(BackupMachine::attributes(inSet(row.copy)), row.copyAttributes);
        EXPECT_EQ(BackupMachine::read(inSet(row.copy)), BackupMachine::read(row.live));
    }
}

// A listed file that does not exist is left out of every output without being reported as a
// problem.
TEST_F(BackupRunTest, MissingFileIsPassedOverSilently)
{
    open();
    winapi::DeleteFileA("C:\\CONFIG.SYS");
    const BackupResult result = run();
    EXPECT_TRUE(result.allSaved);
    EXPECT_TRUE(result.notSaved.empty());
    EXPECT_TRUE(view.problems.empty());
    const auto catalogue = crlfLines(BackupMachine::read(inSet("990101.txt")));
    // Seven header lines plus the five files still present.
    ASSERT_EQ(catalogue.size(), 7u + 5u);
    EXPECT_EQ(std::count(catalogue.begin(), catalogue.end(), "C:\\CONFIG.SYS"), 0);
    // Two batch lines for each of the five files: ten.
    EXPECT_EQ(crlfLines(BackupMachine::read(inSet("RESTOR.BAT"))).size(), 10u);
    EXPECT_FALSE(BackupMachine::exists(inSet("CONFIG.SYS")));
}

// RESTOR.BAT may have to run where only DOS does: it names the file by its
// 8.3 path, which holds no blank; the catalogue keeps the path as listed.
TEST_F(BackupRunTest, PrivateFileWithBlanksIsWrittenInItsShortForm)
{
    open();
    BackupMachine::write("C:\\My Documents\\my notes.txt", "notes");
    BackupSettings settings = BackupMachine::settingsFor(kRoot);
    // Only the private list is added; the other groups are off.
    settings.winSysIni = settings.configAutoexec = false;
    settings.privateFiles = true;
    settings.privateFileList = List{"C:\\My Documents\\my notes.txt"};
    ASSERT_TRUE(run(settings).allSaved);
    const auto catalogue = crlfLines(BackupMachine::read(inSet("990101.txt")));
    EXPECT_EQ(catalogue.back(), "C:\\My Documents\\my notes.txt");
    const auto batch = crlfLines(BackupMachine::read(inSet("RESTOR.BAT")));
    // Three files at two lines each. The private file's ATTRIB and COPY lines come last, at
    // indices 4 and 5.
    ASSERT_EQ(batch.size(), 6u);
    EXPECT_EQ(batch[4], "ATTRIB -r -s -h C:\\MYDOCU~1\\MYNOTE~1.TXT");
    EXPECT_EQ(batch[5], "COPY MYNOTE~1.TXT C:\\MYDOCU~1\\MYNOTE~1.TXT");
    // Inside the set, the copy keeps its long name; only RESTOR.BAT uses the short form.
    EXPECT_EQ(BackupMachine::read(inSet("my notes.txt")), "notes");
}

TEST_F(BackupRunTest, SecondRunInTheSameMinuteRewritesTheSameSet)
{
    open();
    ASSERT_TRUE(run().allSaved);
    BackupMachine::write("C:\\WINDOWS\\WIN.INI", "[windows]\r\nchanged=1\r\n");
    // The first run's copy is made read-only; the second run still has to replace it.
    winapi::FsoSetAttributes(inSet("WIN.INI"), winapi::FILE_ATTRIBUTE_READONLY); // must not refuse the new copy
    const BackupResult second = run();
    EXPECT_EQ(second.setPath, kSet);
    EXPECT_TRUE(second.allSaved);
    // One listed set means the same folder was rewritten rather than a second one added.
    EXPECT_EQ(lstbackuped(kRoot).size(), 1u);
    EXPECT_EQ(BackupMachine::read(inSet("WIN.INI")), "[windows]\r\nchanged=1\r\n");
    // The sizes match a single run's output, so the catalogue and RESTOR.BAT were rewritten, not
    // appended to.
    EXPECT_EQ(crlfLines(BackupMachine::read(inSet("990101.txt"))).size(), 7u + 6u);
    EXPECT_EQ(crlfLines(BackupMachine::read(inSet("RESTOR.BAT"))).size(), 12u);
}

TEST_F(BackupRunTest, BackupRootAtADriveRoot)
{
    open();
    // The set name starts with a backslash. Joined to "C:\" it still gives C:\Bk000258, as checked
    // below, with no doubled separator.
    EXPECT_EQ(NewDirName(), "\\Bk000258");
    const BackupResult result = run(BackupMachine::settingsFor("C:\\"));
    EXPECT_EQ(result.setPath, "C:\\Bk000258");
    EXPECT_TRUE(result.allSaved);
    EXPECT_TRUE(BackupMachine::exists("C:\\Bk000258\\USER.DAT"));
    // The root's own folder BK matches the list's pattern too (trailing ? match nothing).
    const List entries{"BK  ", "Bk000258  1999/01/01 10:00"};
    // Each entry is the name, two blanks and the set's time; BK has no time, so only the blanks
    // follow its name. Passing "C:" gives the same list.
    EXPECT_EQ(lstbackuped("C:\\"), entries);
    EXPECT_EQ(lstbackuped("C:"), entries);
}

TEST_F(BackupRunTest, CopyThatFailsHalfWayLeavesNoSet)
{
    open();
    const std::string big = "C:\\My Documents\\big.bin";
    // A file of 3 MiB, 3 << 20 bytes, with read-only and hidden set, so the check below can see
    // its attributes survive a failed copy.
    BackupMachine::write(big, std::string(3 << 20, 'x'));
    winapi::FsoSetAttributes(big, winapi::FILE_ATTRIBUTE_READONLY | winapi::FILE_ATTRIBUTE_HIDDEN);
    // The copy dies after half the file: the disk fails once it has read from big.bin.
    winsim::testing::FaultyHost disk;
    // Writes are cut after 3 << 19 bytes, 1.5 MiB, half of big.bin.
    disk.cutWriteAfter(3 << 19, "big.bin");
    // While this object lives, host file calls go through the faulty disk.
    winsim::testing::HostCallsInPlace inPlace(disk);
    BackupSettings settings = BackupMachine::settingsFor(kRoot);
    settings.privateFiles = true;
    settings.privateFileList = List{big, "C:\\WINDOWS\\PROGMAN.INI"};
    settings.showMessage = true;

    const BackupResult result = run(settings);
    EXPECT_TRUE(result.setMade);
    EXPECT_FALSE(result.allSaved);
    EXPECT_FALSE(result.complete);
    // PROGMAN.INI, listed after the big file, is still saved; only the big file is reported.
    EXPECT_EQ(result.notSaved, List{big});
    ASSERT_EQ(view.problems.size(), 2u);
    EXPECT_TRUE(view.problems[0].contains("big.bin"));
    // The second problem is string 3031, telling that the set was not kept; the first names the
    // file.
    EXPECT_EQ(view.problems[1], LanguageText(3031)) << "the set was not kept";
    EXPECT_EQ(view.completions, 0) << "no message that says the backup is done";

    // The live file keeps the read-only and hidden attributes set above, even though its copy
    // failed.
    EXPECT_EQ(BackupMachine::attributes(big), 0x03u);
    // A set without every file is no set: nothing of it is left.
    EXPECT_FALSE(BackupMachine::exists(kSet));
    EXPECT_EQ(ReadIni("backup", "last"), "no ent");
}

TEST_F(BackupRunTest, SetFolderThatCannotBeMadeEndsTheRunWithoutRotation)
{
    open();
    BackupMachine::makeFolder("C:\\BK\\Bk000001");
    BackupMachine::makeFolder("C:\\BK\\Bk000002");
    // A file sits in the set folder's place, so the folder cannot be made.
    BackupMachine::write(kSet, "a file in the set folder's place");
    BackupSettings settings = BackupMachine::settingsFor(kRoot);
    // A reserve of one would remove the older sets; their survival shows that rotation never ran
    // after the failure.
    settings.reserveCount = 1;
    settings.showMessage = true;

    const BackupResult result = run(settings);
    EXPECT_FALSE(result.setMade);
    EXPECT_FALSE(result.allSaved);
    EXPECT_EQ(view.problems.size(), 1u);
    EXPECT_EQ(view.completions, 0);
    EXPECT_TRUE(BackupMachine::exists("C:\\BK\\Bk000001"));
    EXPECT_TRUE(BackupMachine::exists("C:\\BK\\Bk000002"));
    EXPECT_EQ(ReadIni("backup", "last"), "no ent");

    // A backup root that does not exist fails the same way.
    const BackupResult noRoot = run(BackupMachine::settingsFor("C:\\NOWHERE"));
    EXPECT_FALSE(noRoot.setMade);
    // The second failure adds exactly one more problem to the same view.
    EXPECT_EQ(view.problems.size(), 2u);
}

// The run's problems are told in the language of the run, from the string
// table; a language without texts falls back to English.
TEST_F(BackupRunTest, ProblemsAreToldInTheLanguageOfTheRun)
{
    struct Row {
        const char* machineLanguage;
        int setting;
        QString expected;
    } rows[] = {
        {"ja", 1, QStringLiteral("バックアップのフォルダーを作れません。\nC:\\NOWHERE\\Bk000258")},
        {"en", 0, QStringLiteral("The backup folder cannot be made:\nC:\\NOWHERE\\Bk000258")},
        {"en", 2, QStringLiteral("The backup folder cannot be made:\nC:\\NOWHERE\\Bk000258")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        open(row.machineLanguage);
        // On a Japanese machine setting 1 gives Japanese text; on an English machine settings 0
        // and 2 both give English.
        SetLanguageSetting(row.setting);
        run(BackupMachine::settingsFor("C:\\NOWHERE"));
        ASSERT_EQ(view.problems.size(), 1u);
        EXPECT_EQ(view.problems[0], row.expected);
    }
}

TEST_F(BackupRunTest, RunRotatesBeepsAndSaysWhetherTheProgramEnds)
{
    open();
    // Three older sets. With a reserve of 2, Bk000100 and Bk000200 are removed, and Bk000257 stays
    // beside the new set.
    for (const char* old : {"C:\\BK\\Bk000100", "C:\\BK\\Bk000200", "C:\\BK\\Bk000257"})
        BackupMachine::makeSet(old);
    BackupSettings settings = BackupMachine::settingsFor(kRoot);
    settings.reserveCount = 2;
    run(settings);
    EXPECT_EQ(lstbackuped(kRoot), (List{"Bk000257  1999/01/01 9:59", "Bk000258  1999/01/01 10:00"}));
    // The beep is recorded in the machine's state folder; one line is enough to show that the run
    // beeped.
    std::ifstream beeps(pc->machine()->stateFolder() / "beeps.log");
    std::string beep;
    EXPECT_TRUE(std::getline(beeps, beep));

    struct Row {
        bool autoClose;
        const char* commandLine;
        bool ends;
    } rows[] = {
        {false, "", false},      {true, "", true}, {false, "/auto /close", true}, {false, "/AUTO /CLOSE", true},
        {false, "/auto", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.commandLine);
        settings.autoClose = row.autoClose;
        settings.commandLine = row.commandLine;
        EXPECT_EQ(run(settings).endProgram, row.ends);
    }
}

TEST_F(BackupRunTest, CompressedRunLeavesTheCatalogueAndTheProgram)
{
    open();
    BackupSettings settings = BackupMachine::settingsFor(kRoot);
    settings.compress = true;
    const BackupResult result = run(settings);
    EXPECT_TRUE(result.allSaved);
    EXPECT_TRUE(view.problems.empty());
    // After compressing, only the catalogue and the self-extracting program remain in the set.
    EXPECT_EQ(setEntries(), (List{"990101.txt", "Kivorasfx.exe"}));
    // The catalogue is unchanged by compression: seven header lines and the six default files.
    EXPECT_EQ(crlfLines(BackupMachine::read(inSet("990101.txt"))).size(), 7u + 6u);
}

TEST_F(BackupRunTest, CompletionMessageClosesByItselfAndTheRunGoesOn)
{
    open();
    QWidget mainWindow;
    BackupSettings settings = BackupMachine::settingsFor(kRoot);
    settings.showMessage = true;
    QElapsedTimer clock;
    clock.start();
    // The real main window is passed instead of the recording view, so the completion message is
    // really shown and has to close by itself.
    const BackupResult result = RunBackup(settings, &mainWindow);
    EXPECT_TRUE(result.allSaved);
    EXPECT_LT(clock.elapsed(), 3000); // five seconds at the tests' time scale
}

} // namespace
} // namespace kivora
