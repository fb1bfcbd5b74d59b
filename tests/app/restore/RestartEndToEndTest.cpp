// Restore and registry rebuild end to end, through the real programs: the
// kivora program backs up (and links itself to the machine), the restore
// window or the rebuild prepares the next start, and `winsim boot` restarts
// the machine in processes of its own.
#include "app/dialogs/DialogAnswers.h"
#include "dialogs/StandardDialogs.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "restore/Frmrestor.h"
#include "restore/regfix.h"
#include "winsim/ToolRun.h"
#include "winsim/api/Files.h"
#include "winsim/api/System.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace kivora {
namespace {

using winsim::testing::runTool;
using winsim::testing::TestMachine;

constexpr const char* kSettings = "C:\\KIVORA\\Kivora.ini";
constexpr const char* kInternational = "Control Panel\\International";

// Absent or unreadable files read as the text "<missing>", so every comparison in these tests
// stays a plain string comparison.
std::string read(const std::string& path) { return winapi::ReadTextFile(path).value_or("<missing>"); }

// Gives one letter per attribute in the order read-only, hidden, system, with "-" for a clear bit:
// a read-only hidden system file gives "RHS", a file with only the hidden bit gives "-H-". A path
// whose attributes cannot be read gives "missing".
std::string flags(const std::string& path)
{
    const auto a = winapi::GetFileAttributesA(path.c_str());
    if (a == winapi::INVALID_FILE_ATTRIBUTES)
        return "missing";
    return std::string(a & winapi::FILE_ATTRIBUTE_READONLY ? "R" : "-") +
           (a & winapi::FILE_ATTRIBUTE_HIDDEN ? "H" : "-") + (a & winapi::FILE_ATTRIBUTE_SYSTEM ? "S" : "-");
}

class RestartEndToEndTest : public ::testing::Test {
protected:
    // The environment is set before the machine is built, and the forked kivora process inherits
    // it, so its clock reads the fixed time and its timed boxes run at a hundredth of their
    // length.
    void SetUp() override
    {
        // The programs the machine starts finish their timed boxes quickly.
        ::setenv("KIVORA_TIME_SCALE", "0.01", 1);
        ::setenv("WINSIM_NOW", "2024-05-01 10:00", 1);
        machine = std::make_unique<TestMachine>("win98", "en");
        SetCurrentIniFile(kSettings);
    }
    void TearDown() override
    {
        // The machine goes before the variables it was built under are removed.
        machine.reset();
        ::unsetenv("WINSIM_NOW");
        ::unsetenv("KIVORA_TIME_SCALE");
    }

