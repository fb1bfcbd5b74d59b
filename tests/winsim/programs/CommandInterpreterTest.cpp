// Batch files on the machine: the commands that generated batch files use,
// with DOS's refusals, run from the batch file's own folder.
#include "winsim/TestMachine.h"
#include "winsim/programs/CommandInterpreter.h"
#include "winsim/programs/DosCommands.h"
#include "winsim/programs/Tasks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace winsim {
namespace {

using testing::TestMachine;

// Each test gets a fresh win98 machine with English as its language.
class CommandInterpreterTest : public ::testing::Test {
protected:
    TestMachine machine{"win98", "en"};
    FileSystem& files() { return machine->files(); }
    // Every call overwrites the same C:\SET\TEST.BAT and runs it with no arguments. Relative names
    // in the lines therefore resolve against C:\SET: a row's COPY1.SYS ends up as
    // C:\SET\COPY1.SYS.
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
    // The saved copy sits beside the batch file, so the bare name USER.DAT in the COPY line finds
    // it.
    files().writeFile("C:\\SET\\USER.DAT", "saved hive");
    auto run = runLines("ATTRIB -r -s -h C:\\WINDOWS\\USER.DAT\r\nCOPY USER.DAT C:\\WINDOWS\\USER.DAT\r\n");
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(files().readFile("C:\\WINDOWS\\USER.DAT"), "saved hive");
    // Without the ATTRIB line the read-only hive refuses the copy.
    files().setAttributes("C:\\WINDOWS\\USER.DAT", kReadOnly | kHidden | kSystem);
    files().writeFile("C:\\SET\\USER.DAT", "newer");
    EXPECT_FALSE(runLines("COPY USER.DAT C:\\WINDOWS\\USER.DAT\r\n").ok);
    // The refused copy leaves the earlier contents untouched, not "newer".
    EXPECT_EQ(files().readFile("C:\\WINDOWS\\USER.DAT"), "saved hive");
}

TEST_F(CommandInterpreterTest, CommandsBehaveAsInDos)
{
    struct Row {
        const char* lines;
        bool ok;
        // "" means there is nothing to check. *r.check tests whether the string is empty by its
        // first byte.
        const char* check;  // a path that must exist afterwards (or "")
        const char* absent; // a path that must not exist afterwards (or "")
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

// The commands of the DOS start-up files and of the batch files the program
// writes: each row a batch file, whether it ran clean, what it printed, and
// what the drive holds afterwards.
TEST_F(CommandInterpreterTest, BuiltInCommands)
{
    // All rows share one drive and run in order. For example, both the RD row and the DELTREE row
    // need C:\OLD to still exist, and the final check reads the V1.SYS that the V1 row wrote.
    files().createDirectory("C:\\SET");
    files().createDirectory("C:\\OLD");
    files().createDirectory("C:\\OLD\\SUB");
    files().writeFile("C:\\OLD\\SUB\\A.TXT", "a");
    files().writeFile("C:\\SET\\NEXT.BAT", "ECHO next %1\r\n");
    files().writeFile("C:\\SET\\SUBR.BAT", "ECHO in subr\r\n");
    struct Row {
        const char* lines;
        bool ok;
        // This must equal a whole output line, because std::find compares complete strings. In the
        // SET row, %% prints a single %, which gives "C:\CONFIG.SYS%".
        const char* printed; // a line the run printed (or "")
        const char* exists;  // a path that exists afterwards (or "")
        const char* absent;  // a path that does not (or "")
    } rows[] = {
        {"MD NEWDIR\r\nMKDIR NEWDIR\\INNER\r\n", true, "", "C:\\SET\\NEWDIR\\INNER", ""},
        {"MD C:\\OLD\r\n", false, "Unable to create directory", "", ""},
        {"MD E1\r\nRD E1\r\n", true, "", "", "C:\\SET\\E1"},
        {"RD C:\\OLD\r\n", false, "Invalid path, not directory, or directory not empty", "C:\\OLD", ""},
        {"RD /S /Q C:\\OLD\r\n", false, "Invalid switch - /S", "C:\\OLD", ""}, // not the DOS of Windows 98
        {"DELTREE C:\\OLD\r\n", false, "", "C:\\OLD", ""},                     // asks; nobody answers
        {"MD C:\\OLD2\r\nCOPY C:\\CONFIG.SYS C:\\OLD2\r\nDELTREE /Y C:\\OLD2\r\n", true, "", "", "C:\\OLD2"},
        {"COPY C:\\CONFIG.SYS R1.SYS\r\nREN R1.SYS R2.SYS\r\n", true, "", "C:\\SET\\R2.SYS", "C:\\SET\\R1.SYS"},
        {"RENAME NOTHERE.SYS R3.SYS\r\n", false, "Duplicate file name or file not found", "", ""},
        {"SET NAME=C:\\CONFIG.SYS\r\nCOPY %NAME% S1.SYS\r\nECHO %NAME%%%\r\n", true, "C:\\CONFIG.SYS%",
         "C:\\SET\\S1.SYS", ""},
        {"SET NAME=x\r\nSET NAME=\r\nECHO [%NAME%]\r\n", true, "[]", "", ""},
        {"PATH C:\\OLD\\SUB;C:\\WINDOWS\r\nPATH\r\n", true, "PATH=C:\\OLD\\SUB;C:\\WINDOWS", "", ""},
        {"GOTO skip\r\nMD G1\r\n:skip\r\nMD G2\r\n", true, "", "C:\\SET\\G2", "C:\\SET\\G1"},
        {"GOTO nowhere\r\nMD G3\r\n", false, "Label not found", "", "C:\\SET\\G3"},
        {"ECHO.\r\nECHO OFF\r\nECHO shown\r\n", true, "shown", "", ""},
        {"ECHO.OFF\r\n", true, "OFF", "", ""}, // after the dot, text as it stands
        {"REN A.SYS B.SYS C.SYS\r\n", false, "Too many parameters", "", ""},
        {"ATTRIB +X C:\\CONFIG.SYS\r\n", false, "Invalid switch - +X", "", ""},
        {"ECHO /?\r\nMD H1\r\n", true, "Displays messages, or turns command-echoing on or off.", "C:\\SET\\H1", ""},
        {"CALL\r\n", true, "", "", ""},
        {"PAUSE\r\nMD P1\r\n", true, "Press any key to continue . . .", "C:\\SET\\P1", ""},
        {"NEXT.BAT one\r\nMD N1\r\n", true, "next one", "", "C:\\SET\\N1"}, // no CALL: no return
        {"CALL SUBR\r\nMD N2\r\n", true, "in subr", "C:\\SET\\N2", ""},
        {"C:\r\nCD \\OLD\r\nMD D1\r\n", true, "", "C:\\OLD\\D1", ""},
        {"Q:\r\n", false, "Invalid drive specification", "", ""},
        {"COPY C:\\CONFIG.SYS V1.SYS /V\r\nCOPY C:\\AUTOEXEC.BAT V1.SYS /Y /V\r\n", true, "", "C:\\SET\\V1.SYS", ""},
        {"WIN\r\n", false, "You are already running Windows.", "", ""},
    };
    // Rows worth tracing: NEXT.BAT without CALL never returns, so N1 is not made. C: followed by
    // CD \OLD moves the folder, so D1 lands in C:\OLD.
    for (const auto& r : rows) {
        auto run = runLines(r.lines);
        EXPECT_EQ(run.ok, r.ok) << r.lines;
        if (*r.printed) {
            EXPECT_NE(std::find(run.output.begin(), run.output.end(), r.printed), run.output.end()) << r.lines;
        }
        if (*r.exists) {
            EXPECT_TRUE(files().exists(r.exists)) << r.lines;
        }
        if (*r.absent) {
            EXPECT_FALSE(files().exists(r.absent)) << r.lines;
        }
        // The failures list is empty exactly when the run is ok, so every failing row must have
        // recorded at least one failure.
        EXPECT_EQ(run.failures.empty(), r.ok) << r.lines;
    }
    // The second COPY in the V1 row overwrote the file with AUTOEXEC.BAT's contents.
    EXPECT_EQ(files().readFile("C:\\SET\\V1.SYS"), files().readFile("C:\\AUTOEXEC.BAT"));
}

// Every built-in answers "/?" with its help, and does nothing else.
TEST_F(CommandInterpreterTest, EveryBuiltInHasHelp)
{
    for (const auto& command : dos::commandTable()) {
        // Entries flagged kDriveName are skipped and never run with /?.
        if (command.flags & dos::kDriveName)
            continue;
        const std::string name = command.name;
        auto run = runLines(name + " /?\r\n");
        EXPECT_TRUE(run.ok) << name;
        ASSERT_FALSE(run.output.empty()) << name;
        const std::string help = command.help;
        // The first printed line must equal the help text up to its first '\n'.
        EXPECT_EQ(run.output.front(), help.substr(0, help.find('\n'))) << name;
        // Some line must start with two spaces followed by the command's name.
        EXPECT_NE(std::find_if(run.output.begin(), run.output.end(),
                               [&](const std::string& line) { return line.find("  " + name) == 0; }),
                  run.output.end())
            << name << ": the help shows how the command is written";
    }
    // "MD /?" only prints help: it must not create a folder named "?".
    EXPECT_FALSE(files().exists("C:\\SET\\?")); // "MD /?" made nothing
}

// Windows NT's command interpreter has no DELTREE and no WIN.
TEST(CommandInterpreterNtTest, NineXOnlyCommandsAreUnknown)
{
    testing::TestMachine nt{"nt4", "en"};
    nt->files().createDirectory("C:\\SET");
    nt->files().createDirectory("C:\\OLD");
    for (const char* line : {"DELTREE /Y C:\\OLD\r\n", "WIN\r\n"}) {
        nt->files().writeFile("C:\\SET\\T.BAT", line);
        auto run = runBatchFile(*nt, "C:\\SET\\T.BAT", "");
        EXPECT_FALSE(run.ok) << line;
        // The output must be exactly that one line and nothing else.
        EXPECT_EQ(run.output, std::vector<std::string>{"Bad command or file name"}) << line;
    }
    // Because DELTREE is unknown here, C:\OLD survives.
    EXPECT_TRUE(nt->files().isDirectory("C:\\OLD"));
}

// Real-mode DOS knows only 8.3 names: a long path fails there and works in
// an MS-DOS box under Windows.
TEST_F(CommandInterpreterTest, LongNamesOnlyUnderWindows)
{
    files().createDirectory("C:\\SET");
    files().createDirectory("C:\\Program Files");
    files().writeFile("C:\\Program Files\\long name.txt", "x");
    files().writeFile("C:\\SET\\LONG.BAT", "COPY \"C:\\Program Files\\long name.txt\" C:\\SET\\OUT.TXT\r\n");
    // SHORT.BAT names the same file by its 8.3 aliases, PROGRA~1 and LONGNA~1.TXT. A real-mode run
    // can succeed only if those aliases resolve to the long names.
    files().writeFile("C:\\SET\\SHORT.BAT", "COPY C:\\PROGRA~1\\LONGNA~1.TXT C:\\SET\\OUT2.TXT\r\n");

    // runBatchFile is the run under Windows, where the quoted long path works.
    EXPECT_TRUE(runBatchFile(*machine, "C:\\SET\\LONG.BAT", "").ok);
    EXPECT_TRUE(files().exists("C:\\SET\\OUT.TXT"));

    for (const char* batch : {"C:\\SET\\LONG.BAT", "C:\\SET\\SHORT.BAT"}) {
        // Each batch gets its own real-mode session, started in C:\.
        DosSession session(*machine);
        session.realMode = true;
        session.folder = "C:\\";
        BatchRun run;
        runBatchIn(session, batch, "", run);
        // Only SHORT.BAT may succeed in real mode.
        EXPECT_EQ(run.ok, std::string(batch) == "C:\\SET\\SHORT.BAT") << batch;
    }
    EXPECT_TRUE(files().exists("C:\\SET\\OUT2.TXT"));
}

// SET changes the session's environment; WIN ends the batch in real mode.
TEST_F(CommandInterpreterTest, RealModeEnvironmentAndWin)
{
    files().createDirectory("C:\\SET");
    // The session folder is C:\, so MD AFTER would create C:\AFTER. The check below shows that WIN
    // ended the batch before that line.
    files().writeFile("C:\\SET\\BOOT.BAT", "SET TMP=C:\\TMP\r\nWIN\r\nMD AFTER\r\n");
    DosSession session(*machine);
    session.realMode = true;
    session.folder = "C:\\";
    BatchRun run;
    runBatchIn(session, "C:\\SET\\BOOT.BAT", "", run);
    EXPECT_TRUE(run.ok);
    EXPECT_TRUE(run.windowsStarted);
    EXPECT_FALSE(files().exists("C:\\AFTER"));
    // The variable was set as TMP and is read back as "tmp", so the environment matches names
    // regardless of case.
    EXPECT_EQ(session.environment.get("tmp"), "C:\\TMP");
}

TEST_F(CommandInterpreterTest, BatchFilesStartAsProgramsAndStartOthers)
{
    files().createDirectory("C:\\SET");
    files().writeFile("C:\\SET\\INNER.BAT", "COPY C:\\CONFIG.SYS INNER.SYS\r\n");
    files().writeFile("C:\\SET\\OUTER.BAT", "CALL INNER.BAT\r\nregedit\r\n");
    auto task = startTask(*machine, "C:\\SET\\OUTER.BAT", "", 1);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->kind, "batch");
    // INNER.SYS exists as soon as startTask returns, so the batch, including its CALL, has already
    // run by then.
    EXPECT_TRUE(files().exists("C:\\SET\\INNER.SYS"));
    auto tasks = runningTasks(*machine);
    // Only the regedit started by the batch is still running; the batch's own task is gone.
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].kind, "regedit");
}

} // namespace
} // namespace winsim
