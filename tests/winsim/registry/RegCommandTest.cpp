// `winsim reg ...` as a script uses it: the printed forms, exit statuses,
// UTF-8 on the Linux side and the code page inside, export and import files.
#include "winsim/TestMachine.h"
#include "winsim/ToolRun.h"
#include "winsim/io/HostFile.h"
#include "winsim/registry/Registry.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

namespace winsim {
namespace {

using testing::TestMachine;
using Outcome = testing::ToolOutcome;

// Each test gets a fresh TestMachine, so values set in one test are never seen by another.
class RegCommandTest : public ::testing::Test {
protected:
    // The "ja" machine is the one whose text the tests expect in code page 932, as checked by the
    // stored bytes below and by the "code page 932" error row.
    TestMachine machine{"win98", "ja"};

    // Runs `winsim --machine DIR reg ARGS...` as a separate process.
    Outcome reg(std::vector<std::string> args)
    {
        // "reg" is put in front here, so callers pass only the sub-command and its arguments. The
        // vector is taken by value, so the caller's copy is left as it was.
        args.insert(args.begin(), "reg");
        return testing::runTool(machine, args);
    }
};

TEST_F(RegCommandTest, GetPrintsTextAsItsTextAndOtherTypesAsRegData)
{
    const std::string k = "HKLM\\SOFTWARE\\Kivora";
    // printed is the exact stdout of get. Worked examples: "-1" wraps to ffffffff; "0x1000" is
    // read as hex; dword5 stores 4096 under type 5, least significant byte first, so it prints as
    // hex(5):00,10,00,00. Binary data may be comma-separated or packed pairs, in either letter
    // case, and always prints lower case with commas.
    struct Row {
        const char* value;
        const char* type;
        const char* data;
        const char* printed;
    } rows[] = {
        {"Name", "sz", "C:\\WINDOWS\\壁紙.bmp", "C:\\WINDOWS\\壁紙.bmp\n"},
        {"Count", "dword", "42", "dword:0000002a\n"},
        {"Negative", "dword", "-1", "dword:ffffffff\n"},
        {"Hex", "dword", "0x1000", "dword:00001000\n"},
        {"Template", "dword5", "4096", "hex(5):00,10,00,00\n"},
        {"Blob", "binary", "01,0a,FF", "hex:01,0a,ff\n"},
        {"Packed", "binary", "0102", "hex:01,02\n"},
        {"", "sz", "the default", "the default\n"},
    };
    for (const Row& r : rows) {
        Outcome set = reg({"set", k, r.value, r.type, r.data});
        EXPECT_EQ(set.status, 0) << r.value << ": " << set.err;
        // An empty value name stands for the default value, and get reaches it by leaving the
        // value name out.
        Outcome got = r.value[0] ? reg({"get", k, r.value}) : reg({"get", k});
        EXPECT_EQ(got.status, 0) << r.value << ": " << got.err;
        EXPECT_EQ(got.out, r.printed) << r.value;
    }
    // Inside the machine the text is Shift-JIS.
    RegValue stored;
    // queryValue reads the machine's registry directly and returns 0 when the value is found.
    ASSERT_EQ(machine->registry().queryValue(k, "Name", &stored), 0);
    // The stored bytes are the code page 932 form of the UTF-8 argument plus a terminating NUL,
    // not the UTF-8 bytes the command received.
    EXPECT_EQ(stored.data, text::fromUtf8("C:\\WINDOWS\\壁紙.bmp", 932) + '\0');
}

TEST_F(RegCommandTest, ExitStatusOneForWhatDoesNotExistAndTwoForWrongArguments)
{
    // named is a substring that must appear in stderr, so each message names the part that was
    // wrong.
    struct Row {
        std::vector<std::string> args;
        int status;
        const char* named; // expected in the message
    } rows[] = {
        {{"get", "HKCU\\Control Panel\\desktop", "Nope"}, 1, "Nope"},
        {{"get", "HKCU\\Control Panel\\desktop"}, 1, "default value"},
        {{"get", "HKCU\\No Such Key", "x"}, 1, "HKCU\\No Such Key"},
        {{"delete-key", "HKCU\\No Such Key"}, 1, "HKCU\\No Such Key"},
        {{"delete", "HKCU\\Control Panel\\desktop"}, 1, "default value"},
        {{"delete", "HKCU\\Control Panel\\desktop", "Nope"}, 1, "Nope"},
        {{"set", "HKEY_USERS\\Nobody", "v", "sz", "x"}, 1, "HKEY_USERS\\Nobody"},
        {{"get", "HKEY_NOWHERE\\X"}, 2, "HKEY_NOWHERE\\X"},
        {{"set", "HKCU\\X", "v", "qword", "1"}, 2, "qword"},
        {{"set", "HKCU\\X", "v", "dword", "12abc"}, 2, "12abc"},
        {{"set", "HKCU\\X", "v", "dword", "4294967296"}, 2, "4294967296"},
        {{"set", "HKCU\\X", "v", "binary", "0g"}, 2, "0g"},
        {{"set", "HKCU\\X", "v", "sz"}, 2, "KEY VALUE TYPE DATA"},
        {{"import", "/nonexistent/file.reg"}, 2, "/nonexistent/file.reg"},
        {{"import", "/tmp"}, 2, "/tmp"},
        // Text that would be stored as "?": broken UTF-8, or characters the
        // machine's code page has no place for.
        {{"set", "HKCU\\X", "v", "sz", "caf\xe9"}, 2, "not UTF-8"},
        {{"set", "HKCU\\X", "v\xff", "sz", "x"}, 2, "VALUE"},
        {{"set", "HKCU\\X", "v", "sz", "\xf0\x9f\x98\x80"}, 2, "code page 932"},
        {{"frobnicate"}, 2, "frobnicate"},
        {{}, 2, "sub-command"},
    };
    for (const Row& r : rows) {
        Outcome o = reg(r.args);
        // The failure label is built from at most the first two arguments, and the empty-args row
        // is guarded against.
        const std::string line = r.args.empty() ? "" : r.args[0] + " " + (r.args.size() > 1 ? r.args[1] : "");
        EXPECT_EQ(o.status, r.status) << line << ": " << o.err;
        EXPECT_NE(o.err.find(r.named), std::string::npos) << line << ": " << o.err;
        // Every failing row must also leave stdout empty, so a script reading stdout gets nothing
        // on error.
        EXPECT_EQ(o.out, "") << line;
    }
    // Several rows named HKCU\X and all were refused, so the key must still be absent; openKey
    // reports that with 2.
    EXPECT_EQ(machine->registry().openKey("HKCU\\X"), 2) << "a refused set makes no key";
}

TEST_F(RegCommandTest, DeleteTakesAValueOrTheWholeKey)
{
    // Setting a value under Gone\Deep creates both keys on the way.
    ASSERT_EQ(reg({"set", "HKCU\\Software\\Gone\\Deep", "v", "sz", "x"}).status, 0);
    ASSERT_EQ(reg({"set", "HKCU\\Software\\Gone", "", "sz", "d"}).status, 0);
    // delete with only a key removes that key's default value; the key and its sub-keys stay.
    EXPECT_EQ(reg({"delete", "HKCU\\Software\\Gone"}).status, 0);
    EXPECT_EQ(reg({"get", "HKCU\\Software\\Gone"}).status, 1) << "the default value is gone";
    EXPECT_EQ(reg({"get", "HKCU\\Software\\Gone\\Deep", "v"}).status, 0) << "the key is not";
    // delete-key removes the key together with everything below it.
    EXPECT_EQ(reg({"delete-key", "HKCU\\Software\\Gone"}).status, 0);
    EXPECT_EQ(reg({"get", "HKCU\\Software\\Gone\\Deep", "v"}).status, 1);
}

TEST_F(RegCommandTest, ExportWritesARegFileThatImportReadsBack)
{
    ASSERT_EQ(reg({"set", "HKCU\\Software\\日本", "名前", "sz", "値"}).status, 0);
    ASSERT_EQ(reg({"create", "HKCU\\Software\\日本\\Empty"}).status, 0);
    const auto file = machine.folder() / "export.reg";
    // Export takes the target file first, then the key by its long root name.
    Outcome exported = reg({"export", file.string(), "HKEY_CURRENT_USER\\Software\\日本"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // value_or("") turns an unreadable file into a mismatch in the next check rather than an
    // exception.
    const std::string text = io::readFile(file).value_or("");
    // The expected text is a REGEDIT4 header, CR LF line ends, a blank line after the header and
    // after each key block, and the sub-key after its parent. It is written in code page 932, not
    // UTF-8.
    EXPECT_EQ(text, text::fromUtf8("REGEDIT4\r\n\r\n"
                                   "[HKEY_CURRENT_USER\\Software\\日本]\r\n"
                                   "\"名前\"=\"値\"\r\n\r\n"
                                   "[HKEY_CURRENT_USER\\Software\\日本\\Empty]\r\n\r\n",
                                   932));
    // "-" sends the export to stdout, with the same bytes as the file.
    EXPECT_EQ(reg({"export", "-", "HKEY_CURRENT_USER\\Software\\日本"}).out, text);

    ASSERT_EQ(reg({"delete-key", "HKCU\\Software\\日本"}).status, 0);
    Outcome imported = reg({"import", file.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(reg({"get", "HKCU\\Software\\日本", "名前"}).out, "値\n");
    // Exporting again after delete and import gives the identical text, so the round trip loses
    // nothing.
    EXPECT_EQ(reg({"export", "-", "HKEY_CURRENT_USER\\Software\\日本"}).out, text);

    ASSERT_TRUE(io::writeFileAtomically(file, "REGEDIT4\r\n[HKCU\\Software\\Bad]\r\n\"x\"=what\r\n"));
    Outcome bad = reg({"import", file.string()});
    EXPECT_EQ(bad.status, 2);
    // The error message names the line number where the text broke.
    EXPECT_NE(bad.err.find("line 3"), std::string::npos) << bad.err;
    EXPECT_EQ(reg({"get", "HKCU\\Software\\Bad"}).status, 1);
}

} // namespace
} // namespace winsim
