// What a long run tells the host: every file copied, once, with its size;
// every file the archiver reads while it packs, as it opens and as it is
// read, up to its size; nothing for failed copies, listings or extraction.
#include "winsim/TestMachine.h"
#include "winsim/api/Archiver.h"
#include "winsim/api/Files.h"
#include "winsim/api/Host.h"

#include "winsim/programs/MachineVolume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace winsim {
namespace {

using namespace winapi;
using testing::TestMachine;

struct Seen {
    std::vector<HostProgress> reports;
    Seen()
    {
        SetHostProgressObserver([this](const HostProgress& p) { reports.push_back(p); });
    }
    ~Seen() { SetHostProgressObserver(nullptr); }
};

TEST(HostProgress, CopiesAndPackingAreToldWithTheirSizes)
{
    TestMachine m("win98", "en");
    ASSERT_TRUE(CreateDirectoryA("C:\\SRC", nullptr));
    ASSERT_TRUE(WriteTextFile("C:\\SRC\\A.TXT", std::string(3000, 'a')));
    ASSERT_TRUE(WriteTextFile("C:\\SRC\\B.TXT", "bb"));
    Seen seen;

    ASSERT_TRUE(CopyFileA("C:\\SRC\\A.TXT", "C:\\A.TXT", 0));
    EXPECT_FALSE(CopyFileA("C:\\SRC\\NONE.TXT", "C:\\N.TXT", 0));
    EXPECT_FALSE(CopyFileA("C:\\SRC\\B.TXT", "C:\\A.TXT", 1)); // exists: refused
    ASSERT_EQ(seen.reports.size(), 1u);
    EXPECT_EQ(seen.reports[0].kind, HostProgress::Kind::FileCopied);
    EXPECT_EQ(seen.reports[0].path, "C:\\SRC\\A.TXT");
    EXPECT_EQ(seen.reports[0].bytes, 3000u);

    // A file larger than the archiver's read step is told as it is read.
    const std::uint64_t bigSize = 2 * MachineVolume::kReadStep + 100;
    std::string big(bigSize, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 7919) >> 5);
    ASSERT_TRUE(WriteTextFile("C:\\SRC\\BIG.BIN", big));
    seen.reports.clear();
    ASSERT_EQ(Unlha(nullptr, "a \"C:\\P.LZH\" \"C:\\SRC\\\"", nullptr, 0), UNLHA_OK);
    std::map<std::string, std::vector<std::uint64_t>> doneByFile;
    for (const auto& report : seen.reports) {
        EXPECT_EQ(report.kind, HostProgress::Kind::FilePacked);
        doneByFile[report.path].push_back(report.done);
    }
    const std::map<std::string, std::uint64_t> sizes{
        {"C:\\SRC\\A.TXT", 3000}, {"C:\\SRC\\B.TXT", 2}, {"C:\\SRC\\BIG.BIN", bigSize}};
    ASSERT_EQ(doneByFile.size(), sizes.size());
    for (const auto& [path, done] : doneByFile) {
        SCOPED_TRACE(path);
        // From 0 when it opens, growing, to all of it; a file read again is not told again.
        EXPECT_EQ(done.front(), 0u);
        EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
        EXPECT_EQ(std::adjacent_find(done.begin(), done.end()), done.end());
        EXPECT_EQ(done.back(), sizes.at(path));
    }
    EXPECT_GE(doneByFile["C:\\SRC\\BIG.BIN"].size(), 4u); // opened, two steps, the end

    seen.reports.clear();
    ASSERT_TRUE(CreateDirectoryA("C:\\OUT", nullptr));
    EXPECT_EQ(Unlha(nullptr, "l \"C:\\P.LZH\"", nullptr, 0), UNLHA_OK);
    EXPECT_EQ(Unlha(nullptr, "e \"C:\\P.LZH\" \"C:\\OUT\\\"", nullptr, 0), UNLHA_OK);
    EXPECT_TRUE(seen.reports.empty());
}

} // namespace
} // namespace winsim
