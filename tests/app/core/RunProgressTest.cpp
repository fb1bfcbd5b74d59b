// The progress line of a long run on a terminal: counts and sizes that
// read right, the Windows path in the terminal's text, a new count when
// packing starts, and one line end when the run ends.
#include "app/RunProgress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kivora {
namespace {

using Kind = winapi::HostProgress::Kind;

TEST(RunProgressTest, LineTellsFilesBytesAndTheFileAtHand)
{
    struct Case {
        std::uint64_t files, bytes;
        Kind kind;
        const char* expected;
    };
    const Case cases[] = {
        {1, 512, Kind::FileCopied, "kivora: 1 file, 0.5 KB copied; C:\\WINDOWS\\USER.DAT"},
        {12, 3 * 1024 * 1024 + 100 * 1024, Kind::FileCopied, "kivora: 12 files, 3.1 MB copied; C:\\WINDOWS\\USER.DAT"},
        {2, 2048, Kind::FilePacked, "kivora: packing: 2 files, 2.0 KB read; C:\\WINDOWS\\USER.DAT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLine(c.files, c.bytes, c.kind, "C:\\WINDOWS\\USER.DAT"), c.expected);
}

TEST(RunProgressTest, ATerminalGetsOneRewrittenLine)
{
    std::ostringstream terminal;
    {
        RunProgress progress(&terminal);
        progress.report({Kind::FileCopied, "C:\\A", 1024});
        progress.report({Kind::FileCopied, "C:\\B", 1024});
        progress.report({Kind::FilePacked, "C:\\A", 1024});
        progress.finish();
        progress.finish(); // a second end adds no empty line
    }
    EXPECT_EQ(terminal.str(), "\r\033[Kkivora: 1 file, 1.0 KB copied; C:\\A"
                              "\r\033[Kkivora: 2 files, 2.0 KB copied; C:\\B"
                              "\r\033[Kkivora: packing: 1 file, 1.0 KB read; C:\\A\n");
}

} // namespace
} // namespace kivora
