// Backups of the names users really have: Shift-JIS names whose second byte
// is 0x5C, paths in their 8.3 form, paths with blanks, and files whose names
// clash in the set. Each is checked the way a user would: the file is in the
// set, and RESTOR.BAT, run on the machine, puts each file back in its place.
#include "BackupMachine.h"
#include "backup/SetContents.h"
#include "backup/SetList.h"
#include "platform/syspara.h"
#include "winsim/programs/CommandInterpreter.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

namespace kivora {
namespace {

using testing::BackupMachine;
using testing::crlfLines;
using testing::RecordingView;
using List = std::vector<std::string>;

std::string sjis(const char* utf8) { return winsim::text::fromUtf8(utf8, 932); }

BackupSettings privateOnly(const std::string& root, const List& files)
{
    BackupSettings settings = BackupMachine::settingsFor(root);
    settings.winSysIni = settings.configAutoexec = false;
    settings.privateFiles = true;
    settings.privateFileList = files;
    return settings;
}

// Overwrites every file with other content, runs the set's RESTOR.BAT as
// DOS would (the set folder current), and gives what each file then holds.
List restoreWithBatch(BackupMachine& pc, const std::string& setPath, const List& files)
{
    for (const auto& file : files)
        BackupMachine::write(file, "damaged");
    const auto run = winsim::runBatchFile(*pc.machine(), setPath + "\\RESTOR.BAT", "");
    EXPECT_TRUE(run.ok);
    List contents;
    for (const auto& file : files)
        contents.push_back(BackupMachine::read(file));
    return contents;
}

TEST(BackupNames, ShiftJisNamesEndingInByte5CAreBackedUpAndRestored)
{
    BackupMachine pc("win98", "ja", "1999-01-01 10:00");
    const std::string plan = "C:\\DATA\\" + sjis("予定表.txt");
    const std::string software = "C:\\WINDOWS\\" + sjis("ソフト.ini");
    const std::string folderFile = "C:\\" + sjis("能力表") + "\\" + sjis("十.txt");
    BackupMachine::makeFolder("C:\\DATA");
    BackupMachine::makeFolder("C:\\" + sjis("能力表"));
    BackupMachine::write(plan, "plan");
    BackupMachine::write(software, "[soft]");
    BackupMachine::write(folderFile, "ten");
    BackupMachine::makeFolder("C:\\BK");

    BackupSettings settings = privateOnly("C:\\BK", {plan, folderFile});
    settings.allIni = true; // "all INI files" takes ソフト.ini
    RecordingView view;
    const BackupResult result = RunBackup(settings, view);
    ASSERT_TRUE(result.complete) << (view.problems.empty() ? "" : view.problems[0].toStdString());

    const auto set = backup::ReadSet("C:\\BK\\Bk000258");
    List listed;
    for (const auto& entry : set.entries)
        listed.push_back(entry.fullPath);
    for (const auto& file : {plan, software, folderFile}) {
        SCOPED_TRACE(winsim::text::toUtf8(file, 932));
        EXPECT_NE(std::find(listed.begin(), listed.end(), file), listed.end());
    }
    EXPECT_EQ(restoreWithBatch(pc, "C:\\BK\\Bk000258", {plan, software, folderFile}), (List{"plan", "[soft]", "ten"}));
}

TEST(BackupNames, RootEndingInByte5CHoldsItsSetsAndRotates)
{
    BackupMachine pc("win98", "ja", "1999-01-01 10:00");
    const std::string root = "C:\\" + sjis("バックアップ表");
    BackupMachine::makeFolder(root);
    BackupMachine::makeSet(root + "\\Bk000100");
    BackupSettings settings = BackupMachine::settingsFor(root);
    settings.reserveCount = 1;
    RecordingView view;

    const BackupResult result = RunBackup(settings, view);
    EXPECT_EQ(result.setPath, root + "\\Bk000258");
    EXPECT_TRUE(result.complete);
    EXPECT_FALSE(BackupMachine::exists(root + "Bk000258")) << "the set went beside the root";
    EXPECT_FALSE(BackupMachine::exists(root + "\\Bk000100")) << "rotation did not run";
    EXPECT_EQ(lstbackuped(root), List{"Bk000258  1999/01/01 10:00"});
    EXPECT_EQ(backup::SelectedSetPath(root, "Bk000258  1999/01/01 10:00"), root + "\\Bk000258");
}

TEST(BackupNames, PrivateFilesInTheirShortFormAndWithBlanks)
{
    BackupMachine pc("win98", "en", "1999-01-01 10:00");
    BackupMachine::makeFolder("C:\\My Documents");
    BackupMachine::write("C:\\My Documents\\Quarterly report.doc", "quarter");
    BackupMachine::write("C:\\My Documents\\my file.txt", "mine");
    BackupMachine::makeFolder("C:\\BK");
    // The private-file window stores the short form of what the user picked.
    const std::string shortForm = GetShortPath("C:\\My Documents\\Quarterly report.doc");
    ASSERT_EQ(shortForm, "C:\\MYDOCU~1\\QUARTE~1.DOC");
    RecordingView view;
    const BackupResult result = RunBackup(privateOnly("C:\\BK", {shortForm, "C:\\My Documents\\my file.txt"}), view);
    ASSERT_TRUE(result.complete);
    EXPECT_EQ(result.notSaved, List{});

    // RESTOR.BAT reaches every file by its 8.3 path, which holds no blank
    // and works where only DOS runs.
    auto batch = crlfLines(BackupMachine::read("C:\\BK\\Bk000258\\RESTOR.BAT"));
    ASSERT_EQ(batch.size(), 8u); // the registry files come first
    batch.erase(batch.begin(), batch.begin() + 4);
    EXPECT_EQ(batch,
              (List{"ATTRIB -r -s -h C:\\MYDOCU~1\\QUARTE~1.DOC", "COPY QUARTE~1.DOC C:\\MYDOCU~1\\QUARTE~1.DOC",
                    "ATTRIB -r -s -h C:\\MYDOCU~1\\MYFILE~1.TXT", "COPY MYFILE~1.TXT C:\\MYDOCU~1\\MYFILE~1.TXT"}));
    EXPECT_EQ(restoreWithBatch(pc, "C:\\BK\\Bk000258",
                               {"C:\\My Documents\\Quarterly report.doc", "C:\\My Documents\\my file.txt"}),
              (List{"quarter", "mine"}));
}

// Files whose names clash in the set each keep a copy of their own, and
// the catalogue alone tells which copy is whose.
TEST(BackupNames, FilesOfTheSameNameEachGoBackToTheirOwnPlace)
{
    struct Row {
        const char* what;
        List files;
        List copies; // the copy name of each file, in order
    } rows[] = {
        {"two folders, one name", {"C:\\A\\notes.txt", "C:\\B\\NOTES.TXT"}, {"notes.txt", "NOTES (2).TXT"}},
        {"named like the set's own files",
         {"C:\\A\\RESTOR.BAT", "C:\\A\\990101.txt", "C:\\A\\Kivorasfx.exe"},
         {"RESTOR (2).BAT", "990101 (2).txt", "Kivorasfx (2).exe"}},
        {"a name the numbering would give",
         {"C:\\A\\notes (2).txt", "C:\\A\\notes.txt", "C:\\B\\notes.txt"},
         {"notes (2).txt", "notes.txt", "notes (3).txt"}},
        {"one path listed twice", {"C:\\A\\notes.txt", "C:\\A\\notes.txt"}, {"notes.txt"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        BackupMachine pc("win98", "en", "1999-01-01 10:00");
        BackupMachine::makeFolder("C:\\A");
        BackupMachine::makeFolder("C:\\B");
        BackupMachine::makeFolder("C:\\BK");
        List distinct;
        for (const auto& file : row.files) {
            if (std::find(distinct.begin(), distinct.end(), file) == distinct.end())
                distinct.push_back(file);
            BackupMachine::write(file, "content of " + file);
        }
        RecordingView view;
        ASSERT_TRUE(RunBackup(privateOnly("C:\\BK", row.files), view).complete);

        const auto set = backup::ReadSet("C:\\BK\\Bk000258");
        EXPECT_TRUE(set.complete);
        List copies;
        for (const auto& entry : set.entries) {
            if (entry.fullPath.starts_with("C:\\WINDOWS\\"))
                continue; // the registry files, always in the set
            copies.push_back(entry.copyName);
            EXPECT_EQ(BackupMachine::read("C:\\BK\\Bk000258\\" + entry.copyName), "content of " + entry.fullPath);
        }
        EXPECT_EQ(copies, row.copies);
        EXPECT_TRUE(BackupMachine::read("C:\\BK\\Bk000258\\990101.txt").starts_with(std::string(64, '*')));

        List expected;
        for (const auto& file : distinct)
            expected.push_back("content of " + file);
        EXPECT_EQ(restoreWithBatch(pc, "C:\\BK\\Bk000258", distinct), expected);
    }
}

} // namespace
} // namespace kivora
