// The rewriting behind the mail windows: the Netscape folder from the
// registry, paths in exports and in nsreg.dat, joined exports and the
// Store Root values left out.
#include "mailbackup/MailText.h"
#include "winsim/TestMachine.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

namespace kivora::mailbackup {
namespace {

// Every test runs while a Japanese Windows 98 machine exists.
class MailTextTest : public ::testing::Test {
protected:
    winsim::testing::TestMachine machine{"win98", "ja"}; // Shift-JIS text
};

// Each row expects the path cut after the component that contains "Netscape" in any case. A path
// without such a component, or not starting at a drive, gives an empty string.
TEST_F(MailTextTest, TheNetscapeFolderEndsWithTheFolderThatNamesNetscapeInAnyCase)
{
    struct Row {
        const char* value;
        const char* folder;
    } rows[] = {
        {"C:\\Program Files\\Netscape\\Communicator\\Program", "C:\\Program Files\\Netscape"},
        {"C:\\PROGRAM FILES\\NETSCAPE\\COMMUNICATOR\\PROGRAM", "C:\\PROGRAM FILES\\NETSCAPE"},
        {"D:\\Apps\\Netscape Communicator\\Program", "D:\\Apps\\Netscape Communicator"},
        {"C:\\Netscape", "C:\\Netscape"},
        {"C:\\Program Files\\Communicator\\Program", ""}, // no guess such as "C:\Prog"
        {"err", ""},
        {"Netscape\\Program", ""}, // not a full path
    };
    for (const auto& row : rows)
        EXPECT_EQ(NetscapeFolder(row.value), row.folder) << row.value;
}

// The old prefix is replaced where it ends the value or is followed by an escaped separator. The
// rest keeps its own case ("users"). "Netscape2" is a different folder and stays; the key line has
// no path starting with the prefix.
TEST_F(MailTextTest, PathsAreReplacedAsWholePathsOrPathStartsInAnyCase)
{
    struct Row {
        const char* line;
        const char* rewritten;
    } rows[] = {
        {"\"DirRoot\"=\"C:\\\\Netscape\\\\Users\"", "\"DirRoot\"=\"D:\\\\Net\\\\Users\""},
        {"\"DirRoot\"=\"c:\\\\netscape\\\\users\"", "\"DirRoot\"=\"D:\\\\Net\\\\users\""},
        {"\"Home\"=\"C:\\\\Netscape\"", "\"Home\"=\"D:\\\\Net\""},
        {"\"Other\"=\"C:\\\\Netscape2\\\\Users\"", "\"Other\"=\"C:\\\\Netscape2\\\\Users\""},
        {"\"Both\"=\"C:\\\\Netscape;C:\\\\Netscape\\\\x\"", "\"Both\"=\"D:\\\\Net;D:\\\\Net\\\\x\""},
        {"[HKEY_CURRENT_USER\\Software\\Netscape]", "[HKEY_CURRENT_USER\\Software\\Netscape]"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ReplacePathPrefix(row.line, "C:\\\\Netscape", "D:\\\\Net"), row.rewritten) << row.line;
    // An empty old prefix leaves the text unchanged.
    EXPECT_EQ(ReplacePathPrefix("C:\\\\Netscape", "", "D:"), "C:\\\\Netscape");
}

TEST_F(MailTextTest, BackslashesAreDoubledOnlyWhereTheyAreCharactersOfTheirOwn)
{
    // ソ is 83 5C in Shift-JIS: its second byte is no separator.
    const std::string path = winsim::text::fromUtf8("C:\\ソフト\\Mail", 932);
    // The 5C trail byte of ソ stays single, so only backslashes standing as characters of their own
    // are doubled.
    EXPECT_EQ(DoubledBackslashes(path), winsim::text::fromUtf8("C:\\\\ソフト\\\\Mail", 932));
}

TEST_F(MailTextTest, TheRegistryFileIsRewrittenInPlaceOnlyWhenTheLengthsAgree)
{
    // The old path is 11 bytes. The file is built so that each placed path can be checked at a
    // known offset.
    const std::string old = "C:\\Netscape";
    // Any offset (odd ones too), before a NUL or a separator, in any case,
    // far past 32 KB; a longer folder name is no match.
    std::string file(40001, 'x');
    // Offset 3 is odd: the 11-byte path plus a NUL fills 12 bytes.
    file.replace(3, 12, old + '\0');
    // A lower-case copy is placed past 32 KB, followed by a separator; it fills 17 bytes.
    file.replace(35001, 17, "c:\\netscape\\Users");
    // The old path followed by "2" and a NUL (13 bytes) names a longer folder and must not match.
    file.replace(38000, 13, old + std::string("2\0", 2));
    // A distinct last byte shows that the end of the file is copied too.
    file.back() = '\x7f';

    // "E:\Browsers" is 11 bytes like "C:\Netscape", so both real matches are replaced in place and
    // the size is kept.
    const RegistryFileRewrite same = RewriteRegistryFile(file, old, "E:\\Browsers");
    EXPECT_TRUE(same.structureKept);
    EXPECT_EQ(same.replaced, 2);
    ASSERT_EQ(same.bytes.size(), file.size());
    EXPECT_EQ(same.bytes.substr(3, 12), std::string("E:\\Browsers") + '\0');
    EXPECT_EQ(same.bytes.substr(35001, 17), "E:\\Browsers\\Users");
    EXPECT_EQ(same.bytes.substr(38000, 12), old + "2");
    EXPECT_EQ(same.bytes.back(), '\x7f');

    // "D:\Net" is 6 bytes. Since the lengths differ, nothing is replaced, structureKept is false
    // and the bytes come back unchanged.
    const RegistryFileRewrite longer = RewriteRegistryFile(file, old, "D:\\Net");
    EXPECT_FALSE(longer.structureKept);
    EXPECT_EQ(longer.bytes, file);

    // When the old path does not occur, the structure counts as kept and the replaced count is
    // zero.
    const RegistryFileRewrite elsewhere = RewriteRegistryFile(file, "C:\\Mozilla", "D:\\Net");
    EXPECT_TRUE(elsewhere.structureKept);
    EXPECT_EQ(elsewhere.replaced, 0);
}

TEST_F(MailTextTest, JoinedExportsKeepOneHeader)
{
    const std::string first = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"1\"\r\n";
    const std::string second = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\B]\r\n@=\"2\"\r\n";
    // The second export's "REGEDIT4" header and its blank line are dropped. One blank line then
    // separates the two bodies.
    EXPECT_EQ(JoinExports(first, second),
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"1\"\r\n\r\n[HKEY_LOCAL_MACHINE\\B]\r\n@=\"2\"\r\n");
}

TEST_F(MailTextTest, OnlyTheStoreRootValueAndItsContinuationLinesAreLeftOut)
{
    const std::vector<std::string> lines = {
        "[HKEY_CURRENT_USER\\Identities\\{X}\\Software\\Microsoft\\Outlook Express\\5.0]",
        "\"Welcome Message\"=dword:00000000",
        "\"Store Root\"=hex(2):25,55,73,\\",
        "  65,72,00",
        "",
        "[HKEY_CURRENT_USER\\Identities\\{X}\\Software\\Microsoft\\Outlook Express\\5.0\\Mail]",
        "\"store root\"=\"C:\\\\Mail\"",
        "\"Safe Attachments\"=dword:00000001",
    };
    EXPECT_EQ(WithoutStoreRoot(lines), (std::vector<std::string>{lines[0], lines[1], lines[4], lines[5], lines[7]}));
}

TEST_F(MailTextTest, UserProfileIsTheApplicationDataFoldersParentInAnyCase)
{
    const std::string appData = "C:\\WINDOWS\\Profiles\\taro\\Application Data";
    // %UserProfile% in either case is replaced by the parent of the Application Data folder.
    for (const char* root : {"%UserProfile%\\Application Data\\Identities\\{X}\\Microsoft\\Outlook Express",
                             "%USERPROFILE%\\Application Data\\Identities\\{X}\\Microsoft\\Outlook Express"})
        EXPECT_EQ(ExpandUserProfile(root, appData),
                  "C:\\WINDOWS\\Profiles\\taro\\Application Data\\Identities\\{X}\\Microsoft\\Outlook Express");
    // A path without the variable is returned unchanged.
    EXPECT_EQ(ExpandUserProfile("C:\\Mail", appData), "C:\\Mail");
}

} // namespace
} // namespace kivora::mailbackup
