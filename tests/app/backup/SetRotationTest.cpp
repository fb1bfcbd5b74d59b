// The generation rotation: which folders of a backup root go, which stay.
#include "BackupMachine.h"
#include "backup/SetRotation.h"
#include "winsim/machine/Clock.h"

#include <gtest/gtest.h>

namespace kivora::backup {
namespace {

using kivora::testing::BackupMachine;
using Names = std::vector<std::string>;

constexpr const char* kRoot = "C:\\BK";

// Names of everything FindFiles returns under the root, folders and files alike, so stray files
// count among the survivors.
Names entriesOf(const std::string& root)
{
    Names names;
    for (const auto& found : winapi::FindFiles(root + "\\*.*", 0x16))
        names.push_back(found.name);
    return names;
}

// A sorted copy, so the comparisons ignore the order in which FindFiles returns entries.
Names sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// DelBkFile keeps the newest sets, judged by the minute their codes stand for, up to the reserve
// count; with five kept of six, only Bk000050, the oldest, goes.
TEST(DelBkFile, KeepsTheNewestSetsUpToTheReserveCount)
{
    struct Row {
        const char* what;
        const char* now;
        Names folders; // the last one is the run's own set
        Names files;   // plain files in the root
        int reserve;
        Names survivors;
    } rows[] = {
        {"reserve 5, six sets",
         "1999-01-01 10:00",
         {"Bk000100", "Bk000050", "Bk000200", "Bk000150", "Bk000250", "Bk000258"},
         {},
         5,
         {"Bk000100", "Bk000150", "Bk000200", "Bk000250", "Bk000258"}},
        {"reserve 1", "1999-01-01 10:00", {"Bk000100", "Bk000200", "Bk000258"}, {}, 1, {"Bk000258"}},
        {"reserve lowered from 10 to 3",
         "1999-01-01 10:00",
         {"Bk000010", "Bk000020", "Bk000030", "Bk000040", "Bk000050", "Bk000060", "Bk000070", "Bk000080", "Bk000090",
          "Bk0000A0", "Bk000258"},
         {},
         3,
         {"Bk000090", "Bk0000A0", "Bk000258"}},
        {"fewer sets than the reserve", "1999-01-01 10:00", {"Bk000100", "Bk000258"}, {}, 5, {"Bk000100", "Bk000258"}},
        {"bait that is no set survives",
         "1999-01-01 10:00",
         {"bk12345z", "Bk1234", "BK000001", "bk000002", "Bk0000001", "BkPHOTOS", "Bk000100", "Bk000258"},
         {"Bk000003"},
         1,
         {"BK000001", "Bk0000001", "Bk000003", "Bk000258", "Bk1234", "BkPHOTOS", "bk000002", "bk12345z"}},
        // After the wrap the newest sets have the smallest codes; age decides, not the text.
        {"sets across the wrap",
         "2030-11-24 22:00",
         {"BkFFFF00", "BkFFFFF0", "Bk000010", "Bk000068"},
         {},
         2,
         {"Bk000010", "Bk000068"}},
        // A set from a clock that ran ahead is newer than the run's, yet the run's own stays.
        {"the run's own set stays", "1999-01-01 10:00", {"Bk000280", "Bk000100", "Bk000258"}, {}, 1, {"Bk000258"}},
        {"reserve below one counts as one", "1999-01-01 10:00", {"Bk000100", "Bk000258"}, {}, 0, {"Bk000258"}},
    };
    // Each row builds its own machine at its own time, and that machine is gone before the next
    // row's starts.
    for (const auto& row : rows) {
        // At 2030-11-24 22:00 the run's set is Bk000068, 105 minutes after 0xFFFFFF at 20:15;
        // Bk000010 is also past the wrap, while BkFFFF00 and BkFFFFF0 are older and go.
        SCOPED_TRACE(row.what);
        BackupMachine pc("win98", "en", row.now);
        BackupMachine::makeFolder(kRoot);
        for (const auto& name : row.folders)
            BackupMachine::makeSet(std::string(kRoot) + "\\" + name);
        for (const auto& name : row.files)
            BackupMachine::write(std::string(kRoot) + "\\" + name, "x");
        // The run's own set is the last folder of the row, passed by its bare name.
        const auto result = DelBkFile(kRoot, row.reserve, *winsim::Clock::parse(row.now), row.folders.back());
        // Only folders named "Bk" and six hex digits are counted: the "BK" and "bk" spellings, a
        // non-hex "z", wrong lengths and the plain file Bk000003 all remain.
        EXPECT_EQ(sorted(entriesOf(kRoot)), sorted(row.survivors));
        // Every deletion the rotation tried succeeded.
        EXPECT_TRUE(result.notDeleted.empty());
    }
}

// Deletion goes by age, Bk000100 before Bk000200, and a set goes with its subfolder and files
// whatever attributes they carry; a root of "C:\\" gives paths without a doubled backslash.
TEST(DelBkFile, DeletesTheOldestFirstWithEverythingInThem)
{
    BackupMachine pc("win98", "en", "1999-01-01 10:00");
    for (const char* set : {"C:\\Bk000200", "C:\\Bk000100", "C:\\Bk000258"})
        BackupMachine::makeSet(set);
    BackupMachine::makeFolder("C:\\Bk000100\\repair");
    BackupMachine::write("C:\\Bk000100\\repair\\sam._", "x");
    BackupMachine::write("C:\\Bk000100\\USER.DAT", "x");
    winapi::FsoSetAttributes("C:\\Bk000100\\USER.DAT", 0x07);
    winapi::FsoSetAttributes("C:\\Bk000100", 0x01);

    const auto result = DelBkFile("C:\\", 1, *winsim::Clock::parse("1999-01-01 10:00"), "Bk000258");
    EXPECT_EQ(result.deleted, (Names{"C:\\Bk000100", "C:\\Bk000200"}));
    EXPECT_FALSE(BackupMachine::exists("C:\\Bk000100"));
    // The system's own USER.DAT, with the same name as the one in the deleted set, is untouched.
    EXPECT_TRUE(BackupMachine::exists("C:\\WINDOWS\\USER.DAT"));
}

} // namespace
} // namespace kivora::backup
