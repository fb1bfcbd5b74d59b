// GetPrivateProfileStringA on a file's content: one row per Windows
// behaviour, one loop over them.
#include "ProfileFixture.h"

#include "winsim/api/Profile.h"

#include <cstring>

namespace winsim::testing {
namespace {

using namespace std::string_literals;

class ProfileRead : public ProfileFixture {};

TEST_F(ProfileRead, FindsValuesAsWindowsDoes)
{
    struct Row {
        const char* why;
        std::optional<std::string> content; // nullopt: no file
        const char* section;
        const char* key;
        const char* fallback;
        // `expected` holds list names with the NUL after each one, but not the list's final NUL.
        // That final NUL is checked separately at buffer[got].
        std::string expected; // names of a list with their NULs, the final NUL left out
    } rows[] = {
        {"plain entry", "[s]\r\nk=v\r\n", "s", "k", "d", "v"},
        {"names ignore case", "[Section]\r\nKey=v\r\n", "SECTION", "kEY", "d", "v"},
        {"blanks around names and value in the file", "  [ s ]  \r\n \t k \t= \v v w \t\r\n", "s", "k", "d", "v w"},
        {"caller's names lose their spaces", "[s]\r\nk=v\r\n", "  s ", " k  ", "d", "v"},
        {"caller's tabs are kept, so no match", "[s]\r\nk=v\r\n", "s", "\tk", "d", "d"},
        {"double quotes go, blanks inside stay", "[s]\r\nk= \"  v  \" \r\n", "s", "k", "d", "  v  "},
        {"single quotes go", "[s]\r\nk='v'\r\n", "s", "k", "d", "v"},
        {"quotes that do not match stay", "[s]\r\nk=\"v'\r\n", "s", "k", "d", "\"v'"},
        {"only the outer pair goes", "[s]\r\nk=\"\"v\"\"\r\n", "s", "k", "d", "\"v\""},
        {"a lone quote stays", "[s]\r\nk=\"\r\n", "s", "k", "d", "\""},
        {"empty value is not missing", "[s]\r\nk=\r\n", "s", "k", "d", ""},
        {"missing key gives the default", "[s]\r\nk=v\r\n", "s", "x", "d", "d"},
        {"missing section gives the default", "[s]\r\nk=v\r\n", "t", "k", "d", "d"},
        {"missing file gives the default", std::nullopt, "s", "k", "d", "d"},
        {"default loses trailing spaces only", "", "s", "k", "  d\t  ", "  d\t"},
        {"default of spaces only", "", "s", "k", "   ", ""},
        {"NULL default is empty", "", "s", "k", nullptr, ""},
        {"first of two sections wins", "[s]\r\na=1\r\n[t]\r\n[S]\r\nb=2\r\n", "s", "b", "d", "d"},
        {"first of two keys wins", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "d", "1"},
        {"comment line is no entry", "[s]\r\n;k=1\r\n", "s", ";k", "d", "d"},
        {"line without '=' is no entry", "[s]\r\nk\r\n", "s", "k", "d", "d"},
        {"lines before the first section belong to none", "k=1\r\n[s]\r\n", "", "k", "d", "d"},
        {"'#' does not start a comment", "[s]\r\n#k=1\r\n", "s", "#k", "d", "1"},
        {"value keeps ';' and '='", "[s]\r\nk=a ; b=c\r\n", "s", "k", "d", "a ; b=c"},
        {"LF line breaks", "[s]\nk=v\n", "s", "k", "d", "v"},
        {"CR line breaks", "[s]\rk=v\r", "s", "k", "d", "v"},
        {"no line break at the end", "[s]\r\nk=v", "s", "k", "d", "v"},
        {"header without ']'", "[s\r\nk=v\r\n", "s", "k", "d", "v"},
        {"text after ']' is ignored", "[s] ; note\r\nk=v\r\n", "s", "k", "d", "v"},
        {"section name ends at the first ']'", "[a]b]\r\nk=v\r\n", "a", "k", "d", "v"},
        {"NULL key lists the keys of the first such section",
         "[s]\r\na=1\r\nb\r\n;c=3\r\nd=\r\n=5\r\n[t]\r\ne=5\r\n[s]\r\nf=6\r\n", "s", nullptr, "d", "a\0d\0"s},
        {"key list of a missing section is empty", "[s]\r\na=1\r\n", "t", nullptr, "d", ""},
        {"NULL section lists every section, duplicates too", "x=0\r\n[s]\r\n[t]\r\n[]\r\n[S]\r\n", nullptr, "k", "d",
         "s\0t\0S\0"s},
        {"section list of a missing file is empty", std::nullopt, nullptr, nullptr, "d", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        put(row.content);
        char buffer[300];
        // The buffer is filled with 'x' so that a missing terminator shows up as 'x' at
        // buffer[got].
        std::memset(buffer, 'x', sizeof buffer);
        const DWORD got =
            winapi::GetPrivateProfileStringA(row.section, row.key, row.fallback, buffer, sizeof buffer, kFile);
        // The returned count must equal the expected length, which leaves out a list's final NUL.
        EXPECT_EQ(got, row.expected.size());
        EXPECT_EQ(visible(std::string(buffer, got)), visible(row.expected));
        EXPECT_EQ(buffer[got], '\0');
    }
}

// The Windows directory is where a name without a full path is found, and a
// NULL file name means WIN.INI there.
TEST_F(ProfileRead, NameWithoutPathIsInTheWindowsDirectory)
{
    const std::string windows = machine_->facts().windowsDir;
    ASSERT_EQ(machine_->files().writeFile(windows + "\\PLAIN.INI", "[s]\r\nk=plain\r\n"), ERROR_SUCCESS);
    ASSERT_EQ(machine_->files().writeFile(windows + "\\WIN.INI", "[s]\r\nk=win\r\n"), ERROR_SUCCESS);
    char buffer[32];
    const std::string rooted = windows.substr(2) + "\\PLAIN.INI"; // "\WINDOWS\PLAIN.INI"
    // A bare name, a name starting with ".\", and a rooted path without a drive letter must all
    // resolve to the same file in the Windows directory.
    for (const std::string& name : {std::string("plain.ini"), std::string(".\\PLAIN.INI"), rooted}) {
        winapi::GetPrivateProfileStringA("s", "k", "d", buffer, sizeof buffer, name.c_str());
        EXPECT_STREQ(buffer, "plain") << name;
    }
    // A NULL file name reads WIN.INI. An empty name does not: it finds no file, so the default "d"
    // comes back.
    winapi::GetPrivateProfileStringA("s", "k", "d", buffer, sizeof buffer, nullptr);
    EXPECT_STREQ(buffer, "win");
    winapi::GetPrivateProfileStringA("s", "k", "d", buffer, sizeof buffer, "");
    EXPECT_STREQ(buffer, "d");
}

} // namespace
} // namespace winsim::testing
