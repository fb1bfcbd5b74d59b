// The system and shell functions of the Windows surface on both machine kinds.
#include "winsim/TestMachine.h"
#include "winsim/api/Shell.h"
#include "winsim/api/System.h"
#include "winsim/io/HostFile.h"
#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace winsim {
namespace {

using namespace winapi;
using testing::TestMachine;

// Reads a log the machine writes in its state folder. A missing file gives an empty string, so the
// comparison fails instead of the read.
std::string record(TestMachine& m, const char* file) { return io::readFile(m->stateFolder() / file).value_or(""); }

TEST(SystemFunctions, AnswerWithTheMachinesFacts)
{
    struct Row {
        const char* os;
        const char* windowsDir;
        const char* systemDir;
        DWORD platform;
        // Platform 1 is the Windows 9x family and 2 is NT. Windows 98 is 4.10, while Windows 95
        // and NT 4 are 4.0.
        DWORD major, minor;
    } rows[] = {
        {"win98", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", 1, 4, 10},
        {"win95", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", 1, 4, 0},
        {"nt4", "C:\\WINNT", "C:\\WINNT\\system32", 2, 4, 0},
    };
    for (const auto& r : rows) {
        TestMachine m(r.os, "en");
        char buffer[256];
        // When the name fits, the result is its length without the NUL.
        EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), std::strlen(r.windowsDir)) << r.os;
        EXPECT_STREQ(buffer, r.windowsDir);
        // A 4-byte buffer is too small, so the call returns the room needed, counting the NUL. For
        // example, "C:\WINDOWS\SYSTEM" has 17 characters and gives 18.
        EXPECT_EQ(GetSystemDirectoryA(buffer, 4), std::strlen(r.systemDir) + 1) << "too small: size needed";
        GetSystemDirectoryA(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, r.systemDir);
        OSVERSIONINFOA info{};
        // A record whose size field is 0 is refused.
        EXPECT_FALSE(GetVersionExA(&info)) << "the record size must be set";
        info.dwOSVersionInfoSize = sizeof info;
        ASSERT_TRUE(GetVersionExA(&info));
        EXPECT_EQ(info.dwPlatformId, r.platform);
        EXPECT_EQ(info.dwMajorVersion, r.major);
        EXPECT_EQ(info.dwMinorVersion, r.minor);
        DWORD size = sizeof buffer;
        EXPECT_TRUE(GetUserNameA(buffer, &size));
        EXPECT_STREQ(buffer, "user");
        // The size comes back as 5: the four letters of "user" and the NUL.
        EXPECT_EQ(size, 5u);
    }
}

TEST(SystemFunctions, RestartOnNTNeedsTheShutdownPrivilege)
{
    TestMachine nine("win98", "en");
    HANDLE token = nullptr;
    // A 9x machine has no process tokens, yet its restart needs no privilege.
    EXPECT_FALSE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_EQ(record(nine, "restart.log"), "ExitWindowsEx restart flags=2\n");

    // The NT machine, made second, becomes the current one, so the calls below go to it while the
    // 9x machine still exists.
    TestMachine nt("nt4", "en");
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0)) << "privilege not held yet";
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid));
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    EXPECT_TRUE(AdjustTokenPrivileges(token, 0, &privileges, 16, nullptr, nullptr));
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_NE(record(nt, "restart.log").find("ExitWindowsEx restart flags=2"), std::string::npos);
}

TEST(Shell, OpensDocumentsProgramsAndDeletesSilently)
{
    // This is never unset, so it stays set for every later test in the process.
    setenv("WINSIM_NO_DESKTOP", "1", 1);
    TestMachine m("win98", "en");
    // A result above 32 means success. A document is recorded in opened.log rather than started as
    // a task.
    EXPECT_GT(ShellExecuteA(nullptr, nullptr, "C:\\WINDOWS\\WIN.INI", nullptr, nullptr, SW_SHOWNORMAL), 32);
    EXPECT_EQ(record(m, "opened.log"), "open C:\\WINDOWS\\WIN.INI\n");
    EXPECT_GT(ShellExecuteA(nullptr, nullptr, "regedit.exe", nullptr, nullptr, SW_SHOWNORMAL), 32);
    EXPECT_GT(ShellExecuteA(nullptr, nullptr, "sysedit", nullptr, nullptr, SW_SHOWNORMAL), 32);
    // Only the two programs become tasks. The bare name "sysedit" resolves to the program in the
    // system folder, and the path is compared ignoring case in code page 1252.
    auto tasks = runningTasks(*m);
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].kind, "regedit");
    EXPECT_TRUE(text::equalsIgnoreCase(tasks[1].program, "C:\\WINDOWS\\SYSTEM\\SYSEDIT.EXE", 1252));
    EXPECT_EQ(ShellExecuteA(nullptr, nullptr, "C:\\NOPE.HTM", nullptr, nullptr, SW_SHOWNORMAL), SE_ERR_FNF);

    m->files().createDirectory("C:\\BK");
    m->files().writeFile("C:\\BK\\A", "a");
    // Attribute 1 is read-only, and the silent delete still removes the folder with the file in
    // it.
    m->files().setAttributes("C:\\BK\\A", 1);
    // The source is a list ending in two NULs: the NUL written in the literal and the literal's
    // own terminator.
    SHFILEOPSTRUCTA op{nullptr, FO_DELETE, "C:\\BK\0", "", FOF_SILENT | FOF_NOCONFIRMATION, 0, nullptr, nullptr};
    EXPECT_EQ(SHFileOperationA(&op), 0);
    EXPECT_FALSE(m->files().exists("C:\\BK"));
    EXPECT_NE(SHFileOperationA(&op), 0) << "nothing left to delete";
}

} // namespace
} // namespace winsim
