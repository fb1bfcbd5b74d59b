// What a long run tells the host: every file copied and every file the
// archiver reads while it packs, each once, with its size; nothing for
// failed copies, listings or extraction.
#include "winsim/TestMachine.h"
#include "winsim/api/Archiver.h"
#include "winsim/api/Files.h"
#include "winsim/api/Host.h"

#include <gtest/gtest.h>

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

    seen.reports.clear();
    ASSERT_EQ(Unlha(nullptr, "a \"C:\\P.LZH\" \"C:\\SRC\\\"", nullptr, 0), UNLHA_OK);
    std::uint64_t bytes = 0;
    for (const auto& report : seen.reports) {
        EXPECT_EQ(report.kind, HostProgress::Kind::FilePacked);
        bytes += report.bytes;
    }
    EXPECT_EQ(seen.reports.size(), 2u);
    EXPECT_EQ(bytes, 3002u);

    seen.reports.clear();
    ASSERT_TRUE(CreateDirectoryA("C:\\OUT", nullptr));
    EXPECT_EQ(Unlha(nullptr, "l \"C:\\P.LZH\"", nullptr, 0), UNLHA_OK);
    EXPECT_EQ(Unlha(nullptr, "e \"C:\\P.LZH\" \"C:\\OUT\\\"", nullptr, 0), UNLHA_OK);
    EXPECT_TRUE(seen.reports.empty());
}

} // namespace
} // namespace winsim
