// The command-line layer: the program's three command forms end to end,
// argument splitting and exit codes.
#include <lha/archive.h>
#include <lha/host_volume.h>
#include <lha/sfx.h>
#include <lha/unlha.h>

#include "command_line.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lha {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// dir is declared before volume, so it is built first and its path exists when volume is built
// from it. Drive paths in the command lines, such as C:\SET\, land under dir in the folder C/SET,
// which is where the tests read them back.
struct Machine {
    ScratchDir dir;
    HostVolume volume{dir.path()};
    std::string output;

    int run(const std::string& line) {
        // Cleared on each run, so output holds only the last command's text.
        output.clear();
        return Unlha(volume, line, output);
    }
    std::string host(const std::string& relative) const { return dir.file(relative); }
};

// Makes nested folders, an empty folder and a file at the top, so the round trips must keep the
// empty folder as well.
void fillBackupFolder(Machine& m) {
    test::writeHostFile(m.host("C/SET/BKLZH/USER.REG"), test::registryText(60000, 1));
    test::writeHostFile(m.host("C/SET/BKLZH/WIN/WIN.INI"), std::string("[windows]\r\nload=\r\n"));
    test::writeHostFile(m.host("C/SET/BKLZH/WIN/SYSTEM/SYSTEM.INI"), test::registryText(3000, 2));
    fs::create_directories(m.host("C/SET/BKLZH/EMPTY"));
}

// Directory order is not fixed, so both lists are sorted before comparing. Folders are compared by
// name only, regular files also by content. A failed ASSERT ends only this helper, not the calling
// test.
void expectSameTree(const std::string& a, const std::string& b) {
    std::vector<std::string> left, right;
    for (const auto& e : fs::recursive_directory_iterator(a)) left.push_back(fs::relative(e.path(), a).string());
    for (const auto& e : fs::recursive_directory_iterator(b)) right.push_back(fs::relative(e.path(), b).string());
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    ASSERT_EQ(left, right);
    for (const std::string& name : left) {
        if (fs::is_regular_file(a + "/" + name)) {
            EXPECT_EQ(test::readHostFile(a + "/" + name), test::readHostFile(b + "/" + name)) << name;
        }
    }
}

// An archive is made, then the s command turns it into a program beside it. The program must be
// the stub, kSfxStubSize bytes long, followed by the unchanged archive.
TEST(Unlha, BackupSelfExtractAndRestoreRoundTrip) {
    Machine m;
    fillBackupFolder(m);
    ASSERT_EQ(m.run(R"(a -r2 -x1 -a2 -jss "C:\SET\Kivorasfx.lzh" "C:\SET\BKLZH\")"), 0) << m.output;
    EXPECT_EQ(m.output, "") << "-jss keeps it silent";
    ASSERT_EQ(m.run(R"(s -r2 -x1 -a2 -gu1 -jyo "C:\SET\Kivorasfx" "C:\SET\")"), 0) << m.output;

    const Bytes program = test::readHostFile(m.host("C/SET/Kivorasfx.exe"));
    EXPECT_TRUE(isSelfExtracting(program));
    const Bytes archive = test::readHostFile(m.host("C/SET/Kivorasfx.lzh"));
    EXPECT_EQ(Bytes(program.begin() + kSfxStubSize, program.end()), archive);

    // Unpacking the program drops the tree beside it.
    fs::create_directories(m.host("D/RESTORE"));
    fs::copy_file(m.host("C/SET/Kivorasfx.exe"), m.host("D/RESTORE/Kivorasfx.exe"));
    const ExtractReport report = extractSelf(m.volume, "D:\\RESTORE\\Kivorasfx.exe");
    ASSERT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems[0]);
    // The program is removed before the comparison, so the restored folder must match the source
    // tree exactly.
    fs::remove(m.host("D/RESTORE/Kivorasfx.exe"));
    expectSameTree(m.host("C/SET/BKLZH"), m.host("D/RESTORE"));
}

TEST(Unlha, FolderFollowedByTwoBackslashesIsTheFolder) {
    Machine m;
    test::writeHostFile(m.host("C/Prog/Netscape/prefs.js"), test::registryText(2000));
    test::writeHostFile(m.host("C/Prog/Netscape/Users/default/bookmark.htm"), test::registryText(900, 3));
    fs::create_directories(m.host("C/X"));
    // The two trailing backslashes still name the folder itself. Entry paths are relative to it
    // and use backslashes, and the folders appear as entries of their own.
    ASSERT_EQ(m.run(R"(a -r2 -x1 -a2 -jss "C:\X\NS.lzh" "C:\Prog\Netscape\\")"), 0) << m.output;
    const Listing listing = listArchive(test::readHostFile(m.host("C/X/NS.lzh")));
    std::vector<std::string> paths;
    for (const auto& e : listing.entries) paths.push_back(e.path());
    EXPECT_EQ(paths, (std::vector<std::string>{"Users", "Users\\default", "Users\\default\\bookmark.htm", "prefs.js"}));
}

TEST(Unlha, ExtractWithDestinationBackslashAndPatternAfterTheQuote) {
    Machine m;
    fillBackupFolder(m);
    fs::create_directories(m.host("C/X"));
    ASSERT_EQ(m.run(R"(a -r2 -x1 -a2 -jss "C:\X\OL.lzh" "C:\SET\BKLZH\")"), 0) << m.output;
    // The backslash after the closing quote joins the destination, and * is a separate pattern, as
    // the splitting test shows.
    ASSERT_EQ(m.run(R"(e -x1m1 "C:\X\OL.lzh" "C:\Target\Store"\ *)"), 0) << m.output;
    expectSameTree(m.host("C/SET/BKLZH"), m.host("C/Target/Store"));
}

