// A backup set is complete only when its catalogue, written last, says so
// and the set holds what it lists. A run that cannot finish (a full disk, a
// copy that dies) never costs an older good set, is never counted by the
// rotation, and says that it failed; the list shows incomplete sets as such.
#include "BackupMachine.h"
#include "backup/SetContents.h"
#include "backup/SetList.h"
#include "backup/SetRotation.h"
#include "backup/SetWriter.h"
#include "winsim/FaultyHost.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QListWidget>

namespace kivora {
namespace {

using testing::BackupMachine;
using testing::RecordingView;
using List = std::vector<std::string>;

constexpr const char* kRoot = "C:\\BK";
constexpr const char* kSet = "C:\\BK\\Bk000258";
const std::string kRule(64, '*');

class SetCompletenessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pc.reset(); // the old machine stops being the current one before the new one starts
        view = RecordingView();
        pc = std::make_unique<BackupMachine>("win98", "en", "1999-01-01 10:00");
        BackupMachine::makeFolder(kRoot);
    }
    // The disk fails (as a full one does) in the copy of the file whose
    // name `path` ends in: its first write breaks off.
    void diskFullAt(const std::string& path) { disk.cutWriteAfter(1, path.substr(path.rfind('\\') + 1)); }
    BackupResult run(int reserve = 1)
    {
        BackupSettings settings = BackupMachine::settingsFor(kRoot);
        settings.reserveCount = reserve;
        settings.showMessage = true;
        return RunBackup(settings, view);
    }
    static List names(const std::string& pattern)
    {
        List out;
        for (const auto& found : winapi::FindFiles(pattern, 0x16))
            out.push_back(found.name);
        return out;
    }

    std::unique_ptr<BackupMachine> pc;
    RecordingView view;
    winsim::testing::FaultyHost disk;
    winsim::testing::HostCallsInPlace diskInPlace{disk};
};

