// What a program asks about itself and its copies: its own file's path, a
// named mutex that tells whether another copy runs, and the archiver call.
#include "winsim/TestMachine.h"
#include "winsim/api/Archiver.h"
#include "winsim/api/Files.h"
#include "winsim/api/System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace winsim {
namespace {

using namespace winapi;
using testing::TestMachine;

constexpr DWORD kUntouched = 0xdeadbeef;

TEST(ModuleFileName, LargeExactAndTooSmallBuffers)
{
    TestMachine m("win98", "en");
    const std::string path = "C:\\KIVORA\\Kivora.exe"; // 20 bytes
    struct Row {
        DWORD size;
        DWORD result;
        const char* text; // what the buffer holds afterwards
        DWORD lastError;
    } rows[] = {
        {260, 20, "C:\\KIVORA\\Kivora.exe", kUntouched},
        {21, 20, "C:\\KIVORA\\Kivora.exe", kUntouched},                 // exactly fits with its NUL
        {20, 20, "C:\\KIVORA\\Kivora.exe#", ERROR_INSUFFICIENT_BUFFER}, // cut, no NUL
        {4, 4, "C:\\K#", ERROR_INSUFFICIENT_BUFFER},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        char buffer[300];
        std::memset(buffer, '#', sizeof buffer);
        buffer[sizeof buffer - 1] = '\0';
        SetLastError(kUntouched);
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, row.size), row.result);
        EXPECT_EQ(std::string(buffer, std::strlen(row.text)), row.text);
        EXPECT_EQ(GetLastError(), row.lastError);
    }
    char buffer[64];
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x400000), buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Each handle stands for a copy of a program; flock makes a second handle in
// this process count like one in another process.
TEST(NamedMutex, TellsWhetherTheNameIsTakenAnywhereOnTheMachine)
{
    TestMachine m("win98", "en");
    SetLastError(kUntouched);
    HANDLE first = CreateMutexA(nullptr, 1, "Kivora.OneCopy");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    HANDLE second = CreateMutexA(nullptr, 1, "Kivora.OneCopy");
    ASSERT_NE(second, nullptr) << "a taken name still gives a handle";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    HANDLE other = CreateMutexA(nullptr, 0, "kivora.onecopy");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "names are case-sensitive";

    // The mutex lasts while any handle is open.
    EXPECT_TRUE(CloseHandle(first));
    HANDLE third = CreateMutexA(nullptr, 1, "Kivora.OneCopy");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(third));
    HANDLE again = CreateMutexA(nullptr, 1, "Kivora.OneCopy");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "every handle closed: the name is free";

    EXPECT_FALSE(CloseHandle(first)) << "closed already";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(CreateMutexA(nullptr, 1, nullptr), nullptr) << "an unnamed mutex tells nothing";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A name with a separator stays one file in the state folder.
    HANDLE odd = CreateMutexA(nullptr, 1, "a/../b\\c");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    for (HANDLE h : {other, again, odd})
        EXPECT_TRUE(CloseHandle(h));
}

TEST(ArchiverCall, AnswersAndCutsItsMessagesToTheBuffer)
{
    TestMachine m("win98", "en");
    char output[8];
    std::memset(output, '#', sizeof output);
    EXPECT_EQ(Unlha(nullptr, "x \"C:\\NOPE.LZH\" \"C:\\OUT\\\"", output, sizeof output), UNLHA_IO_FAILURE);
    EXPECT_EQ(std::strlen(output), sizeof output - 1);
    EXPECT_EQ(Unlha(nullptr, "q", nullptr, 0), UNLHA_BAD_COMMAND_LINE);

    ASSERT_TRUE(CreateDirectoryA("C:\\SRC", nullptr));
    ASSERT_TRUE(WriteTextFile("C:\\SRC\\A.TXT", "a"));
    EXPECT_EQ(Unlha(nullptr, "a \"C:\\A.LZH\" \"C:\\SRC\\\"", nullptr, 0), UNLHA_OK);
    EXPECT_TRUE(FileExists("C:\\A.LZH"));
}

TEST(ArchiverCall, NoMachineNoArchive) { EXPECT_EQ(Unlha(nullptr, "l \"C:\\A.LZH\"", nullptr, 0), UNLHA_NO_MACHINE); }

} // namespace
} // namespace winsim
