// The archiver's command lines on a machine: a folder packed, turned into a
// self-extracting program, and unpacked again by starting that program.
#include "platform/LhaArchiver.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"
#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

namespace kivora {
namespace {

using winsim::testing::TestMachine;

class LhaArchiverTest : public ::testing::Test {
protected:
    // A Japanese Windows 98 machine, so paths are Shift-JIS bytes and the system files exist to be
    // copied.
    TestMachine machine{"win98", "ja"};
    winsim::FileSystem& files() { return machine->files(); }

    // Builds C:\SET\BKLZH with copies of USER.DAT and WIN.INI plus a batch file.
    void makeSet()
    {
        files().createDirectory("C:\\SET");
        files().createDirectory("C:\\SET\\BKLZH");
        files().copyFile("C:\\WINDOWS\\USER.DAT", "C:\\SET\\BKLZH\\USER.DAT", false);
        files().copyFile("C:\\WINDOWS\\WIN.INI", "C:\\SET\\BKLZH\\WIN.INI", false);
        files().writeFile("C:\\SET\\BKLZH\\RESTOR.BAT", "copy USER.DAT C:\\WINDOWS\r\n");
    }
};

TEST_F(LhaArchiverTest, SelfExtractingSetGivesTheFilesBackByteForByte)
{
    makeSet();
    // Contents are read before anything is packed, because the folder is deleted before the
    // comparison.
    const auto user = *files().readFile("C:\\SET\\BKLZH\\USER.DAT");
    const auto bat = *files().readFile("C:\\SET\\BKLZH\\RESTOR.BAT");
    // RunUnlha returns 0 on success. The first line packs the folder into Kivorasfx.lzh, and the
    // second turns it into Kivorasfx.exe in C:\SET.
    EXPECT_EQ(RunUnlha("a -r2 -x1 -a2 -jss \"C:\\SET\\Kivorasfx.lzh\" \"C:\\SET\\BKLZH\\\""), 0);
    EXPECT_EQ(RunUnlha("s -r2 -x1 -a2 -gu1 -jyo \"C:\\SET\\Kivorasfx\" \"C:\\SET\\\""), 0);
    ASSERT_TRUE(files().exists("C:\\SET\\Kivorasfx.exe"));
    // With the folder and the .lzh gone, the files can only come back from the .exe.
    files().deleteFolderForced("C:\\SET\\BKLZH");
    files().deleteFile("C:\\SET\\Kivorasfx.lzh");

    // Starting the program is expected to unpack it in place.
    auto task = winsim::startTask(*machine, "C:\\SET\\Kivorasfx.exe", "", 1);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->kind, "sfx");
    EXPECT_EQ(files().readFile("C:\\SET\\USER.DAT"), user);
    EXPECT_EQ(files().readFile("C:\\SET\\RESTOR.BAT"), bat);
    // The unpacked USER.DAT is expected to carry these four attributes.
    EXPECT_EQ(files().attributes("C:\\SET\\USER.DAT"),
              winsim::kReadOnly | winsim::kHidden | winsim::kSystem | winsim::kArchive);
}

TEST_F(LhaArchiverTest, JapaneseNamesWhoseSecondByteIsABackslashSurvive)
{
    makeSet();
    // "表" and "ソ" end in 0x5C in Shift-JIS.
    const std::string folder = winsim::text::fromUtf8("C:\\SET\\BKLZH\\ソフト", 932);
    const std::string file = winsim::text::fromUtf8("C:\\SET\\BKLZH\\ソフト\\表.txt", 932);
    ASSERT_EQ(files().createDirectory(folder), winapi::ERROR_SUCCESS);
    ASSERT_EQ(files().writeFile(file, "data"), winapi::ERROR_SUCCESS);
    LhaArchive("C:\\SET\\BKLZH\\", "C:\\SET\\J.lzh");
    files().createDirectory("C:\\OUT");
    LhaExtract("C:\\SET\\J.lzh", "C:\\OUT");
    // The name is converted again because the extracted file is looked up by its Shift-JIS bytes.
    EXPECT_EQ(files().readFile(winsim::text::fromUtf8("C:\\OUT\\ソフト\\表.txt", 932)), "data");
}

TEST_F(LhaArchiverTest, ArchiveAndExtractUseTheFolderForms)
{
    makeSet();
    // Callers add the backslash themselves, so the folder arrives with two.
    LhaArchive("C:\\SET\\BKLZH\\", "C:\\SET\\NS.lzh");
    ASSERT_TRUE(files().exists("C:\\SET\\NS.lzh"));
    files().createDirectory("C:\\OUT");
    LhaExtract("C:\\SET\\NS.lzh", "C:\\OUT");
    EXPECT_EQ(files().readFile("C:\\OUT\\WIN.INI"), files().readFile("C:\\WINDOWS\\WIN.INI"));
    EXPECT_EQ(files().readFile("C:\\OUT\\RESTOR.BAT"), files().readFile("C:\\SET\\BKLZH\\RESTOR.BAT"));
}

TEST_F(LhaArchiverTest, MissingArchiveLeavesNothingAndReportsFailure)
{
    // A missing archive must give a nonzero result and must not create the output folder.
    EXPECT_NE(RunUnlha("e -x1m1 \"C:\\NONE.lzh\" \"C:\\OUT\"\\ *"), 0);
    EXPECT_FALSE(files().exists("C:\\OUT"));
}

} // namespace
} // namespace kivora
