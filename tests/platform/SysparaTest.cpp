// System information and the restart request, on Windows 98 and NT 4.
#include "platform/syspara.h"
#include "StateLog.h"
#include "winsim/TestMachine.h"

#include <gtest/gtest.h>

namespace kivora {
namespace {

struct SystemCase {
    const char* os;
    std::string windowsDir;
    std::string systemDir;
    int platformId;
    bool isNT;
    int major, minor, build;
    std::string servicePack;
};

// Each row builds its own machine for the named system and checks every query against it.
TEST(Syspara, AnswersOfEachWindows)
{
    // For win98, 0x040A08AE has 0x040A in its high word, which matches major 4 and minor 10; NT
    // reports a plain build number.
    const SystemCase cases[] = {
        // Windows 98 keeps its version in the build number's high word.
        {"win98", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", 1, false, 4, 10, 0x040A08AE, " A "},
        {"win95", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", 1, false, 4, 0, 0x040003B6, ""},
        {"nt4", "C:\\WINNT", "C:\\WINNT\\system32", 2, true, 4, 0, 1381, "Service Pack 6"},
    };
    for (const SystemCase& c : cases) {
        winsim::testing::TestMachine machine(c.os);
        EXPECT_EQ(GetWindowsDir(), c.windowsDir) << c.os;
        EXPECT_EQ(GetSystemDir(), c.systemDir) << c.os;
        // The logon user is whatever the machine's own facts hold, so no name is fixed here.
        EXPECT_EQ(GetLogonUser(), machine->facts().userName) << c.os;
        EXPECT_EQ(GetPlatformId(), c.platformId) << c.os;
        EXPECT_EQ(IsWindowsNT(), c.isNT) << c.os;
        // The outputs start at values that no row expects, so an output GetOsVersion leaves
        // unwritten fails the row.
        int major = -1, minor = -1, build = -1;
        std::string servicePack = "unset";
        GetOsVersion(major, minor, build, servicePack);
        EXPECT_EQ(major, c.major) << c.os;
        EXPECT_EQ(minor, c.minor) << c.os;
        EXPECT_EQ(build, c.build) << c.os;
        EXPECT_EQ(servicePack, c.servicePack) << c.os;
    }
}

TEST(Syspara, NoAnswerFromWindows)
{
    // Without a machine every query fails as Windows would.
    winsim::setCurrentMachine(nullptr);
    EXPECT_EQ(GetWindowsDir(), "");
    EXPECT_EQ(GetSystemDir(), "");
    EXPECT_EQ(GetLogonUser(), "");
    EXPECT_EQ(GetShortPath("C:\\WINDOWS"), "");
    EXPECT_EQ(GetPlatformId(), 0);
    EXPECT_FALSE(IsWindowsNT());
    // The sentinels must come back unchanged, because a failed version query writes none of the
    // four outputs.
    int major = 7, minor = 8, build = 9;
    std::string servicePack = "kept";
    GetOsVersion(major, minor, build, servicePack);
    EXPECT_EQ(std::tie(major, minor, build, servicePack), std::make_tuple(7, 8, 9, std::string("kept")));
}

TEST(Syspara, ShortPaths)
{
    winsim::testing::TestMachine machine;
    struct Case {
        const char* path;
        const char* expected;
    };
    // A long name that exists gets its short form, and a name that is already short comes back as
    // it is. A path that does not exist gives "", even when it lies below a missing folder.
    const Case cases[] = {
        {"C:\\My Documents", "C:\\MYDOCU~1"},
        {"C:\\WINDOWS", "C:\\WINDOWS"},
        {"C:\\No Such Folder", ""},
        {"C:\\No Such Folder\\file.txt", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetShortPath(c.path), c.expected) << c.path;
}

TEST(Syspara, RestartAsksForThePrivilegeOnlyOnNT)
{
    struct Case {
        const char* os;
        std::vector<std::string> requests;
    };
    // On win98 only the restart is logged. On NT the process token is opened and the shutdown
    // privilege is looked up and enabled, in that order, before ExitWindowsEx. The 2 passed to
    // RebootWindows reaches ExitWindowsEx unchanged as flags=2.
    const Case cases[] = {
        {"win98", {"ExitWindowsEx restart flags=2"}},
        {"nt4",
         {"OpenProcessToken access=0x28", "LookupPrivilegeValue SeShutdownPrivilege",
          "AdjustTokenPrivileges SeShutdownPrivilege enabled", "ExitWindowsEx restart flags=2"}},
    };
    for (const Case& c : cases) {
        winsim::testing::TestMachine machine(c.os);
        RebootWindows(2);
        EXPECT_EQ(testing::stateLog(*machine, "restart.log"), c.requests) << c.os;
    }
}

} // namespace
} // namespace kivora
