// Shell opening and silent deletion.
#include "platform/OPshell.h"
#include "platform/ShellDeleteRequest.h"
#include "StateLog.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace kivora {
namespace {

class OPshellTest : public ::testing::Test {
protected:
    // Makes the main window the shell owner and builds C:\SET before each test. TearDown clears
    // the owner.
    void SetUp() override
    {
        SetShellOwnerWindow(&mainWindow_);
        makeSet();
    }
    void TearDown() override { SetShellOwnerWindow(nullptr); }

    // C:\SET with two files and a sub-folder holding one more.
    static void makeSet()
    {
        for (const char* folder : {"C:\\SET", "C:\\SET\\SUB"})
            winapi::CreateDirectoryA(folder, nullptr);
        for (const char* file : {"C:\\SET\\A.TXT", "C:\\SET\\B.DAT", "C:\\SET\\SUB\\C.TXT"})
            winapi::WriteTextFile(file, "x");
    }

    winsim::testing::TestMachine machine_;
    QWidget mainWindow_;
    QWidget otherWindow_;
};

TEST_F(OPshellTest, DeleteCases)
{
    struct Case {
        const char* what;
        const char* path;
        std::vector<std::pair<const char*, bool>> exists;
    };
    const Case cases[] = {
        {"a folder goes with everything below it", "C:\\SET", {{"C:\\SET", false}, {"C:\\SET\\SUB\\C.TXT", false}}},
        {"folder\\*.* empties the folder and keeps it",
         "C:\\SET\\*.*",
         {{"C:\\SET", true}, {"C:\\SET\\A.TXT", false}, {"C:\\SET\\SUB", false}}},
        {"one file", "C:\\SET\\A.TXT", {{"C:\\SET\\A.TXT", false}, {"C:\\SET\\B.DAT", true}}},
        {"a path that does not exist changes nothing",
         "C:\\NOSUCH",
         {{"C:\\SET\\A.TXT", true}, {"C:\\SET\\SUB\\C.TXT", true}}},
    };
    for (const Case& c : cases) {
        // The set is rebuilt each time, because the previous case deleted part or all of it.
        makeSet();
        // Only the paths listed for the case are checked afterwards.
        ShellDelete(&otherWindow_, c.path);
        for (const auto& [path, exists] : c.exists)
            EXPECT_EQ(winapi::FileExists(path), exists) << c.what << ": " << path;
    }
}

TEST_F(OPshellTest, DeleteRequestIsSilentWithTheMainWindowAsOwner)
{
    ShellDeleteRequest request(&mainWindow_, "C:\\SET");
    const winapi::SHFILEOPSTRUCTA& record = request.record();
    EXPECT_EQ(record.hwnd, &mainWindow_);
    EXPECT_EQ(record.wFunc, winapi::FO_DELETE);
    EXPECT_EQ(record.fFlags, 0x14); // silent, no confirmation, no recycle bin
    // pFrom is a list ended by two NULs, as SHFILEOPSTRUCTA requires. The 9 bytes compared are the
    // 6 characters of the path, its NUL, the list's extra NUL and one further NUL.
    EXPECT_EQ(std::string(record.pFrom, 9), std::string("C:\\SET\0\0", 9));
    EXPECT_STREQ(record.pTo, "");
    EXPECT_FALSE(record.fAnyOperationsAborted);
    EXPECT_EQ(record.hNameMappings, nullptr);
    EXPECT_EQ(record.lpszProgressTitle, nullptr);
}

TEST_F(OPshellTest, OpeningsAreHandedToTheShell)
{
    ShellOpenDocument(&otherWindow_, "C:\\SET\\A.TXT");
    ShellOpenDocument(nullptr, "C:\\SET\\SUB");
    // As with ShellExecute, a result above 32 means success and 32 or less means failure.
    EXPECT_GT(ShellOpenWithArgs(&otherWindow_, "C:\\SET\\B.DAT", "/x y"), 32);
    EXPECT_GT(ShellOpenWithArgs(nullptr, "C:\\SET\\B.DAT", ""), 32); // the window is not used
    EXPECT_LE(ShellOpenWithArgs(nullptr, "C:\\NOSUCH.HTM", ""), 32);
    ShellOpenDocument(nullptr, "C:\\NOSUCH.HTM"); // nothing reported

    // Only the four openings that succeeded are expected in the log. The two attempts on
    // C:\NOSUCH.HTM leave no line.
    const auto opened = testing::stateLog(*machine_, "opened.log");
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_NE(opened[0].find("A.TXT"), std::string::npos);
    EXPECT_NE(opened[1].find("SUB"), std::string::npos);
    EXPECT_NE(opened[2].find("B.DAT /x y"), std::string::npos);
    // Empty arguments must add nothing to the logged command.
    EXPECT_EQ(opened[3].find("/x y"), std::string::npos);
}

} // namespace
} // namespace kivora
