// Compressed sets: the set folder ends with the catalogue and the
// self-extracting program, which gives back exactly what a plain set holds.
#include "BackupMachine.h"
#include "backup/LhaBk.h"
#include "platform/MachineDateFormat.h"
#include "backup/SetCatalogue.h"
#include "backup/SetContents.h"
#include "winsim/programs/Tasks.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kivora::backup {
namespace {

using kivora::testing::BackupMachine;

// Entry names in FindFiles order; the packed-folder check depends on that order.
std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& f : winapi::FindFiles(folder + "\\*.*", 0x16))
        names.push_back(f.name);
    return names;
}

class LhaBkTest : public ::testing::Test {
protected:
    // Every file call in these tests acts on this machine.
    BackupMachine bm{"win98", "ja", "1999-01-01 10:00"};
    const std::vector<std::string> list{"C:\\WINDOWS\\USER.DAT", "C:\\WINDOWS\\SYSTEM.DAT", "C:\\WINDOWS\\WIN.INI",
                                        "C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT"};
    // The current time, the machine's date formats and four header texts; a fresh context is made
    // for each writer call.
    SetWriteContext context() { return SetWriteContext{winapi::Now(), MachineDateFormats(), {"t1", "t2", "t3", "t4"}}; }
};

TEST_F(LhaBkTest, CompressedSetHoldsCatalogueAndProgramThatGivesTheCopiesBack)
{
    BackupMachine::makeFolder("C:\\PLAIN");
    // A plain set of the same list, used as the reference for what the packed set must give back.
    DoBackup("C:\\PLAIN", list, context());
    BackupMachine::makeFolder("C:\\PACKED");
    auto result = LhaBk("C:\\PACKED", list, context());
    EXPECT_TRUE(result.packed);
    EXPECT_TRUE(result.written.complete());
    const std::string catalogue = CatalogueName(winapi::Now());
    EXPECT_EQ(catalogue, "990101.txt");
    EXPECT_EQ(entries("C:\\PACKED"), (std::vector<std::string>{catalogue, "Kivorasfx.exe"}));
    // The packed set's catalogue is identical to the plain one.
    EXPECT_EQ(BackupMachine::read("C:\\PACKED\\" + catalogue), BackupMachine::read("C:\\PLAIN\\" + catalogue));

    // Running the program unpacks into its own folder; each copy and RESTOR.BAT must then equal
    // the plain set's.
    ASSERT_TRUE(winsim::startTask(*bm.machine(), "C:\\PACKED\\Kivorasfx.exe", "", 1));
    for (const char* name : {"USER.DAT", "SYSTEM.DAT", "WIN.INI", "CONFIG.SYS", "AUTOEXEC.BAT", "RESTOR.BAT"})
        EXPECT_EQ(BackupMachine::read(std::string("C:\\PACKED\\") + name),
                  BackupMachine::read(std::string("C:\\PLAIN\\") + name))
            << name;
    // Attributes are given back too, not only the contents.
    EXPECT_EQ(BackupMachine::attributes("C:\\PACKED\\USER.DAT"), BackupMachine::attributes("C:\\PLAIN\\USER.DAT"));
}

TEST_F(LhaBkTest, ArchiveReadableByAnotherLhaTool)
{
    // Skips when no lha command is found on the host.
    if (std::system("command -v lha >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "lhasa (lha) is not installed";
    BackupMachine::makeFolder("C:\\PACKED");
    ASSERT_TRUE(LhaBk("C:\\PACKED", list, context()).packed);
    auto host = bm.machine()->files().hostPath("C:\\PACKED\\Kivorasfx.exe");
    // "lha t" tests the archive's integrity on the host path; the path is quoted to keep it one
    // argument.
    const std::string command = "lha t '" + host->string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(LhaBkTest, WhenTheArchiverFailsTheCopiesStay)
{
    BackupMachine::makeFolder("C:\\PACKED");
    // A folder in the program's place: the archiver cannot write it.
    BackupMachine::makeFolder("C:\\PACKED\\Kivorasfx.exe");
    auto result = LhaBk("C:\\PACKED", list, context());
    EXPECT_FALSE(result.packed);
    // The copies stay in the BKLZH sub-folder.
    EXPECT_EQ(BackupMachine::read("C:\\PACKED\\BKLZH\\WIN.INI"), BackupMachine::read("C:\\WINDOWS\\WIN.INI"));
    EXPECT_TRUE(BackupMachine::exists("C:\\PACKED\\BKLZH\\RESTOR.BAT"));
    EXPECT_FALSE(BackupMachine::exists("C:\\PACKED\\Kivorasfx.lzh"));
    // The catalogue stays with the copies; the set itself claims nothing.
    EXPECT_TRUE(BackupMachine::exists("C:\\PACKED\\BKLZH\\990101.txt"));
    EXPECT_FALSE(BackupMachine::exists("C:\\PACKED\\990101.txt"));
    // The set is not complete, since its own folder holds neither the catalogue nor the program.
    EXPECT_FALSE(IsCompleteSet("C:\\PACKED"));
}

} // namespace
} // namespace kivora::backup
