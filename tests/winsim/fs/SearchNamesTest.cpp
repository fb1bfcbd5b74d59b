// The directory search on the names users really have: Shift-JIS names
// whose second byte is 0x5C (the byte of '\'), and patterns that name an
// entry by its short 8.3 name, as FindFirstFile matches both.
#include "winsim/TestMachine.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

namespace winsim {
namespace {

using testing::TestMachine;

using testing::foundNames;

// Code-page 932 bytes of a UTF-8 text.
std::string sjis(const char* utf8) { return text::fromUtf8(utf8, 932); }

constexpr std::uint32_t kAll = kDirectory | kHidden | kSystem;

TEST(SearchNames, ShiftJisNamesEndingInByte5CAreFoundAndRemoved)
{
    TestMachine machine("win98", "ja");
    FileSystem& files = machine->files();
    // 表 and ソ end in the byte 0x5C; so does the folder "ソフト表".
    const std::string folder = "C:\\" + sjis("ソフト表");
    ASSERT_EQ(files.createDirectory(folder), ERROR_SUCCESS);
    ASSERT_EQ(files.writeFile(folder + "\\" + sjis("予定表.txt"), "plan"), ERROR_SUCCESS);
    ASSERT_EQ(files.writeFile(folder + "\\" + sjis("ソ"), "so"), ERROR_SUCCESS);
    ASSERT_EQ(files.writeFile("C:\\WINDOWS\\" + sjis("ソフト.ini"), "[a]"), ERROR_SUCCESS);

    struct Row {
        std::string pattern;
        std::vector<std::string> expected;
    } rows[] = {
        {folder + "\\" + sjis("予定表.txt"), {sjis("予定表.txt")}},
        {folder + "\\*.txt", {sjis("予定表.txt")}},
        {folder + "\\" + sjis("ソ"), {sjis("ソ")}},
        {folder + "\\", {sjis("ソ"), sjis("予定表.txt")}},
        {"C:\\" + sjis("ソフト表"), {sjis("ソフト表")}},
        {"C:\\WINDOWS\\" + sjis("ソ*.ini"), {sjis("ソフト.ini")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(text::toUtf8(row.pattern, 932));
        EXPECT_EQ(foundNames(files.find(row.pattern, kAll)), row.expected);
    }

    // Deleting by pattern splits the pattern the same way.
    EXPECT_EQ(files.deleteMatching(folder + "\\*.txt"), ERROR_SUCCESS);
    EXPECT_EQ(foundNames(files.find(folder + "\\*.*", kAll)), std::vector<std::string>{sjis("ソ")});
    EXPECT_EQ(files.deleteFolderForced("C:\\" + sjis("ソフト表")), ERROR_SUCCESS);
    EXPECT_FALSE(files.exists(folder));
}

TEST(SearchNames, PatternsMatchShortNamesAsWellAsLongOnes)
{
    TestMachine machine("win98", "en");
    FileSystem& files = machine->files();
    files.createDirectory("C:\\My Documents"); // a new machine may have it
    ASSERT_EQ(files.writeFile("C:\\My Documents\\Quarterly report.doc", "q"), ERROR_SUCCESS);
    ASSERT_EQ(files.writeFile("C:\\My Documents\\Quarterly plan.doc", "p"), ERROR_SUCCESS);
    ASSERT_EQ(files.writeFile("C:\\My Documents\\notes.txt", "n"), ERROR_SUCCESS);

    // The first search of a folder gives every entry its short name in name
    // order: "Quarterly plan.doc" is QUARTE~1, "Quarterly report.doc" QUARTE~2.
    struct Row {
        const char* pattern;
        std::vector<std::string> expected;
    } rows[] = {
        {"C:\\MYDOCU~1\\*.doc", {"Quarterly plan.doc", "Quarterly report.doc"}},
        {"C:\\MYDOCU~1\\QUARTE~2.DOC", {"Quarterly report.doc"}},
        {"C:\\My Documents\\quarte~1.doc", {"Quarterly plan.doc"}},
        {"C:\\My Documents\\QUART*~2.*", {"Quarterly report.doc"}},
        {"C:\\My Documents\\*~?.DOC", {"Quarterly plan.doc", "Quarterly report.doc"}},
        {"C:\\My Documents\\NOTES~1.TXT", {}},
        {"C:\\My Documents\\QUARTE~3.DOC", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(foundNames(files.find(row.pattern, kAll)), row.expected);
    }
    // The names a search matched are the names the entries keep.
    EXPECT_EQ(files.shortPath("C:\\My Documents\\Quarterly report.doc"), "C:\\MYDOCU~1\\QUARTE~2.DOC");
    EXPECT_EQ(machine.reopen()->files().readFile("C:\\MYDOCU~1\\QUARTE~2.DOC"), "q");
    const auto found = files.find("C:\\MYDOCU~1\\QUARTE~2.DOC", kAll);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].shortName, "QUARTE~2.DOC");
    EXPECT_EQ(found[0].size, 1u);
}

} // namespace
} // namespace winsim
