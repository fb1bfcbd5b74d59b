// `winsim create` and the file commands of the machine tool, run in-process.
#include "ToolRun.h"
#include "winsim/cli/Commands.h"
#include "winsim/machine/Machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

namespace winsim {
namespace {

using Result = testing::ToolOutcome;

// Runs the tool in-process with exactly the arguments given and adds no machine option, so
// `create` gets its target folder as a plain argument.
Result run(const std::vector<std::string>& args) { return testing::runToolInProcess(args); }

// Each test gets its own folder under the system temp directory, named with a random number so
// that concurrent runs do not share one. The destructor deletes the folder with whatever the test
// left in it.
class MachineToolTest : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("winsim-tool-" + std::to_string(std::random_device{}()));
    ~MachineToolTest() override { std::filesystem::remove_all(folder); }
    // Puts "--machine <folder>" ahead of the command, so that every file command acts on the
    // machine the test created in this fixture's folder.
    Result on(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--machine", folder.string()});
        return run(args);
    }
};

TEST_F(MachineToolTest, CreatesAWindows98Machine)
{
    ASSERT_EQ(run({"create", folder.string(), "--os", "win98", "--lang", "ja"}).status, 0);
    // Each attribute string has five positions, R, H, S, A and D, with '-' for a flag that is not
    // set. For example, "RHSA-" is read-only, hidden, system and archive, and "----D" is a
    // directory with no other flag. attrib prints that string, one space, and then the path as it
    // was asked.
    struct Row {
        const char* path;
        const char* attributes;
    } rows[] = {
        {"C:\\WINDOWS\\USER.DAT", "RHSA-"},
        {"C:\\WINDOWS\\SYSTEM.DAT", "RHSA-"},
        {"C:\\WINDOWS\\WIN.INI", "---A-"},
        {"C:\\WINDOWS\\SYSTEM.INI", "---A-"},
        {"C:\\WINDOWS\\ODBC.INI", "-H-A-"},
        {"C:\\WINDOWS\\TELEPHON.INI", "--SA-"},
        {"C:\\WINDOWS\\DOSREP.INI", "R--A-"},
        {"C:\\WINDOWS\\SYSTEM", "----D"},
        {"C:\\WINDOWS\\COMMAND\\SCANREG.EXE", "---A-"},
        {"C:\\WINDOWS\\REGEDIT.EXE", "---A-"},
        {"C:\\WINDOWS\\SYSTEM\\SYSEDIT.EXE", "---A-"},
        {"C:\\WINDOWS\\SYSTEM\\SFC.EXE", "---A-"},
        {"C:\\AUTOEXEC.BAT", "---A-"},
        {"C:\\CONFIG.SYS", "---A-"},
        {"C:\\MSDOS.SYS", "RHS--"},
        {"C:\\KIVORA\\Kivora.exe", "---A-"},
    };
    // Every row is checked even after one fails. The path and the tool's stderr are printed with a
    // failure to show which file failed and why.
    for (const auto& r : rows) {
        auto res = on({"attrib", r.path});
        EXPECT_EQ(res.status, 0) << r.path << res.err;
        EXPECT_EQ(res.out, std::string(r.attributes) + " " + r.path + "\n");
    }
    std::string error;
    // Opens the machine directly rather than through the tool, to check file contents and machine
    // facts that attrib cannot show. `error` explains a failed open.
    auto machine = Machine::open(folder, &error);
    ASSERT_TRUE(machine) << error;
    auto msdos = machine->files().readFile("C:\\MSDOS.SYS");
    ASSERT_TRUE(msdos);
    // Each expected line is searched for with its "\r\n", so MSDOS.SYS must be text with CRLF line
    // breaks, not bare LF.
    EXPECT_NE(msdos->find("[Paths]\r\n"), std::string::npos);
    EXPECT_NE(msdos->find("BootGUI=1\r\n"), std::string::npos);
    EXPECT_NE(msdos->find("Logo=1\r\n"), std::string::npos);
    EXPECT_EQ(machine->facts().codePage, 932);
    EXPECT_FALSE(machine->isWindowsNT());
}

TEST_F(MachineToolTest, CreatesAWindowsNTMachineWithoutTheNineXHives)
{
    ASSERT_EQ(run({"create", folder.string(), "--os", "nt4", "--lang", "en"}).status, 0);
    std::string error;
    auto machine = Machine::open(folder, &error);
    ASSERT_TRUE(machine) << error;
    auto& files = machine->files();
    EXPECT_TRUE(machine->isWindowsNT());
    EXPECT_TRUE(files.exists("C:\\WINNT\\system32\\config\\SOFTWARE"));
    EXPECT_TRUE(files.exists("C:\\WINNT\\system32\\config\\SYSTEM"));
    EXPECT_TRUE(files.exists("C:\\WINNT\\Profiles\\user\\NTUSER.DAT"));
    // A wildcard search of the repair folder must return at least one entry.
    EXPECT_FALSE(files.find("C:\\WINNT\\repair\\*.*", 0).empty());
    EXPECT_FALSE(files.exists("C:\\WINNT\\USER.DAT"));
    EXPECT_FALSE(files.exists("C:\\WINNT\\SYSTEM.DAT"));
    EXPECT_EQ(machine->facts().servicePack, "Service Pack 6");
    EXPECT_EQ(machine->facts().codePage, 1252);
}

TEST_F(MachineToolTest, ExitStatusesNameWhatWentWrong)
{
    // `create` with neither --os nor --lang must still succeed.
    ASSERT_EQ(run({"create", folder.string()}).status, 0);
    struct Row {
        std::vector<std::string> args;
        int status;
    } rows[] = {
        {{"attrib", "C:\\NOPE.TXT"}, 1},
        {{"attrib", "C:\\CONFIG.SYS", "+x"}, 2},
        {{"dir", "C:\\WINDOWS\\*.XYZ"}, 1},
        {{"path"}, 2},
        {{"frobnicate"}, 2},
        {{"status", "extra"}, 2},
    };
    // Exit status 1 means something asked for is missing: no such file, or no match for a pattern.
    // Exit status 2 means a wrong argument: an unknown flag, a missing or extra operand, or an
    // unknown command. Every failure must also write a message to stderr.
    for (const auto& r : rows) {
        auto res = on(r.args);
        EXPECT_EQ(res.status, r.status) << r.args[0];
        EXPECT_FALSE(res.err.empty()) << r.args[0];
    }
    EXPECT_EQ(run({"create", folder.string()}).status, 2) << "a machine is never created over another";
    // The folder name plus "x" is a fresh folder, so this exit status of 2 can only come from the
    // unknown OS name and not from an existing machine.
    EXPECT_EQ(run({"create", folder.string() + "x", "--os", "win2000"}).status, 2);
    // Several flags in one call are applied together. CONFIG.SYS keeps its archive flag and gains
    // read-only and hidden, giving "RH-A-".
    auto res = on({"attrib", "C:\\CONFIG.SYS", "+r", "+h"});
    EXPECT_EQ(res.out, "RH-A- C:\\CONFIG.SYS\n");
}

} // namespace
} // namespace winsim
