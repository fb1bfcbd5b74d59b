// WritePrivateProfileStringA: the file before, the call, the file after. One
// row per Windows behaviour; every byte the call is not about must survive.
#include "ProfileFixture.h"

#include "winsim/api/Profile.h"

namespace winsim::testing {
namespace {

using namespace std::string_literals;

// The tests below need nothing beyond ProfileFixture, which supplies put, contents, visible, kFile
// and machine_.
class ProfileWrite : public ProfileFixture {};

// Each row first sets the file with put and then makes exactly one call, so a row's expected file
// is measured against its own before, not against what the previous row left.
TEST_F(ProfileWrite, ChangesOnlyWhatTheCallIsAbout)
{
    // Rows whose before or after needs an embedded NUL are written with the s suffix, so the
    // std::string keeps every byte past the \0 instead of stopping there.
    struct Row {
        const char* why;
        // Row fields, with before and after both nullopt meaning no file. A nullptr value deletes
        // the key, a nullptr key deletes the section, and a nullptr section makes the call fail.
        std::optional<std::string> before; // nullopt: no file
        const char* section;
        const char* key;
        const char* value;
        // Compared with the call's return as 1 or 0, so the TRUE and FALSE rows must match
        // exactly.
        BOOL result;
        std::optional<std::string> after;
    } rows[] = {
        {"creates the file", std::nullopt, "s", "k", "v", 1, "[s]\r\nk=v\r\n"},
        {"fills an empty file", "", "s", "k", "v", 1, "[s]\r\nk=v\r\n"},
        {"new key after the section's last key, before its blank lines", "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n", "s", "c",
         "3", 1, "[s]\r\na=1\r\nc=3\r\n\r\n[t]\r\nb=2\r\n"},
        {"new key before a comment that follows the last key", "[s]\r\na=1\r\n; about t\r\n[t]\r\n", "s", "b", "2", 1,
         "[s]\r\na=1\r\nb=2\r\n; about t\r\n[t]\r\n"},
        {"new key right after the header of a section without keys", "[s]\r\n; note\r\nodd line\r\n[t]\r\n", "s", "k",
         "v", 1, "[s]\r\nk=v\r\n; note\r\nodd line\r\n[t]\r\n"},
        {"new section at the end, no blank line put before it", "[s]\r\na=1\r\n", "t", "b", "2", 1,
         "[s]\r\na=1\r\n[t]\r\nb=2\r\n"},
        {"a blank line already there stays", "[s]\r\na=1\r\n\r\n", "t", "b", "2", 1,
         "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n"},
        {"last line without a break gets one before a new section", "[s]\r\na=1", "t", "b", "2", 1,
         "[s]\r\na=1\r\n[t]\r\nb=2\r\n"},
        {"last line without a break gets one before a new key", "[s]\r\na=1", "s", "b", "2", 1,
         "[s]\r\na=1\r\nb=2\r\n"},
        {"value replaced in place, other lines and their breaks kept", "; top\n[s]\n  A = old ; x\nodd\n\n[t]\r\nb=2",
         "s", "a", "new", 1, "; top\n[s]\nA=new\nodd\n\n[t]\r\nb=2"},
        {"existing names keep their spelling", "[Sec]\r\nKey=1\r\n", "SEC", "KEY", "2", 1, "[Sec]\r\nKey=2\r\n"},
        {"new names lose their spaces", std::nullopt, " s ", " k ", "v", 1, "[s]\r\nk=v\r\n"},
        {"value written as given", std::nullopt, "s", "k", " v ", 1, "[s]\r\nk= v \r\n"},
        {"value cut at a line break, so it adds no line", std::nullopt, "s", "k", "a\r\n[x]", 1, "[s]\r\nk=a\r\n"},
        {"empty value", std::nullopt, "s", "k", "", 1, "[s]\r\nk=\r\n"},
        {"same value again changes nothing", "[s]\nk=v", "s", "K", "v", 1, "[s]\nk=v"},
        {"key of the first of two sections", "[s]\r\na=1\r\n[s]\r\nb=2\r\n", "s", "b", "3", 1,
         "[s]\r\na=1\r\nb=3\r\n[s]\r\nb=2\r\n"},
        {"bytes before the first section kept, NULs too", "lead \0 bytes\r\n[s]\r\nk=1\r\n"s, "s", "k", "2", 1,
         "lead \0 bytes\r\n[s]\r\nk=2\r\n"s},
        {"NULL value deletes the key", "[s]\r\na=1\r\nb=2\r\n", "s", "A", nullptr, 1, "[s]\r\nb=2\r\n"},
        {"the section stays when its last key goes", "[s]\r\na=1\r\n", "s", "a", nullptr, 1, "[s]\r\n"},
        {"deleting a missing key changes nothing", "[s]\r\na=1\r\n", "s", "b", nullptr, 1, "[s]\r\na=1\r\n"},
        {"deleting from a missing file creates none", std::nullopt, "s", "a", nullptr, 1, std::nullopt},
        {"NULL key deletes the section's header and entries, not its comments",
         "[s]\r\na=1\r\n; c\r\nb=2\r\n\r\n[t]\r\nc=3\r\n", "S", nullptr, "ignored", 1, "; c\r\n\r\n[t]\r\nc=3\r\n"},
        {"NULL section is refused", "[s]\r\na=1\r\n", nullptr, "a", "2", 0, "[s]\r\na=1\r\n"},
        {"all NULL only flushes, and says FALSE", "[s]\r\na=1\r\n", nullptr, nullptr, nullptr, 0, "[s]\r\na=1\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        put(row.before);
        EXPECT_EQ(winapi::WritePrivateProfileStringA(row.section, row.key, row.value, kFile), row.result);
        // The whole file is compared, not just the touched line. So a lost comment, a changed line
        // break or a dropped leading byte anywhere fails the row.
        EXPECT_EQ(visible(contents()), visible(row.after));
    }
}

// What one program writes, another reads back: the functions agree with
// each other on every form the writer produces.
TEST_F(ProfileWrite, ReadsBackWhatItWrote)
{
    // This section uses bare \n breaks and must keep them. The sections the rows add get \r\n, as
    // the final expected file shows.
    put("[Other]\nx=1\n");
    struct Row {
        const char* section;
        const char* key;
        const char* value;
        // What the reader returns, which can differ from what was stored. "  v  " reads back as
        // "v", and "\" v \"" reads back as " v ", with the quotes gone and the inner blanks kept.
        const char* readBack;
    } rows[] = {
        {"kivoraMain", "Top", "2250", "2250"}, {"KIVORAMAIN", "top", "2300", "2300"},
        {"auto", "languege", "1", "1"},        {"path", "path", "C:\\KIVORA\\Bk", "C:\\KIVORA\\Bk"},
        {"padded", "k", "  v  ", "v"},         {"quoted", "k", "\" v \"", " v "},
    };
    // The rows share one file and run in order. So the second row, spelled "KIVORAMAIN"/"top",
    // finds the section and key the first row made and replaces 2250 with 2300 under the first
    // spelling.
    for (const auto& row : rows) {
        ASSERT_TRUE(winapi::WritePrivateProfileStringA(row.section, row.key, row.value, kFile));
        char buffer[64];
        // "no ent" comes back only if the reader misses the key, so a failed lookup shows up as a
        // mismatch rather than an empty string.
        winapi::GetPrivateProfileStringA(row.section, row.key, "no ent", buffer, sizeof buffer, kFile);
        EXPECT_STREQ(buffer, row.readBack) << row.section << "/" << row.key;
    }
    // Six rows leave five sections because the first two share one. Values are stored exactly as
    // given, padding and quotes included, so the trimming seen in readBack is done only by the
    // reader.
    EXPECT_EQ(
        visible(contents()),
        visible("[Other]\nx=1\n[kivoraMain]\r\nTop=2300\r\n[auto]\r\nlanguege=1\r\n[path]\r\npath=C:\\KIVORA\\Bk\r\n"
                "[padded]\r\nk=  v  \r\n[quoted]\r\nk=\" v \"\r\n"));
}

TEST_F(ProfileWrite, NameWithoutPathIsCreatedInTheWindowsDirectory)
{
    ASSERT_TRUE(winapi::WritePrivateProfileStringA("s", "k", "v", "NEW.INI"));
    // A bare file name is placed under the machine's windowsDir, and the file is created with \r\n
    // breaks.
    EXPECT_EQ(machine_->files().readFile(machine_->facts().windowsDir + "\\NEW.INI"), "[s]\r\nk=v\r\n");
}

TEST_F(ProfileWrite, MissingFolderOrDriveIsRefused)
{
    // The empty name is refused along with a folder that does not exist and a drive that does not
    // exist.
    for (const char* file : {"C:\\NOFOLDER\\A.INI", "Q:\\A.INI", ""}) {
        EXPECT_FALSE(winapi::WritePrivateProfileStringA("s", "k", "v", file)) << file;
    }
    // A refused write must not create the folder that was missing.
    EXPECT_FALSE(machine_->files().exists("C:\\NOFOLDER"));
}

} // namespace
} // namespace winsim::testing