// The second add into the same archive replaces one.ini with B's copy and adds two.ini, without
// leaving a duplicate one.ini.
TEST(Unlha, AddingToAnExistingArchiveKeepsOtherEntriesAndReplacesSameNames) {
    Machine m;
    test::writeHostFile(m.host("C/A/one.ini"), std::string("first"));
    test::writeHostFile(m.host("C/B/one.ini"), std::string("second"));
    test::writeHostFile(m.host("C/B/two.ini"), std::string("two"));
    ASSERT_EQ(m.run(R"(a "C:\x.lzh" "C:\A\")"), 0) << m.output;
    ASSERT_EQ(m.run(R"(a "C:\x.lzh" "C:\B\")"), 0) << m.output;
    const Bytes image = test::readHostFile(m.host("C/x.lzh"));
    const Listing listing = listArchive(image);
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_EQ(listing.entries[0].path(), "one.ini");
    EXPECT_EQ(unpackEntry(image, listing.entries[0]), Bytes({'s', 'e', 'c', 'o', 'n', 'd'}));
    EXPECT_EQ(listing.entries[1].path(), "two.ini");
}

// The archive lies inside the folder it packs. After two runs it must still hold only a.ini, never
// itself.
TEST(Unlha, TheArchiveDoesNotPackItself) {
    Machine m;
    test::writeHostFile(m.host("C/SET/a.ini"), std::string("a"));
    ASSERT_EQ(m.run(R"(a -r2 -x1 "C:\SET\self.lzh" "C:\SET\")"), 0) << m.output;
    ASSERT_EQ(m.run(R"(a -r2 -x1 "C:\SET\self.lzh" "C:\SET\")"), 0) << m.output;
    EXPECT_EQ(listArchive(test::readHostFile(m.host("C/SET/self.lzh"))).entries.size(), 1u);
}

// name becomes the test's name, and says is text the output must contain.
struct ExitCase {
    const char* name;
    const char* line;
    int code;
    const char* says;
};

class ExitCodes : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodes, ReportTheKindOfFailure) {
    Machine m;
    // Each case gets a fresh machine holding a file that is not an archive and a small source
    // folder.
    test::writeHostFile(m.host("C/notes.lzh"), std::string("this is not an archive at all"));
    test::writeHostFile(m.host("C/SRC/a.ini"), std::string("x"));
    const ExitCase& c = GetParam();
    EXPECT_EQ(m.run(c.line), c.code) << m.output;
    EXPECT_NE(m.output.find(c.says), std::string::npos) << m.output;
}

// An unknown switch is only warned about: the command still exits with Ok.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExitCodes,
    ::testing::Values(
        ExitCase{"empty", "", exitcode::BadCommandLine, "empty"},
        ExitCase{"unknown_command", R"(z "C:\a.lzh")", exitcode::BadCommandLine, "unknown command"},
        ExitCase{"no_archive", "e -x1", exitcode::BadCommandLine, "no archive"},
        ExitCase{"missing_archive", R"(e "C:\none.lzh" "C:\T\")", exitcode::IoFailure, "none.lzh"},
        ExitCase{"not_an_archive", R"(e "C:\notes.lzh" "C:\T\")", exitcode::ArchiveDamaged, "no LHA header"},
        ExitCase{"missing_source", R"(a "C:\n.lzh" "C:\NOWHERE\")", exitcode::SomeEntriesFailed, "not found"},
        ExitCase{"unknown_switch_is_a_warning", R"(a -k9 "C:\n.lzh" "C:\SRC\")", exitcode::Ok, "unknown switch -k9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, SplitsLikeTheProgramWritesIt) {
    using detail::splitCommandLine;
    // Quotes group words and are dropped, and backslashes stay as written, even before a quote. A
    // backslash right after a closing quote joins the same argument, and a run of spaces separates
    // like one space. A quoted argument of raw high bytes comes back unchanged.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {R"(e -x1m1 "C:\X\OL.lzh" "C:\Target\Store"\ *)", {"e", "-x1m1", "C:\\X\\OL.lzh", "C:\\Target\\Store\\", "*"}},
        {R"(a "C:\SET\BKLZH\")", {"a", "C:\\SET\\BKLZH\\"}},
        {R"(a "C:\Prog\Netscape\\")", {"a", "C:\\Prog\\Netscape\\\\"}},
        {R"(a  "C:\With Space\f"  x)", {"a", "C:\\With Space\\f", "x"}},
        {"l \"\x83\x5c\"", {"l", "\x83\x5c"}},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(splitCommandLine(line), expected) << line;
}

TEST(CommandLine, SwitchGroupsSplitIntoSingleSwitches) {
    // Grouped switches such as -x1m1 split into x1 and m1, the leading '-' goes, and the remaining
    // argument loses its quotes.
    const detail::Command c = detail::parseCommand(R"(s -r2 -x1m1 -jss -gu1 -jyo "C:\A")");
    EXPECT_EQ(c.verb, 's');
    EXPECT_EQ(c.switches, (std::vector<std::string>{"r2", "x1", "m1", "jss", "gu1", "jyo"}));
    EXPECT_EQ(c.arguments, (std::vector<std::string>{"C:\\A"}));
}

}  // namespace
}  // namespace lha
