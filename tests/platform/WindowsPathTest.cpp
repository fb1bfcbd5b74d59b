// Windows paths as code-page bytes: in Shift-JIS "表" is 0x95 0x5C, whose
// second byte is a backslash that is not a separator.
#include "platform/WindowsPath.h"
#include "winsim/TestMachine.h"

#include <gtest/gtest.h>

namespace kivora {
namespace {

const std::string kHyo = "\x95\x5c"; // 表

TEST(WindowsPath, PiecesOfPathsInShiftJis)
{
    // The ja machine uses the Shift-JIS code page, so 0x95 0x5C is read as one character, not as a
    // byte followed by a separator.
    winsim::testing::TestMachine machine("win98", "ja");
    struct Case {
        std::string path;
        bool endsWithBackslash;
        std::string withoutTrailing;
        std::string parent;
        std::string lastPiece;
    };
    const Case cases[] = {
        {"C:\\", true, "C:", "", ""},
        {"C:", false, "C:", "", "C:"},
        {"C:\\TEMP\\", true, "C:\\TEMP", "C:\\", ""},
        {"C:\\TEMP", false, "C:\\TEMP", "C:\\", "TEMP"},
        {"C:\\A\\B.TXT", false, "C:\\A\\B.TXT", "C:\\A", "B.TXT"},
        {"C:\\" + kHyo, false, "C:\\" + kHyo, "C:\\", kHyo},
        {"C:\\" + kHyo + "\\", true, "C:\\" + kHyo, "C:\\", ""},
        {"C:\\" + kHyo + "\\X", false, "C:\\" + kHyo + "\\X", "C:\\" + kHyo, "X"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndsWithBackslash(c.path), c.endsWithBackslash) << c.path;
        EXPECT_EQ(WithoutTrailingBackslash(c.path), c.withoutTrailing) << c.path;
        EXPECT_EQ(ParentFolder(c.path), c.parent) << c.path;
        EXPECT_EQ(LastPathPiece(c.path), c.lastPiece) << c.path;
    }
    // JoinPath adds a separator after kHyo although its last byte is 0x5C, but adds none after
    // C:\.
    EXPECT_EQ(JoinPath("C:\\" + kHyo, "A.TXT"), "C:\\" + kHyo + "\\A.TXT");
    EXPECT_EQ(JoinPath("C:\\", "A.TXT"), "C:\\A.TXT");
}

TEST(WindowsPath, DotsResolved)
{
    winsim::testing::TestMachine machine("win98", "ja");
    // .. never climbs above the drive root, and a trailing backslash is dropped. A path without a
    // drive is left as it stands.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\WINDOWS\\..", "C:\\"},    {"C:\\A\\.\\B\\..\\C\\", "C:\\A\\C"},
        {"C:\\..\\..\\A", "C:\\A"},     {"C:\\" + kHyo + "\\..\\" + kHyo, "C:\\" + kHyo},
        {"WINDOWS\\..", "WINDOWS\\.."},
    };
    for (const auto& [path, resolved] : cases)
        EXPECT_EQ(ResolveDots(path), resolved) << path;
}

TEST(WindowsPath, RootsAndAbsolutePaths)
{
    struct Case {
        const char* path;
        bool absolute;
        bool root;
    };
    // An absolute path needs a drive letter, a colon and a backslash. c: alone is a root but not
    // absolute, and 1: is no drive at all.
    const Case cases[] = {
        {"C:\\", true, true},   {"c:", false, true},      {"C:\\TEMP", true, false},
        {"TEMP", false, false}, {"\\TEMP", false, false}, {"1:\\", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
        EXPECT_EQ(IsDriveRoot(c.path), c.root) << c.path;
    }
}

} // namespace
} // namespace kivora
