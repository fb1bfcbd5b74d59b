// The backup run on Windows NT: the repair tool refreshes the repair folder
// (the machine's own tool, or a scripted one on the test desk), its question
// is answered on its own window only, the repair files go into the set's
// "repair" sub-folder, and a tool that misbehaves is given up at a limit.
#include "BackupMachine.h"
#include "backup/DoBackupNT.h"
#include "backup/SetCatalogue.h"
#include "platform/TestDesk.h"
#include "winsim/api/Processes.h"
#include "winsim/api/Registry.h"
#include "winsim/programs/TaskControl.h"
#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace kivora {
namespace {

using testing::BackupMachine;
using testing::crlfLines;
using testing::RecordingView;
using List = std::vector<std::string>;

constexpr const char* kRoot = "C:\\BK";
// Set folder that each run in this file is expected to create from the machine's opening clock;
// the assertions read the catalogue, RESTOR.BAT and the repair copies from it.
constexpr const char* kSet = "C:\\BK\\Bk000258"; // 1999-01-01 10:00

// Whole-line match anywhere in the list, for lines whose position in the catalogue or batch file
// the test does not pin down.
bool contains(const List& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class BackupRunNTTest : public ::testing::Test {
protected:
    // Called once per table row, so each row starts from a fresh NT machine with an empty
    // recording view and an existing backup root.
    void open(const char* language)
    {
        // The old machine is dropped before the new one is built, so two machines never exist at
        // once.
        pc.reset();
        view = RecordingView();
        pc = std::make_unique<BackupMachine>("nt4", language, "1999-01-01 10:00");
        BackupMachine::makeFolder(kRoot);
    }
    // Runs with the Windows system-ini group off, so the set holds only the NT header, the repair
    // files and the start-up files that the counts below expect.
    BackupResult run(bool repairFiles, bool compress = false)
    {
        BackupSettings settings = BackupMachine::settingsFor(kRoot);
        settings.winSysIni = false;
        settings.repairFiles = repairFiles;
        settings.compress = compress;
        // "/auto /close" makes an automatic run, which is why every test here can expect
        // endProgram to be true.
        settings.commandLine = "/auto /close";
        return RunBackup(settings, view);
    }
    std::string catalogue() { return BackupMachine::read(std::string(kSet) + "\\990101.txt"); }
    List restoreLines() { return crlfLines(BackupMachine::read(std::string(kSet) + "\\RESTOR.BAT")); }
    // Resets the repair tool's time limit and detaches any scripted desk, so neither carries over
    // into the next test.
    void TearDown() override
    {
        backup::SetRepairToolTimeLimit(0);
        if (desk_)
            SetDesk(nullptr);
    }
    // Puts the test desk in place of the machine's.
    TestDesk& desk()
    {
        // The fixture owns the desk for the rest of the test; TearDown detaches it only when this
        // was called.
        desk_ = std::make_unique<TestDesk>();
        SetDesk(desk_.get());
        return *desk_;
    }

    std::unique_ptr<BackupMachine> pc;
    RecordingView view;
    // Stays null unless desk() was called; TearDown checks this before detaching.
    std::unique_ptr<TestDesk> desk_;
};

// Runs once per language against the machine's own repair tool. Each row checks that the refreshed
// repair files reach the set and that the NT header carries string 3005 in the machine's code
// page.
TEST_F(BackupRunNTTest, RepairToolRefreshesTheFolderBeforeItIsCopied)
{
    struct Row {
        const char* language;
        const char* text3005; // UTF-8, in the program's language
    } rows[] = {
        {"ja", "repairディレクトリ内に修復セットがありますFDにコピーしてNTの修復に使用します。"},
        {"en", "Copy allfile in repair on FD and use NT repairsetup"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        open(row.language);
        // A value set just before the run, and a repair file the tool makes
        // for the first time: both are in the set only when the tool ran
        // before the list was made and the copies taken.
        ASSERT_EQ(RegSetString(winapi::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "Mark",
                               "set just before the run"),
                  0);
        // With sam._ gone, finding it in the set later can only mean the tool made it again during
        // the run; it is then compared with config\SAM.
        winapi::DeleteFileA("C:\\WINNT\\repair\\sam._");

        const BackupResult result = run(true);
        EXPECT_TRUE(result.allSaved);
        EXPECT_TRUE(result.endProgram);
        EXPECT_TRUE(view.problems.empty());
        // The registry mark written just before the run shows up in the set's SOFTWARE._ only if
        // the tool refreshed the folder before the copies were taken.
        const std::string software = BackupMachine::read(std::string(kSet) + "\\repair\\SOFTWARE._");
        EXPECT_NE(software.find("set just before the run"), std::string::npos);
        EXPECT_EQ(BackupMachine::read(std::string(kSet) + "\\repair\\sam._"),
                  BackupMachine::read("C:\\WINNT\\system32\\config\\SAM"));

        const List lines = crlfLines(catalogue());
        // The NT header is eight lines, one more than on Windows 98, because string 3005 sits at
        // index 5. Index 7 is the closing row of 64 stars, and index 8 holds the first listed
        // file.
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ(lines[5], "**  " + winsim::text::fromUtf8(row.text3005, pc->machine()->codePage()));
        EXPECT_EQ(lines[7], std::string(64, '*'));
        EXPECT_EQ(lines[8], "C:\\WINNT\\repair\\autoexec.nt");
        EXPECT_TRUE(contains(lines, "C:\\WINNT\\repair\\sam._"));
        EXPECT_TRUE(contains(lines, "C:\\CONFIG.SYS"));
        const List batch = restoreLines();
        // RESTOR.BAT names the files by their 8.3 paths, for a machine that reaches only DOS.
        EXPECT_TRUE(contains(batch, "ATTRIB -r -s -h C:\\WINNT\\REPAIR\\SOFTWARE._"));
        EXPECT_TRUE(contains(batch, "COPY repair\\SOFTWARE._ C:\\WINNT\\REPAIR\\SOFTWARE._"));
        EXPECT_TRUE(contains(batch, "COPY CONFIG.SYS C:\\CONFIG.SYS"));
        EXPECT_TRUE(BackupMachine::exists(std::string(kSet) + "\\CONFIG.SYS"));

        // An empty task list shows that the run waited for the tool to end rather than leaving it
        // running.
        EXPECT_TRUE(winsim::runningTasks(*pc->machine()).empty()) << "the tool has ended";
        // "last" is read from the program's own ini; any value other than "no ent" means the run
        // recorded itself as done.
        SetCurrentIniFile("C:\\KIVORA\\Kivora.ini");
        EXPECT_NE(ReadIni("backup", "last"), "no ent");
    }
}

// With repairFiles off, a process already showing a question under the tool's title must be
// neither joined nor answered.
TEST_F(BackupRunNTTest, WithoutRepairFilesNoToolRunsAndNoKeyIsSent)
{
    open("ja");
    // Another program's question with the tool's title is up.
    winapi::DWORD other = 0;
    ASSERT_TRUE(winapi::StartProcessA("rdisk.exe -S", winapi::SW_SHOWNORMAL, &other));
    // Waiting until it settles makes sure its window exists before the run starts; otherwise the
    // no-key check below would prove nothing.
    ASSERT_TRUE(winsim::waitUntilSettled(*pc->machine(), other, std::chrono::seconds(10)));

    const BackupResult result = run(false);
    EXPECT_TRUE(result.allSaved);
    auto tasks = winsim::runningTasks(*pc->machine());
    // A single task, the one started above, means the run started no tool of its own.
    ASSERT_EQ(tasks.size(), 1u) << "no tool was started";
    EXPECT_EQ(tasks[0].id, static_cast<int>(other));
    EXPECT_EQ(winsim::findTask(*pc->machine(), other)->keys, "") << "its question got no key";

    EXPECT_TRUE(BackupMachine::exists(std::string(kSet) + "\\repair"));
    // The repair sub-folder is still made, but it stays empty.
    EXPECT_TRUE(winapi::FindFiles(std::string(kSet) + "\\repair\\*.*", 0x16).empty());
    const List lines = crlfLines(catalogue());
    // The eight-line NT header is written even without repair files. Only CONFIG.SYS and
    // AUTOEXEC.BAT follow, because run() turns off the ini group.
    EXPECT_EQ(lines.size(), 8u + 2u) << "the header and CONFIG.SYS, AUTOEXEC.BAT";
    for (const auto& line : restoreLines())
        EXPECT_EQ(line.find("repair"), std::string::npos) << line;
}

TEST_F(BackupRunNTTest, KeysGoOnlyToTheToolsOwnQuestionAndCopiesWaitForItsEnd)
{
    open("en");
    TestDesk& d = desk();
    long tool = 0;
    DeskWindowId main = 0, question = 0;
    int looks = 0;
    // Stands in for starting the tool: the run must pass exactly "Rdisk.exe -S " with its trailing
    // blank, and it gets back the new task's id.
    d.onStart = [&](const std::string& commandLine, int) {
        EXPECT_EQ(commandLine, "Rdisk.exe -S ");
        tool = d.addTask();
        main = d.addWindow(tool, "Repair Disk Utility");
        return tool;
    };
    // Counts the run's looks at the desk. On the fourth look the question appears as a child of
    // the tool's main window. A "Setup" window of another task appears beside it.
    d.onLook = [&] {
        // It works a while, then asks; a foreign "Setup" window then stands
        // in front of its question.
        if (++looks == 4) {
            question = d.addWindow(tool, "Setup", main);
            d.addWindow(d.addTask(), "Setup");
        }
    };
    // Only an "N" sent to the tool's own question ends the tool. A key sent to the foreign "Setup"
    // window would leave the tool running and be recorded as a second keystroke.
    d.onKeys = [&](const TestDesk::Keystroke& k) {
        if (k.window == question && k.keys == "N") {
            // Its last act: a repair file it makes for the first time.
            winapi::WriteTextFile("C:\\WINNT\\repair\\written.at.end", "new");
            d.endTask(tool, 0);
        }
    };
    const BackupResult result = run(true);
    EXPECT_TRUE(result.allSaved);
    // Exactly one keystroke, and it went to the tool's task and its question window rather than to
    // the foreign window of the same title.
    ASSERT_EQ(d.keystrokes.size(), 1u);
    EXPECT_EQ(d.keystrokes[0].task, tool);
    EXPECT_EQ(d.keystrokes[0].window, question);
    // This file comes into being only at the tool's end, so finding it in the set proves the
    // copies waited for that end.
    EXPECT_EQ(BackupMachine::read(std::string(kSet) + "\\repair\\written.at.end"), "new");
    // The two-dot long name reaches RESTOR.BAT in its 8.3 form, WRITTE~1.END, both in the set and
    // at the target.
    EXPECT_TRUE(contains(restoreLines(), "COPY repair\\WRITTE~1.END C:\\WINNT\\REPAIR\\WRITTE~1.END"));
}

TEST_F(BackupRunNTTest, ToolThatDoesNotEndOrStartIsGivenUpAndItsFilesAreNotSaved)
{
    struct Row {
        const char* what;
        bool starts;
    } rows[] = {{"a question under another title, never answered", true}, {"no tool at all", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        open("en");
        TestDesk& d = desk();
        d.onStart = [&](const std::string&, int) {
            if (!row.starts)
                return 0L;
            const long tool = d.addTask();
            // The "Something else" window is made a child of the tool's "Repair Disk Utility"
            // window, created in the same expression.
            d.addWindow(tool, "Something else", d.addWindow(tool, "Repair Disk Utility"));
            return tool;
        };
        // A short limit makes both rows give up well within the five-second bound checked below;
        // TearDown puts it back to 0.
        backup::SetRepairToolTimeLimit(300);
        QElapsedTimer clock;
        clock.start();
        const BackupResult result = run(true);
        EXPECT_LT(clock.elapsed(), 5000) << "every wait has its limit";
        EXPECT_TRUE(result.setMade);
        EXPECT_FALSE(result.allSaved);
        EXPECT_TRUE(result.endProgram) << "an automatic run still ends";
        // The repair hive is reported under its lower-case path, and no copy of it reaches the
        // set.
        EXPECT_TRUE(contains(result.notSaved, "C:\\WINNT\\repair\\software._"));
        EXPECT_FALSE(BackupMachine::exists(std::string(kSet) + "\\repair\\software._"));
        EXPECT_FALSE(result.complete);
        // Because the set lacks its repair files, the whole set folder is removed, not just the
        // missing copy.
        EXPECT_FALSE(BackupMachine::exists(kSet)) << "a set without its repair files is not kept";
        ASSERT_FALSE(view.problems.empty());
        EXPECT_TRUE(view.problems[0].contains("Rdisk.exe")) << view.problems[0].toStdString();
        // No key is sent, since no window carries the question title that the run answers.
        EXPECT_TRUE(d.keystrokes.empty());
        SetCurrentIniFile("C:\\KIVORA\\Kivora.ini");
        // A failed run leaves "last" unset.
        EXPECT_EQ(ReadIni("backup", "last"), "no ent");
    }
}

TEST_F(BackupRunNTTest, CompressedSetKeepsTheRepairSubFolder)
{
    open("en");
    const BackupResult result = run(true, true);
    EXPECT_TRUE(result.allSaved);
    ASSERT_TRUE(BackupMachine::exists(std::string(kSet) + "\\Kivorasfx.exe"));
    // The catalogue counts 8 NT header lines, then nine repair paths, then two start-up files: 19
    // lines.
    EXPECT_EQ(crlfLines(catalogue()).size(), 8u + 9u + 2u) << "NT header, nine repair files, two start-up files";
    ASSERT_TRUE(winsim::startTask(*pc->machine(), std::string(kSet) + "\\Kivorasfx.exe", "", 1));
    EXPECT_EQ(BackupMachine::read(std::string(kSet) + "\\repair\\software._"),
              BackupMachine::read("C:\\WINNT\\system32\\config\\SOFTWARE"));
}

// A path counts only when one whole folder component is "repair" in any case. "repairs" does not
// count, and neither does a last component named repair, which is the file name.
TEST(IsRepairFile, AFolderNamedRepairInAnyCaseAsACharacterOfItsOwn)
{
    BackupMachine pc("nt4", "ja", "1999-01-01 10:00");
    // "ソ" is 0x83 0x5C: its second byte is not a backslash.
    const std::string so = winsim::text::fromUtf8("ソ", 932);
    struct Row {
        std::string path;
        bool repair;
    } rows[] = {
        {"C:\\WINNT\\repair\\sam._", true},
        {"D:\\Data\\REPAIR\\notes.txt", true},
        {"C:\\Repair\\x", true},
        {"C:\\repairs\\x", false},
        {"C:\\x\\repair", false},
        {"C:\\" + so + "REPAIR\\x", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(backup::IsRepairFile(row.path), row.repair) << winsim::text::toUtf8(row.path, 932);
}

} // namespace
} // namespace kivora
