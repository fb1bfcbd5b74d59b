// The machine's restart through the winsim tool, as a script runs it: the
// MS-DOS phase with MSDOS.SYS, CONFIG.SYS and AUTOEXEC.BAT in real-mode DOS,
// the Windows phase with its Run and RunOnce entries, the registry checker,
// and host programs linked to Windows paths.
#include "winsim/TestMachine.h"
#include "winsim/ToolRun.h"
#include "winsim/api/System.h"
#include "winsim/io/HostFile.h"
#include "winsim/programs/Tasks.h"
#include "winsim/registry/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace winsim {
namespace {

using testing::runTool;
using testing::TestMachine;
using testing::ToolOutcome;

// The four autostart keys, machine-wide and per-user. The boot test expects them to run in this
// order: HKLM RunOnce, HKLM Run, HKCU Run, HKCU RunOnce.
constexpr const char* kRun = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunOnce = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr const char* kUserRun = "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kUserRunOnce = "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// Each test gets a fresh win98 machine in English. The helpers reach its file system and registry
// directly, or go through the winsim tool as a script would.
class MachineBootTest : public ::testing::Test {
protected:
    TestMachine machine{"win98", "en"};
    FileSystem& files() { return machine->files(); }
    // An ASSERT in a helper returns only from the helper. A failed write marks the test failed,
    // but the caller goes on.
    void write(const std::string& path, const std::string& text) { ASSERT_EQ(files().writeFile(path, text), 0u); }
    // The key is created first so that setValue has somewhere to go. Type 1 is the Windows string
    // type.
    void setValue(const char* key, const char* name, const std::string& command)
    {
        machine->registry().createKey(key);
        ASSERT_EQ(machine->registry().setValue(key, name, 1, command), 0);
    }
    // Any nonzero result from queryValue counts as absent, including a missing key.
    bool hasValue(const char* key, const char* name)
    {
        RegValue value;
        return machine->registry().queryValue(key, name, &value) == 0;
    }
    ToolOutcome boot() { return runTool(machine, {"boot"}); }
    // Only standard output is returned. Tests search it for fixed status lines.
    std::string status() { return runTool(machine, {"status"}).out; }
    // The failure is recorded here because the order checks need it. A missing part returns npos,
    // which is larger than any position, so EXPECT_LT(at(a), at(b)) would pass if only b were
    // missing.
    static std::size_t at(const std::string& text, const std::string& part)
    {
        const auto pos = text.find(part);
        EXPECT_NE(pos, std::string::npos) << "missing: " << part << "\n" << text;
        return pos;
    }
};

TEST_F(MachineBootTest, PhasesRunInWindowsOrder)
{
    write("C:\\AUTOEXEC.BAT", "@ECHO OFF\r\nSET TMP=C:\\TMPDIR\r\nMD C:\\TMPDIR\r\nECHO dos phase\r\n");
    write("C:\\MARK.BAT", "MD C:\\%1\r\n");
    setValue(kRunOnce, "First", "C:\\MARK.BAT ONCE1");
    // The quoted program path checks that quoted command lines in RunOnce are split correctly.
    setValue(kRunOnce, "Second", "\"C:\\MARK.BAT\" ONCE2");
    setValue(kRun, "Always", "C:\\MARK.BAT RUN1");
    setValue(kUserRun, "Mine", "C:\\MARK.BAT RUN2");
    setValue(kUserRunOnce, "MineOnce", "C:\\MARK.BAT ONCE3");
    // This records a restart request in the form ExitWindowsEx logs. The boot must report carrying
    // it out, and status afterwards must list none.
    machine->record("restart.log", "ExitWindowsEx restart flags=2");
    ASSERT_TRUE(startTask(*machine, "C:\\WINDOWS\\SYSTEM\\SYSEDIT.EXE", "", 1));

    const auto outcome = boot();
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::string& out = outcome.out;
    EXPECT_LT(at(out, "1 task(s) ended"), at(out, "restart requests carried out: 1"));
    EXPECT_LT(at(out, "MS-DOS phase"), at(out, "dos phase"));
    EXPECT_LT(at(out, "dos phase"), at(out, "Windows phase"));
    // Within HKLM RunOnce, First runs before Second. Then come HKLM Run, HKCU Run and HKCU RunOnce
    // last.
    EXPECT_LT(at(out, "HKLM RunOnce First"), at(out, "HKLM RunOnce Second"));
    EXPECT_LT(at(out, "HKLM RunOnce Second"), at(out, "HKLM Run Always"));
    EXPECT_LT(at(out, "HKLM Run Always"), at(out, "HKCU Run Mine"));
    EXPECT_LT(at(out, "HKCU Run Mine"), at(out, "HKCU RunOnce MineOnce"));
    for (const char* made : {"C:\\ONCE1", "C:\\ONCE2", "C:\\ONCE3", "C:\\RUN1", "C:\\RUN2"})
        EXPECT_TRUE(files().exists(made)) << made;
    // Run-once values are gone, the Run entries stay for every start.
    EXPECT_FALSE(hasValue(kRunOnce, "First"));
    EXPECT_FALSE(hasValue(kUserRunOnce, "MineOnce"));
    EXPECT_TRUE(hasValue(kRun, "Always"));
    EXPECT_TRUE(runningTasks(*machine).empty());
    // Programs started after the restart see the environment AUTOEXEC.BAT set.
    char temp[260] = {};
    // This runs in the test process after the boot. It still sees TMP from AUTOEXEC.BAT, returned
    // with a trailing backslash.
    winapi::GetTempPathA(sizeof temp, temp);
    EXPECT_STREQ(temp, "C:\\TMPDIR\\");
    const std::string shown = status();
    EXPECT_NE(shown.find("restart requests: none"), std::string::npos) << shown;
    EXPECT_NE(shown.find("last boot: stopped Windows is running"), std::string::npos) << shown;
}

// BootGUI=0 stops at DOS unless AUTOEXEC.BAT says WIN; after WIN the rest of
// the batch never runs.
TEST_F(MachineBootTest, BootGuiAndWin)
{
    // bootGui is the digit written into MSDOS.SYS. windows says whether the Windows phase, seen
    // through the Run probe, should run.
    struct Row {
        const char* bootGui;
        const char* autoexec;
        bool windows;
    } rows[] = {
        {"0", "MD C:\\A\r\n", false},
        {"0", "MD C:\\A\r\nWIN\r\nMD C:\\B\r\n", true},
        {"1", "MD C:\\A\r\n", true},
    };
    for (const auto& r : rows) {
        // All rows share one machine, so the marker folders left by the previous row are removed
        // first.
        files().deleteMatching("C:\\A");
        files().deleteMatching("C:\\B");
        files().deleteMatching("C:\\RAN");
        files().setAttributes("C:\\MSDOS.SYS", 0);
        std::string msdos = *files().readFile("C:\\MSDOS.SYS");
        // The value sits just past the 8 characters of "BootGUI=". For "BootGUI=1", pos points at
        // the '1', which the row's digit replaces.
        const auto pos = msdos.find("BootGUI=") + 8;
        msdos[pos] = r.bootGui[0];
        write("C:\\MSDOS.SYS", msdos);
        write("C:\\AUTOEXEC.BAT", r.autoexec);
        write("C:\\RUNPROBE.BAT", "MD C:\\RAN\r\n");
        // The probe folder C:\RAN appears only if Windows started and ran its Run entries.
        setValue(kRun, "Probe", "C:\\RUNPROBE.BAT");

        const auto outcome = boot();
        EXPECT_EQ(outcome.status, 0);
        // The first AUTOEXEC line runs in every row. C:\B never appears: either no line makes it,
        // or it follows WIN, after which the batch stops.
        EXPECT_TRUE(files().exists("C:\\A")) << r.autoexec;
        EXPECT_FALSE(files().exists("C:\\B")) << r.autoexec;
        EXPECT_EQ(files().exists("C:\\RAN"), r.windows) << r.bootGui << " " << r.autoexec;
        const std::string shown = status();
        // The "stopped at the MS-DOS prompt" line appears exactly when Windows did not run.
        EXPECT_EQ(shown.find("last boot: stopped at the MS-DOS prompt") != std::string::npos, !r.windows) << shown;
    }
}

TEST_F(MachineBootTest, StartupFileFaultsAreReportedAndTheStartGoesOn)
{
    write("C:\\CONFIG.SYS", "REM drivers\r\nFILES=40\r\nNONSENSE\r\nBUFFERS=20\r\n");
    // Real-mode DOS has no long names: the long path fails there; the same
    // batch under Windows works.
    files().createDirectory("C:\\Program Files");
    write("C:\\Program Files\\tool.txt", "x");
    const std::string line = "COPY \"C:\\Program Files\\tool.txt\" C:\\OUT.TXT\r\n";
    write("C:\\AUTOEXEC.BAT", line);
    write("C:\\LATER.BAT", line);
    setValue(kRun, "Spaced", "C:\\Program Files\\tool.exe /a");

    const auto outcome = boot();
    EXPECT_EQ(outcome.status, 0);
    const std::string& out = outcome.out;
    EXPECT_LT(at(out, "Error in CONFIG.SYS line 3: NONSENSE"), at(out, "BUFFERS=20"));
    at(out, "failed: C:\\AUTOEXEC.BAT line 1");
    EXPECT_FALSE(files().exists("C:\\OUT.TXT"));
    // An unquoted path with a blank names its first word, as Windows takes it.
    at(out, "Cannot find the file \"C:\\Program\" (or one of its components).");
    at(out, "stopped: Windows is running");

    const auto run = runTool(machine, {"run", "C:\\LATER.BAT"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(files().exists("C:\\OUT.TXT"));
}

// `winsim run X.BAT` says which lines failed and exits non-zero.
TEST_F(MachineBootTest, RunReportsFailedBatchLines)
{
    write("C:\\MIXED.BAT", "MD C:\\OK1\r\nCOPY C:\\NOTHERE.TXT C:\\X.TXT\r\nMD C:\\OK2\r\n");
    const auto run = runTool(machine, {"run", "C:\\MIXED.BAT"});
    EXPECT_EQ(run.status, 1);
    // The error gives the batch path, the line number, the line's text and the reason.
    EXPECT_NE(run.err.find("C:\\MIXED.BAT line 2: COPY C:\\NOTHERE.TXT C:\\X.TXT: File not found"), std::string::npos)
        << run.err;
    EXPECT_TRUE(files().exists("C:\\OK2"));
}

TEST_F(MachineBootTest, RunOnceWaitHasALimit)
{
    // SYSEDIT stays running until it is ended, so the boot's wait for this RunOnce entry can only
    // end at its limit.
    setValue(kRunOnce, "Editor", "C:\\WINDOWS\\SYSTEM\\SYSEDIT.EXE");
    write("C:\\AFTER.BAT", "MD C:\\AFTER\r\n");
    setValue(kRun, "After", "C:\\AFTER.BAT");
    ::setenv("WINSIM_RUNONCE_WAIT", "0.3", 1);
    const auto outcome = boot();
    ::unsetenv("WINSIM_RUNONCE_WAIT");
    at(outcome.out, "still running after 0 s");
    // After giving up waiting, the boot still runs the Run entry. The editor is left running as
    // the one task.
    EXPECT_TRUE(files().exists("C:\\AFTER"));
    EXPECT_EQ(runningTasks(*machine).size(), 1u);
}

TEST_F(MachineBootTest, WindowsNtHasNoDosPhaseAndAppliesTheUserEnvironment)
{
    // An NT machine of its own: it has no DOS phase, so AUTOEXEC.BAT must never run.
    TestMachine nt("nt4", "en");
    nt->registry().createKey("HKEY_CURRENT_USER\\Environment");
    nt->registry().setValue("HKEY_CURRENT_USER\\Environment", "TMP", 1, "C:\\MYTEMP");
    nt->files().writeFile("C:\\AUTOEXEC.BAT", "MD C:\\NEVER\r\n");
    const auto outcome = runTool(nt, {"boot"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out.find("MS-DOS phase"), std::string::npos);
    EXPECT_FALSE(nt->files().exists("C:\\NEVER"));
    char temp[260] = {};
    winapi::GetTempPathA(sizeof temp, temp);
    // TMP comes from the user's Environment key, applied by the boot instead of by AUTOEXEC.BAT.
    EXPECT_STREQ(temp, "C:\\MYTEMP\\");
}

// SCANREG /FIX writes both registry files again whole: same keys and
// values, same attributes; a file that is no hive is left as it is.
TEST_F(MachineBootTest, RegistryCheckerRebuildsTheHives)
{
    auto& registry = machine->registry();
    std::string userBefore, systemBefore;
    // Both trees are exported before the hive files are touched, as the baseline the rebuild must
    // reproduce.
    registry.exportKey("HKEY_USERS", &userBefore);
    registry.exportKey("HKEY_LOCAL_MACHINE", &systemBefore);
    // Blank lines between keys are what a rebuild compacts away.
    const auto userHost = *files().hostPath("C:\\WINDOWS\\USER.DAT");
    std::string padded = *io::readFile(userHost);
    padded.insert(padded.find("\r\n[") + 2, "\r\n\r\n\r\n");
    ASSERT_TRUE(io::writeFileAtomically(userHost, padded));

    const auto fixed = runTool(machine, {"run", "C:\\WINDOWS\\COMMAND\\SCANREG.EXE /FIX"});
    EXPECT_EQ(fixed.status, 0) << fixed.err;
    std::string userAfter, systemAfter;
    registry.exportKey("HKEY_USERS", &userAfter);
    registry.exportKey("HKEY_LOCAL_MACHINE", &systemAfter);
    EXPECT_EQ(userAfter, userBefore);
    EXPECT_EQ(systemAfter, systemBefore);
    EXPECT_LT(io::readFile(userHost)->size(), padded.size());
    for (const char* hive : {"C:\\WINDOWS\\USER.DAT", "C:\\WINDOWS\\SYSTEM.DAT"})
        EXPECT_EQ(files().attributes(hive), kReadOnly | kHidden | kSystem | kArchive) << hive;

    const auto systemHost = *files().hostPath("C:\\WINDOWS\\SYSTEM.DAT");
    ASSERT_TRUE(io::writeFileAtomically(systemHost, "not a hive\r\n"));
    const auto broken = runTool(machine, {"run", "C:\\WINDOWS\\COMMAND\\SCANREG.EXE /FIX"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("SYSTEM.DAT"), std::string::npos) << broken.err;
    EXPECT_EQ(io::readFile(systemHost), "not a hive\r\n");
    // scanreg.log in the machine's state folder records the USER.DAT rebuild.
    EXPECT_NE(io::readFile(machine.folder() / "state" / "scanreg.log")->find("USER.DAT rebuilt"), std::string::npos);
}

// A Windows path linked to a host program starts that program, with the
// machine and the rest of the command line, as a task of its own.
TEST_F(MachineBootTest, LinkedHostProgramsStartAsTasks)
{
    const auto script = machine.folder() / "host-program.sh";
    const auto seen = machine.folder() / "host-args.txt";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << seen.string() << "'\n";
    }
    ::chmod(script.c_str(), 0755);
    files().createDirectory("C:\\TOOLS");
    write("C:\\TOOLS\\TOOL.EXE", "WINSIM-PROGRAM tool\r\n");
    // Linking to a host path that does not exist is refused with status 2.
    EXPECT_EQ(runTool(machine, {"link", "C:\\TOOLS\\TOOL.EXE", "/no/such/program"}).status, 2);
    // The link uses a different case from the file written at 279, and the RunOnce value at 284
    // omits .EXE. Both still reach the linked program.
    const auto linked = runTool(machine, {"link", "C:\\Tools\\tool.exe", script.string()});
    ASSERT_EQ(linked.status, 0) << linked.err;

    setValue(kRunOnce, "Tool", "C:\\TOOLS\\TOOL /regfix now");
    const auto outcome = boot();
    at(outcome.out, "(host)");
    at(outcome.out, "ended (exit code 0)");
    // The host program gets --machine, the machine's folder, and then the rest of the command line
    // as one argument.
    EXPECT_EQ(io::readFile(seen), "--machine\n" + machine.folder().string() + "\n/regfix now\n");
}

} // namespace
} // namespace winsim
