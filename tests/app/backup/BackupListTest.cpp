// The backup list: which files a run copies, from the file-group choices.
#include "BackupMachine.h"
#include "backup/BackupList.h"

#include <gtest/gtest.h>

namespace kivora {
namespace {

using testing::BackupMachine;
using List = std::vector<std::string>;

TEST(SetBklist, FileGroupsInTheirOrder)
{
    BackupMachine pc("win98", "ja", "1999-01-01 10:00");
    struct Row {
        const char* what;
        bool winSys, allIni, configAutoexec;
        List expected;
    } rows[] = {
        {"registry only", false, false, false, {"C:\\WINDOWS\\USER.DAT", "C:\\WINDOWS\\SYSTEM.DAT"}},
        {"design choices",
         true,
         false,
         true,
         {"C:\\WINDOWS\\USER.DAT", "C:\\WINDOWS\\SYSTEM.DAT", "C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT",
          "C:\\WINDOWS\\WIN.INI", "C:\\WINDOWS\\SYSTEM.INI"}},
        // All INI files replace the pair: WIN.INI and SYSTEM.INI come once, from File1.
        {"all ini with the pair",
         true,
         true,
         false,
         {"C:\\WINDOWS\\USER.DAT", "C:\\WINDOWS\\SYSTEM.DAT", "C:\\WINDOWS\\A.INI", "C:\\WINDOWS\\SYSTEM.INI",
          "C:\\WINDOWS\\WIN.INI"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        BackupSettings settings;
        settings.winSysIni = row.winSys;
        settings.allIni = row.allIni;
        settings.configAutoexec = row.configAutoexec;
        settings.windowsIniFiles = List{"A.INI", "SYSTEM.INI", "WIN.INI"};
        EXPECT_EQ(SetBklist(settings), row.expected);
    }
}

TEST(SetBklist, IniFilesOfTheWindowsDirectoryIncludeHiddenAndSystemOnes)
{
    BackupMachine pc("win98", "ja", "1999-01-01 10:00");
    BackupMachine::makeFolder("C:\\WINDOWS\\FOLDER.INI");
    const auto names = backup::IniFilesOf("C:\\WINDOWS");
    auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_TRUE(has("ODBC.INI"));     // hidden
    EXPECT_TRUE(has("TELEPHON.INI")); // system
    EXPECT_TRUE(has("WIN.INI"));
    EXPECT_FALSE(has("FOLDER.INI"));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    BackupSettings settings;
    settings.allIni = true;
    settings.configAutoexec = false;
    EXPECT_EQ(SetBklist(settings).size(), 2 + names.size()); // File1 searched at the run when not handed over
}

TEST(SetBklist, PrivateFilesFromTheSettingsFile)
{
    BackupMachine pc("win98", "ja", "1999-01-01 10:00");
    BackupMachine::write("C:\\My Documents\\my notes.txt", "notes");
    BackupMachine::write("C:\\hidden.txt", "h");
    winapi::FsoSetAttributes("C:\\hidden.txt", winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM);
    WriteIni("prvfiles", "0", "C:\\My Documents\\my notes.txt");
    WriteIni("prvfiles", "1", "C:\\gone.txt");
    WriteIni("prvfiles", "2", "C:\\hidden.txt");
    WriteIni("prvfiles", "3", "C:\\WINDOWS\\WIN.INI");

    const List all{"C:\\My Documents\\my notes.txt", "C:\\hidden.txt", "C:\\WINDOWS\\WIN.INI"};
    struct Row {
        const char* count; // nullptr: no such key
        List expected;
    } rows[] = {
        {nullptr, {}},
        {"0", {}},
        {"-2", {}},
        {"abc", {}},
        {"2", {all[0]}}, // the missing file is left out without a message
        {" 4", all},     // leading blanks are skipped
        {"4 files", all},
        {"\t4", all},              // as every setting reads: tabs skipped,
        {"2.7", {all[0], all[1]}}, // a fraction rounded,
        {"2.5", {all[0]}},         // halves to the even neighbour
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count ? row.count : "(no key)");
        if (row.count)
            WriteIni("prvfiles", "count", row.count);
        BackupSettings settings;
        settings.winSysIni = true;
        settings.configAutoexec = false;
        settings.privateFiles = true;
        List expected{"C:\\WINDOWS\\USER.DAT", "C:\\WINDOWS\\SYSTEM.DAT", "C:\\WINDOWS\\WIN.INI",
                      "C:\\WINDOWS\\SYSTEM.INI"};
        expected.insert(expected.end(), row.expected.begin(), row.expected.end()); // WIN.INI may come twice
        EXPECT_EQ(SetBklist(settings), expected);
    }

    BackupSettings unchecked;
    unchecked.privateFileList = List{"C:\\hidden.txt"};
    EXPECT_EQ(SetBklist(unchecked).size(), 6u); // the box decides, not the list
}

// A count far beyond the keys that exist (a damaged file) reads what is
// there, stops, and the run says so instead of running for ever.
TEST(SetBklist, OverstatedPrivateFileCountStopsAndIsTold)
{
    BackupMachine pc("win98", "en", "1999-01-01 10:00");
    BackupMachine::write("C:\\a.txt", "a");
    BackupMachine::write("C:\\b.txt", "b");
    WriteIni("prvfiles", "count", "99999999999");
    WriteIni("prvfiles", "0", "C:\\a.txt");
    WriteIni("prvfiles", "5", "C:\\b.txt"); // a gap shorter than the run that ends the list
    const auto list = backup::ReadPrivateFileList();
    EXPECT_EQ(list.paths, (List{"C:\\a.txt", "C:\\b.txt"}));
    EXPECT_TRUE(list.cut);

    BackupMachine::makeFolder("C:\\BK");
    BackupSettings settings = BackupMachine::settingsFor("C:\\BK");
    settings.privateFiles = true;
    testing::RecordingView view;
    const BackupResult result = RunBackup(settings, view);
    EXPECT_TRUE(result.complete);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_TRUE(result.problems[0].contains("99999999999")) << result.problems[0].toStdString();

    WriteIni("prvfiles", "count", "2");
    EXPECT_FALSE(backup::ReadPrivateFileList().cut) << "a count that the keys bear out";
}

TEST(SetBklist, WindowsNtTakesTheRepairFilesOnlyWhenAsked)
{
    BackupMachine pc("nt4", "en", "1999-01-01 10:00");
    BackupMachine::makeFolder("C:\\WINNT\\repair\\sub");
    BackupSettings settings;
    settings.winSysIni = false;
    settings.configAutoexec = true;
    EXPECT_EQ(SetBklist(settings), (List{"C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT"}));

    settings.repairFiles = true;
    const List list = SetBklist(settings);
    ASSERT_GT(list.size(), 2u);
    EXPECT_EQ(list.front(), "C:\\WINNT\\repair\\autoexec.nt");
    EXPECT_EQ(std::count(list.begin(), list.end(), "C:\\WINNT\\repair\\sub"), 0);
    EXPECT_EQ(list.back(), "C:\\AUTOEXEC.BAT");
}

} // namespace
} // namespace kivora