TEST_F(SetCompletenessTest, WhatMakesASetComplete)
{
    const std::string header = kRule + "\r\n**  made\r\n" + kRule + "\r\n";
    struct Row {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files; // name in the set, content
        bool complete;
    } rows[] = {
        {"catalogue and the copy it lists",
         {{"990101.txt", header + "C:\\WINDOWS\\WIN.INI\r\n"}, {"WIN.INI", "w"}},
         true},
        {"compressed: catalogue and program",
         {{"990101.txt", header + "C:\\WINDOWS\\WIN.INI\r\n"}, {"Kivorasfx.exe", "x"}},
         true},
        {"no catalogue", {{"WIN.INI", "w"}, {"RESTOR.BAT", "COPY WIN.INI C:\\WINDOWS\\WIN.INI\r\n"}}, false},
        {"a header cut short", {{"990101.txt", kRule + "\r\n**  made\r\n"}, {"WIN.INI", "w"}}, false},
        {"a header and no file", {{"990101.txt", header}}, false},
        {"a listed copy is missing",
         {{"990101.txt", header + "C:\\WINDOWS\\WIN.INI\r\nC:\\WINDOWS\\SYSTEM.INI\r\n"}, {"WIN.INI", "w"}},
         false},
        {"a clashing name's own copy is missing",
         {{"990101.txt", header + "C:\\A\\notes.txt\r\nC:\\B\\notes.txt\r\n"}, {"notes.txt", "n"}},
         false},
        {"catalogue left inside BKLZH",
         {{"BKLZH\\990101.txt", header + "C:\\WINDOWS\\WIN.INI\r\n"}, {"BKLZH\\WIN.INI", "w"}},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        BackupMachine::makeSet("C:\\S");
        winapi::FsoDeleteFolder("C:\\S", true);
        BackupMachine::makeFolder("C:\\S");
        BackupMachine::makeFolder("C:\\S\\BKLZH");
        for (const auto& [name, content] : row.files)
            BackupMachine::write("C:\\S\\" + name, content);
        EXPECT_EQ(backup::IsCompleteSet("C:\\S"), row.complete);
        winapi::FsoDeleteFolder("C:\\S", true);
    }
}

TEST_F(SetCompletenessTest, FullDiskKeepsTheGoodSetAndSaysSo)
{
    struct Row {
        const char* what;
        const char* failingCopy;
    } rows[] = {
        {"an early copy", "C:\\CONFIG.SYS"},
        {"the last copy", "C:\\WINDOWS\\SYSTEM.INI"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SetUp();
        BackupMachine::makeSet("C:\\BK\\Bk000100");
        diskFullAt(row.failingCopy);

        const BackupResult result = run(1);
        EXPECT_TRUE(result.setMade);
        EXPECT_FALSE(result.complete);
        EXPECT_EQ(result.notSaved, List{row.failingCopy});
        // The good set stays, the broken one is gone, and nothing claims success.
        EXPECT_TRUE(backup::IsCompleteSet("C:\\BK\\Bk000100"));
        EXPECT_FALSE(BackupMachine::exists(kSet));
        EXPECT_EQ(lstbackuped(kRoot), List{"Bk000100  1/1/1999 4:16 AM"});
        EXPECT_EQ(view.completions, 0);
        ASSERT_EQ(result.problems.size(), 2u);
        EXPECT_TRUE(result.problems[0].contains(QString::fromStdString(row.failingCopy)));
        EXPECT_TRUE(result.problems[1].contains("not complete"));
        EXPECT_EQ(result.problems, view.problems);
        EXPECT_EQ(ReadIni("backup", "last"), "no ent");
        disk.disarm();
    }
}

TEST_F(SetCompletenessTest, RunThatFindsNothingToCopyMakesNoSet)
{
    // On Windows NT without the repair files the list holds only what the user names.
    pc.reset();
    pc = std::make_unique<BackupMachine>("nt4", "en", "1999-01-01 10:00");
    BackupMachine::makeFolder(kRoot);
    BackupMachine::makeSet("C:\\BK\\Bk000100");
    BackupSettings settings = BackupMachine::settingsFor(kRoot);
    settings.winSysIni = settings.configAutoexec = false;
    settings.privateFiles = true;
    settings.privateFileList = List{"C:\\GONE\\a.txt"};
    settings.reserveCount = 1;
    const BackupResult result = RunBackup(settings, view);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(names("C:\\BK\\*.*"), List{"Bk000100"});
    ASSERT_FALSE(result.problems.empty());
    EXPECT_TRUE(result.problems[0].startsWith("No file to back up was found"));
}

// A second run in the same minute that cannot finish leaves the earlier,
// good set of that minute as it was: same lists, every copy there.
TEST_F(SetCompletenessTest, FailedRunInTheSameMinuteLeavesTheEarlierSetAsItWas)
{
    ASSERT_TRUE(run().complete);
    const std::string catalogue = BackupMachine::read("C:\\BK\\Bk000258\\990101.txt");
    const std::string batch = BackupMachine::read("C:\\BK\\Bk000258\\RESTOR.BAT");
    BackupMachine::write("C:\\WINDOWS\\WIN.INI", "[windows]\r\nchanged=1\r\n");
    diskFullAt("C:\\WINDOWS\\SYSTEM.INI");

    const BackupResult second = run();
    EXPECT_FALSE(second.complete);
    EXPECT_EQ(BackupMachine::read("C:\\BK\\Bk000258\\990101.txt"), catalogue);
    EXPECT_EQ(BackupMachine::read("C:\\BK\\Bk000258\\RESTOR.BAT"), batch);
    EXPECT_TRUE(backup::IsCompleteSet(kSet));
    EXPECT_EQ(lstbackuped(kRoot), List{"Bk000258  1/1/1999 10:00 AM"});
}

// Sets that killed or failed runs left: the list marks them, the rotation
// neither counts nor keeps them, and good sets are not lost to them.
TEST_F(SetCompletenessTest, IncompleteSetsAreMarkedAndNeverCounted)
{
    for (const char* good : {"C:\\BK\\Bk000100", "C:\\BK\\Bk000110"})
        BackupMachine::makeSet(good);
    BackupMachine::makeFolder("C:\\BK\\Bk000200"); // killed before anything was written
    BackupMachine::makeFolder("C:\\BK\\Bk000210"); // killed in the middle of the header
    BackupMachine::write("C:\\BK\\Bk000210\\990101.txt", kRule + "\r\n**  made\r\n");
    BackupMachine::makeSet("C:\\BK\\Bk000220"); // half deleted: its catalogue lists a copy it lacks
    winapi::DeleteFileA("C:\\BK\\Bk000220\\WIN.INI");

    EXPECT_EQ(
        lstbackuped(kRoot),
        (List{"Bk000100  1/1/1999 4:16 AM", "Bk000110  1/1/1999 4:32 AM", "Bk000200  1/1/1999 8:32 AM (incomplete)",
              "Bk000210  1/1/1999 8:48 AM (incomplete)", "Bk000220  1/1/1999 9:04 AM (incomplete)"}));
    // The marker may be beyond the list's width: the window greys those entries.
    QListWidget shown;
    FillBackupSetList(shown, kRoot);
    ASSERT_EQ(shown.count(), 5);
    for (int row = 0; row < shown.count(); ++row)
        EXPECT_EQ(shown.item(row)->foreground().color() == QColor(Qt::gray), row >= 2) << row;
    const BackupResult result = run(3);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(names("C:\\BK\\*.*"), (List{"Bk000100", "Bk000110", "Bk000258"}));
}

} // namespace
} // namespace kivora
