// `winsim ini get` and `winsim ini set`: UTF-8 on the Linux side, the
// machine's code page in the file, and the exit statuses scripts rely on.
#include "ProfileFixture.h"

#include "winsim/cli/IniCommand.h"

#include <sstream>

namespace winsim::testing {
namespace {

// The fixture's defaults give a win98 machine with language "ja", so text in the INI file is in
// that machine's code page.
class IniCommand : public ProfileFixture {
protected:
    struct Result {
        int status;
        std::string out, err;
    };
    // Calls runIniCommand directly on the fixture's machine, capturing both streams, rather than
    // going through the whole tool.
    Result ini(std::vector<std::string> args)
    {
        std::ostringstream out, err;
        int status = runIniCommand(*machine_, args, out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(IniCommand, SetThenGetInTheMachinesCodePage)
{
    // The arguments are UTF-8, but the file must hold code-page bytes, which is why the expected
    // content is converted with local(). The blanks around the value are written to the file as
    // given.
    ASSERT_EQ(ini({"set", "C:\\TEST.INI", "表示", "名前", "  はい  "}).status, 0);
    EXPECT_EQ(contents(), local("[表示]\r\n名前=  はい  \r\n"));
    // The path, section and key are matched regardless of case: "c:\test.ini" finds the file
    // written as "C:\TEST.INI". `get` trims the value, so "  はい  " comes back as "はい".
    auto got = ini({"get", "c:\\test.ini", "表示", "名前"});
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, "はい\n");
}

TEST_F(IniCommand, NameWithoutPathIsInTheWindowsDirectory)
{
    // A bare file name resolves to the machine's Windows directory. The later `get` also shows
    // that section and key names are matched regardless of case.
    ASSERT_EQ(ini({"set", "SCRIPT.INI", "s", "k", "v"}).status, 0);
    EXPECT_EQ(machine_->files().readFile(machine_->facts().windowsDir + "\\SCRIPT.INI"), "[s]\r\nk=v\r\n");
    EXPECT_EQ(ini({"get", "script.ini", "S", "K"}).out, "v\n");
}

TEST_F(IniCommand, MissingThingsExitWithOne)
{
    put("[s]\r\nk=v\r\n");
    struct Row {
        std::vector<std::string> args;
        const char* named; // what the message must mention
    } rows[] = {
        {{"get", "C:\\NONE.INI", "s", "k"}, "C:\\NONE.INI"},
        {{"get", "C:\\TEST.INI", "t", "k"}, "[t]"},
        {{"get", "C:\\TEST.INI", "s", "x"}, "x"},
        {{"set", "C:\\NOFOLDER\\A.INI", "s", "k", "v"}, "C:\\NOFOLDER\\A.INI"},
    };
    for (const auto& row : rows) {
        auto result = ini(row.args);
        EXPECT_EQ(result.status, 1) << row.named;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(row.named), std::string::npos) << result.err;
    }
}

TEST_F(IniCommand, ReadOnlyFileExitsWithOneAndStaysAsItWas)
{
    put("[s]\r\nk=v\r\n");
    // The file is made read-only on the machine itself. A `set` must then fail with status 1 and
    // leave the bytes as they were.
    ASSERT_EQ(machine_->files().setAttributes(kFile, kReadOnly), ERROR_SUCCESS);
    auto result = ini({"set", kFile, "s", "k", "w"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("read-only"), std::string::npos) << result.err;
    EXPECT_EQ(contents(), "[s]\r\nk=v\r\n");
}

TEST_F(IniCommand, WrongArgumentsExitWithTwoAndAreNamed)
{
    struct Row {
        std::vector<std::string> args;
        const char* named;
    } rows[] = {
        {{}, "get or set"},
        {{"list", "C:\\TEST.INI"}, "list"},
        {{"get", "C:\\TEST.INI", "s"}, "WINPATH SECTION KEY"},
        {{"set", "C:\\TEST.INI", "s", "k"}, "WINPATH SECTION KEY VALUE"},
        {{"get", "Q:\\TEST.INI", "s", "k"}, "WINPATH"},
        {{"get", "C:\\A?.INI", "s", "k"}, "WINPATH"},
        {{"get", "", "s", "k"}, "WINPATH"},
        {{"set", "C:\\TEST.INI", "a]b", "k", "v"}, "SECTION"},
        {{"set", "C:\\TEST.INI", " ", "k", "v"}, "SECTION"},
        {{"set", "C:\\TEST.INI", "s", "a=b", "v"}, "KEY"},
        {{"set", "C:\\TEST.INI", "s", ";k", "v"}, "KEY"},
        {{"set", "C:\\TEST.INI", "s", "k", "two\nlines"}, "VALUE"},
        // Text that would reach the file as "?": broken UTF-8, or characters
        // the machine's code page has no place for.
        {{"set", "C:\\TEST.INI", "s", "k", "caf\xe9"}, "VALUE"},
        {{"set", "C:\\TEST.INI", "s", "k", "\xff\xfe"}, "not UTF-8"},
        {{"set", "C:\\TEST.INI", "s\xc3", "k", "v"}, "SECTION"},
        {{"set", "C:\\TEST.INI", "s", "k", "\xf0\x9f\x98\x80"}, "code page 932"},
    };
    for (const auto& row : rows) {
        auto result = ini(row.args);
        EXPECT_EQ(result.status, 2) << row.named;
        EXPECT_NE(result.err.find(row.named), std::string::npos) << result.err;
    }
    // TEST.INI was never put, so it must still not exist after all the rows: no wrong argument
    // creates the file.
    EXPECT_EQ(contents(), std::nullopt) << "nothing may be written on a wrong argument";
}

} // namespace
} // namespace winsim::testing