    // `kivora --machine DIR ARGS`, headless; its exit status.
    int runKivora(const std::string& commandLine)
    {
        // The child changes only its own environment, so the offscreen platform never reaches the
        // test process. The command line stays one argv word: "/auto /close" reaches kivora as a
        // single argument after the machine folder.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            std::string folder = machine->folder().string();
            std::string program = KIVORA_PROGRAM;
            std::string words = commandLine;
            char* argv[] = {program.data(), const_cast<char*>("--machine"), folder.data(), words.data(), nullptr};
            ::execv(argv[0], argv);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal gives -1, which never equals a wanted exit status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Backs up in a separate kivora run and expects exactly one Bk* folder under C:\KIVORA.
    // Without one it returns an empty string, which callers assert against.
    std::string backUp()
    {
        EXPECT_EQ(runKivora("/auto /close"), 0);
        const auto sets = winapi::FindFiles("C:\\KIVORA\\Bk*", winapi::FILE_ATTRIBUTE_DIRECTORY);
        EXPECT_EQ(sets.size(), 1u);
        return sets.empty() ? std::string() : "C:\\KIVORA\\" + sets.front().name;
    }

    void restoreThroughTheWindow(const std::string& set, const std::vector<std::string>& files)
    {
        QWidget owner;
        testing::ScriptedDialogs dialogs;
        // Answering No to the reboot question leaves the restore prepared but not run; the test
        // restarts the machine itself with `winsim boot`.
        dialogs.messageAnswers = {IDNO};
        Frmrestor window(&owner);
        // listset fills restorList from the set folder held in the Tag property, so the tag must
        // be set first.
        window.setProperty("Tag", ToQt(set));
        window.listset();
        int ticked = 0;
        for (int i = 0; i < window.restorList->count(); ++i) {
            auto* item = window.restorList->item(i);
            const std::string entry = FromQt(item->text());
            for (const auto& f : files)
                if (winapi::FileExists(entry) && GetShortPathOf(entry) == GetShortPathOf(f)) {
                    item->setCheckState(Qt::Checked);
                    ++ticked;
                }
        }
        // Each wanted file must be ticked once; a missing or doubled match changes the count.
        ASSERT_EQ(ticked, static_cast<int>(files.size()));
        window.Command1->click();
        ASSERT_EQ(dialogs.messages.size(), 1u); // "REBOOT NOW?": prepared
    }
    static std::string GetShortPathOf(const std::string& path)
    {
        char shortPath[260] = {};
        // The returned length, not the buffer's size, bounds the string, so a failed call gives
        // "".
        return std::string(shortPath, winapi::GetShortPathNameA(path.c_str(), shortPath, sizeof shortPath));
    }

    std::unique_ptr<TestMachine> machine;
};

TEST_F(RestartEndToEndTest, RestoredFilesAreBackAfterTheRestart)
{
    // The same round is run for a plain set and a packed (lha) set; the packed set keeps USER.DAT
    // inside its archive, which is why the loose copy exists only for the plain set.
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed set" : "plain set");
        machine.reset(); // a machine made afresh is the current one only after the old one has gone
        machine = std::make_unique<TestMachine>("win98", "en");
        SetCurrentIniFile(kSettings);
        WriteIni("lha", "enable", packed ? "1" : "0");
        // Config and autoexec are taken into the backup, so AUTOEXEC.BAT can be restored.
        WriteIni("option", "2", "1"); // "Config && Autoexec"
        WriteIni("auto", "showmessege", "0");
        const std::string set = backUp();
        ASSERT_FALSE(set.empty());
        ASSERT_EQ(winapi::FileExists(set + "\\USER.DAT"), !packed);

        // The originals are recorded after the backup and then damaged, so only a working restore
        // brings them back.
        const std::string shortDate = RegGetString(winapi::HKEY_CURRENT_USER, kInternational, "sShortDate");
        const std::string autoexec = read("C:\\AUTOEXEC.BAT");
        RegSetString(winapi::HKEY_CURRENT_USER, kInternational, "sShortDate", "dd.MM.yy (damaged)");
        winapi::WriteTextFile("C:\\AUTOEXEC.BAT", "REM edited by hand\r\n" + autoexec);

        restoreThroughTheWindow(set, {"C:\\WINDOWS\\USER.DAT", "C:\\AUTOEXEC.BAT"});
        // The boot runs the prepared restore; any "failed:" line in its output marks a step that
        // did not complete.
        const auto boot = runTool(*machine, {"boot"});
        ASSERT_EQ(boot.status, 0) << boot.err;
        EXPECT_EQ(boot.out.find("failed:"), std::string::npos) << boot.out;

        EXPECT_EQ(RegGetString(winapi::HKEY_CURRENT_USER, kInternational, "sShortDate"), shortDate);
        EXPECT_EQ(read("C:\\AUTOEXEC.BAT"), autoexec);
        EXPECT_FALSE(winapi::FileExists("C:\\autoexec.rst"));
        // The restored USER.DAT must be read-only, hidden and system again.
        EXPECT_EQ(flags("C:\\WINDOWS\\USER.DAT"), "RHS");
        // The next start is an ordinary one.
        const auto again = runTool(*machine, {"boot"});
        // A second boot must not run the restore again and must leave AUTOEXEC.BAT as it is.
        EXPECT_EQ(again.out.find("autorest"), std::string::npos) << again.out;
        EXPECT_EQ(read("C:\\AUTOEXEC.BAT"), autoexec);
    }
}

TEST_F(RestartEndToEndTest, ScheduledRebuildRunsAtTheRestartAndFinishes)
{
    ASSERT_FALSE(backUp().empty()); // the program links C:\KIVORA\Kivora.exe to itself
    const std::string autoexec = read("C:\\AUTOEXEC.BAT");
    const std::string config = read("C:\\CONFIG.SYS");
    const std::string msdos = read("C:\\MSDOS.SYS");
    QWidget owner;
    // Schedules the registry rebuild for the next start.
    ASSERT_TRUE(SetRegfix(&owner));

    const auto boot = runTool(*machine, {"boot"});
    ASSERT_EQ(boot.status, 0) << boot.err;
    const std::string& out = boot.out;
    // The scheduled start first goes to text mode for the rebuild, then Windows starts and its
    // RunOnce entry runs Kivora with /regfix on the host, which must end with exit code 0.
    EXPECT_NE(out.find("MSDOS.SYS BootGUI=0"), std::string::npos) << out;
    EXPECT_NE(out.find("WIN: Windows starts"), std::string::npos) << out;
    EXPECT_NE(out.find("HKLM RunOnce Kivora: \"C:\\KIVORA\\Kivora\" /regfix"), std::string::npos) << out;
    EXPECT_NE(out.find("(host)"), std::string::npos) << out;
    EXPECT_NE(out.find("ended (exit code 0)"), std::string::npos) << out;
    const auto scanregLog = winsim::io::readFile(machine->folder() / "state" / "scanreg.log").value_or("");
    EXPECT_NE(scanregLog.find("USER.DAT rebuilt"), std::string::npos) << scanregLog;
    EXPECT_NE(scanregLog.find("SYSTEM.DAT rebuilt"), std::string::npos) << scanregLog;

    // After the rebuild the startup files hold their original text, MSDOS.SYS has its attributes
    // back and no .rb_ copy is left.
    EXPECT_EQ(read("C:\\AUTOEXEC.BAT"), autoexec);
    EXPECT_EQ(read("C:\\CONFIG.SYS"), config);
    EXPECT_EQ(read("C:\\MSDOS.SYS"), msdos);
    EXPECT_EQ(flags("C:\\MSDOS.SYS"), "RHS");
    for (const char* saved : {"C:\\msdos.rb_", "C:\\autoexec.rb_", "C:\\config.rb_"})
        EXPECT_FALSE(winapi::FileExists(saved)) << saved;
    // The settings file is made current again so the RegFix entry is read from it.
    SetCurrentIniFile(kSettings);
    EXPECT_NE(ReadIni("RegFix", "do"), "no ent");

    const auto again = runTool(*machine, {"boot"});
    EXPECT_NE(again.out.find("MSDOS.SYS BootGUI=1"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("HKLM RunOnce: none"), std::string::npos) << again.out;
    // A second start returns to the graphical boot with no RunOnce entry, and an unchanged scanreg
    // log shows that no second rebuild ran.
    EXPECT_EQ(winsim::io::readFile(machine->folder() / "state" / "scanreg.log").value_or(""), scanregLog);
}

} // namespace
} // namespace kivora
