// The automatic backup on Windows NT machines, from the command line
// "/auto /close" to the program's end: the repair tool runs when "Repair
// files" (Check2) is ticked, and the program ends by itself either way.
#include "app/core/MainWindowFixture.h"
#include "platform/Module_ini.h"
#include "winsim/api/Files.h"
#include "winsim/api/Registry.h"
#include "winsim/programs/Tasks.h"

#include <cstdlib>

namespace kivora {
namespace {

class NtAutoBackupTest : public testing::MainWindowFixture {
protected:
    void SetUp() override { setenv("WINSIM_NOW", "2024-05-01 10:00", 1); }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        unsetenv("WINSIM_NOW");
    }
    static constexpr const char* kSet = "C:\\KIVORA\\BkCB4CD8"; // 2024-05-01 10:00
};

TEST_F(NtAutoBackupTest, AutoCloseTakesTheRepairFilesWhenTickedAndEnds)
{
    struct Row {
        const char* language;
        const char* check2;
    } rows[] = {{"ja", "1"}, {"en", "1"}, {"en", "0"}};
    // Each row starts from a fresh machine and window and clears ended_, so one row's end signal
    // or written set cannot satisfy the next row's checks.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.language) + " Check2=" + row.check2);
        window_.reset();
        machine_.reset();
        ended_ = false;
        machine("nt4", row.language);
        setSetting("auto", "check2", row.check2);
        setSetting("option", "2", "1"); // CONFIG.SYS and AUTOEXEC.BAT too
        RegSetString(winapi::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "Mark",
                     "set just before the run");

        load("/auto /close");
        // The run has to end the program by itself. The check for leftover tasks then shows the
        // repair tool, where it was started, has ended too.
        ASSERT_TRUE(waitFor([this] { return ended_; }, 30000)) << "the program ends by itself";
        EXPECT_TRUE(winsim::runningTasks(*machine()).empty()) << "no repair tool is left";

        const std::string set = kSet;
        const auto repairCopies = winapi::FindFiles(set + "\\repair\\*.*", 0x16);
        const std::string restore = winapi::ReadTextFile(set + "\\RESTOR.BAT").value_or("");
        // Option 2 set above makes RESTOR.BAT copy CONFIG.SYS back in every row, whether or not
        // Check2 is ticked.
        EXPECT_NE(restore.find("COPY CONFIG.SYS C:\\CONFIG.SYS"), std::string::npos);
        // When ticked, the set holds 9 repair copies, and SOFTWARE._ carries the registry value
        // written just before the run. That shows the copies are taken during the run, not
        // beforehand. RESTOR.BAT then copies the repair files back.
        if (std::string(row.check2) == "1") {
            const std::string software = winapi::ReadTextFile(set + "\\repair\\SOFTWARE._").value_or("");
            EXPECT_NE(software.find("set just before the run"), std::string::npos);
            EXPECT_EQ(repairCopies.size(), 9u);
            EXPECT_NE(restore.find("COPY repair\\SYSTEM._ C:\\WINNT\\REPAIR\\SYSTEM._"), std::string::npos) << restore;
        } else {
            EXPECT_TRUE(winapi::FileExists(set + "\\repair"));
            EXPECT_TRUE(repairCopies.empty());
            EXPECT_EQ(restore.find("repair"), std::string::npos);
        }
    }
}

} // namespace
} // namespace kivora
