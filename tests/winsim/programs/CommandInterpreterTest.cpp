// Batch files on the machine: the commands that generated batch files use,
// with DOS's refusals, run from the batch file's own folder.
#include "winsim/TestMachine.h"
#include "winsim/programs/CommandInterpreter.h"
#include "winsim/programs/Tasks.h"

#include <gtest/gtest.h>

namespace winsim {
namespace {

using testing::TestMachine;

class CommandInterpreterTest : public ::testing::Test {
protected:
    TestMachine machine{"win98", "en"};
    FileSystem& files() { return machine->files(); }
    BatchRun runLines(const std::string& lines)
    {
        files().createDirectory("C:\\SET");
        files().writeFile("C:\\SET\\TEST.BAT", lines);
        return runBatchFile(*machine, "C:\\SET\\TEST.BAT", "");
    }
};

TEST_F(CommandInterpreterTest, RestoreBatchPutsReadOnlyHiddenFilesBack)
{
    files().createDirectory("C:\\SET");
    files().writeFile("C:\\SET\\USER.DAT", "saved hive");
    auto run = runLines("ATTRIB -r -s -h C:\\WINDOWS\\USER.DAT\r\nCOPY USER.DAT C:\\WINDOWS\\USER.DAT\r\n");
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(files().readFile("C:\\WINDOWS\\USER.DAT"), "saved hive");
    // Without the ATTRIB line the read-only hive refuses the copy.
    files().setAttributes("C:\\WINDOWS\\USER.DAT", kReadOnly | kHidden | kSystem);
    files().writeFile("C:\\SET\\USER.DAT", "newer");
    EXPECT_FALSE(runLines("COPY USER.DAT C:\\WINDOWS\\USER.DAT\r\n").ok);
    EXPECT_EQ(files().readFile("C:\\WINDOWS\\USER.DAT"), "saved hive");
}

TEST_F(CommandInterpreterTest, CommandsBehaveAsInDos)
{
    struct Row {
        const char* lines;
        bool ok;
        const char* check;   // a path that must exist afterwards (or "")
        const char* absent;  // a path that must not exist afterwards (or "")
    } rows[] = {
        {"@ECHO OFF\r\nREM nothing\r\n", true, "", ""},
        {"COPY C:\\CONFIG.SYS COPY1.SYS\r\n", true, "C:\\SET\\COPY1.SYS", ""},
        {"COPY C:\\CONFIG.SYS C:\\SET\r\n", true, "C:\\SET\\CONFIG.SYS", ""},
        {"COPY C:\\MSDOS.SYS X.SYS\r\n", false, "", "C:\\SET\\X.SYS"}, // hidden system files are not seen
        {"COPY NOTHERE.TXT C:\\\r\n", false, "", ""},
        {"COPY C:\\CONFIG.SYS D.SYS\r\nDEL D.SYS\r\n", true, "", "C:\\SET\\D.SYS"},
        {"IF EXIST C:\\CONFIG.SYS COPY C:\\CONFIG.SYS E.SYS\r\n", true, "C:\\SET\\E.SYS", ""},
        {"IF NOT EXIST C:\\CONFIG.SYS COPY C:\\CONFIG.SYS F.SYS\r\n", true, "", "C:\\SET\\F.SYS"},
        {"CD C:\\WINDOWS\r\nCOPY WIN.INI C:\\SET\\G.INI\r\n", true, "C:\\SET\\G.INI", ""},
        {"NOSUCHPROGRAM /x\r\n", false, "", ""},
    };
    for (const auto& r : rows) {
        auto run = runLines(r.lines);
        EXPECT_EQ(run.ok, r.ok) << r.lines;
        if (*r.check) {
            EXPECT_TRUE(files().exists(r.check)) << r.lines;
        }
        if (*r.absent) {
            EXPECT_FALSE(files().exists(r.absent)) << r.lines;
        }
    }
}

TEST_F(CommandInterpreterTest, BatchFilesStartAsProgramsAndStartOthers)
{
    files().createDirectory("C:\\SET");
    files().writeFile("C:\\SET\\INNER.BAT", "COPY C:\\CONFIG.SYS INNER.SYS\r\n");
    files().writeFile("C:\\SET\\OUTER.BAT", "CALL INNER.BAT\r\nregedit\r\n");
    auto task = startTask(*machine, "C:\\SET\\OUTER.BAT", "", 1);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->kind, "batch");
    EXPECT_TRUE(files().exists("C:\\SET\\INNER.SYS"));
    auto tasks = runningTasks(*machine);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].kind, "regedit");
}

} // namespace
} // namespace winsim
