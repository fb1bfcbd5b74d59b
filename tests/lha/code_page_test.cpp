// Names in a double-byte code page. In Shift-JIS (code page 932) the second
// byte of a character can be 0x5C, the backslash ("表" is 95 5C), 0x7C, the
// bar ("ポ" is 83 7C), or an ASCII letter ("ア" is 83 41). Such names must
// survive packing, listing and extraction whole, while real backslashes
// still separate and "..\\" is still refused.
#include <lha/archive.h>
#include <lha/extract.h>
#include <lha/host_volume.h>
#include <lha/unlha.h>

#include "test_support.h"
#include "win_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace lha {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// Code page numbers passed to every path function; 932 is the double-byte one.
constexpr int kJapanese = 932;
constexpr int kWestern = 1252;

const std::string kHyo = "\x95\x5C";                             // 表
const std::string kSo = "\x83\x5C";                              // ソ
const std::string kNo = "\x94\x5C";                              // 能
const std::string kSofuto = "\x83\x5C\x83\x74\x83\x67";          // ソフト
const std::string kPointo = "\x83\x7C\x83\x43\x83\x93\x83\x67";  // ポイント
const std::string kA = "\x83\x41";                               // ア
const std::string kDi = "\x83\x61";                              // ヂ: ア with its second byte in lower case

// A fixed time for entries built in memory, so archives do not depend on the clock.
const LocalTime kTime{2001, 2, 3, 4, 5, 6};

struct SplitCase {
    int codePage;
    std::string path;
    // The pieces splitPath must return; the last one is also what lastComponent must give.
    std::vector<std::string> pieces;
};

TEST(CodePagePaths, SplitOnlyAtBackslashesThatAreCharacters) {
    // In the Western case 0x83 is an ordinary character, so the 0x5C after it does split: kSo +
    // "x" becomes the two pieces "\x83" and "x".
    const std::vector<SplitCase> cases{
        {kJapanese, "C:\\SET\\BKLZH\\" + kHyo + ".txt", {"C:", "SET", "BKLZH", kHyo + ".txt"}},
        {kJapanese, "C:\\" + kSofuto + "\\" + kSo, {"C:", kSofuto, kSo}},
        {kJapanese, "C:\\" + kSo + "\\" + kHyo + kNo, {"C:", kSo, kHyo + kNo}},
        {kJapanese, "C:\\A\\x" + kHyo, {"C:", "A", "x" + kHyo}},
        {kWestern, "C:\\caf\xE9\\" + kSo + "x", {"C:", "caf\xE9", "\x83", "x"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(detail::splitPath(c.path, c.codePage), c.pieces);
        EXPECT_EQ(detail::lastComponent(c.path, c.codePage), c.pieces.back());
        // Joining the parent back to the last piece must rebuild the exact path, so neither side
        // may drop or add a 0x5C byte.
        EXPECT_EQ(detail::joinPath(detail::parentPath(c.path, c.codePage), c.pieces.back(), c.codePage), c.path);
        // Two real trailing backslashes are removed, while a final character such as kHyo, whose
        // last byte is 0x5C, is kept whole.
        EXPECT_EQ(detail::normalizePath(c.path + "\\\\", c.codePage), c.path) << "only real backslashes are dropped";
        // Several paths end in a trail byte of 0x5C, which must not count as a trailing separator.
        EXPECT_FALSE(detail::endsWithSeparator(c.path, c.codePage));
    }
}

struct MatchCase {
    int codePage;
    std::string pattern, text;
    bool matches;
};

TEST(CodePagePaths, WildcardsAndCaseWorkOnWholeCharacters) {
    // "?" takes one whole double-byte character in 932; in 1252 the same two bytes are two
    // characters, so "?.txt" fails.
    const std::vector<MatchCase> cases{
        {kJapanese, "?.txt", kHyo + ".txt", true},
        {kJapanese, "*.TXT", kHyo + ".txt", true},
        {kJapanese, "*" + kHyo, "x" + kHyo, true},
        {kJapanese, kA + "*", kDi + ".txt", false},  // a second byte is no letter to fold
        {kJapanese, kA + ".TXT", kA + ".txt", true},
        {kWestern, "?.txt", kHyo + ".txt", false},  // two characters in a single-byte code page
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.pattern + " ~ " + c.text);
        EXPECT_EQ(detail::matchWildcard(c.pattern, c.text, c.codePage), c.matches);
    }
    EXPECT_FALSE(detail::equalsIgnoreCase(kA, kDi, kJapanese));
    // Folding applies only to single-byte letters: "C:" and "c:", "x" and "X" compare equal, while
    // the two bytes of kA are left as they are.
    EXPECT_TRUE(detail::equalsIgnoreCase("C:\\" + kA + "\\x", "c:\\" + kA + "\\X", kJapanese));
}

// A host folder seen as a Japanese machine's drives.
struct JapaneseMachine {
    // dir is declared before volume so it is built first; volume takes its path as the host root
    // of the drives.
    ScratchDir dir;
    HostVolume volume{dir.path(), kJapanese};
    std::string output;

    int run(const std::string& line) {
        // Cleared so output holds only this command's messages.
        output.clear();
        return Unlha(volume, line, output);
    }
    std::string host(const std::string& relative) const { return dir.file(relative); }
    // Entry paths are sorted byte by byte, so the expected lists are in that order; no entry may
    // be read as a link, as a bar second byte (kPointo) could suggest.
    std::vector<std::string> archivePaths(const std::string& hostArchive) const {
        std::vector<std::string> paths;
        for (const ArchiveEntry& e : listArchive(test::readHostFile(host(hostArchive)), kJapanese).entries) {
            EXPECT_FALSE(e.isSymlink) << e.path();
            paths.push_back(e.path());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

// The kPointo folder is left empty so that it is packed as a folder entry with no files.
void fillJapaneseFolder(JapaneseMachine& m) {
    test::writeHostFile(m.host("C/SET/BKLZH/" + kHyo + ".txt"), test::registryText(3000, 1));
    test::writeHostFile(m.host("C/SET/BKLZH/" + kSo + "/" + kHyo), test::registryText(2000, 2));
    test::writeHostFile(m.host("C/SET/BKLZH/" + kSofuto + "/" + kNo + ".ini"), test::registryText(1000, 3));
    fs::create_directories(m.host("C/SET/BKLZH/" + kPointo));
}

// Names are relative to root and sorted, so two trees compare as plain vectors.
std::vector<std::string> hostTree(const std::string& root) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root)) names.push_back(fs::relative(e.path(), root).string());
    std::sort(names.begin(), names.end());
    return names;
}

class JapaneseNames : public ::testing::TestWithParam<int> {};

TEST_P(JapaneseNames, PackListAndExtractKeepWholeNames) {
    JapaneseMachine m;
    fillJapaneseFolder(m);
    // The header level comes from the parameter and goes into the -h option.
    const std::string level = std::to_string(GetParam());
    ASSERT_EQ(m.run("a -r2 -x1 -a2 -h" + level + R"( "C:\SET\ARC.lzh" "C:\SET\BKLZH\")"), 0) << m.output;

    // Sorted as unsigned bytes: the backslash 0x5C in kSo + "\\" + kHyo sorts before kSofuto's
    // third byte 0x83, and kHyo's lead byte 0x95 comes after all the 0x83 names.
    EXPECT_EQ(m.archivePaths("C/SET/ARC.lzh"),
              (std::vector<std::string>{kSo, kSo + "\\" + kHyo, kSofuto, kSofuto + "\\" + kNo + ".ini", kPointo,
                                        kHyo + ".txt"}));
    ASSERT_EQ(m.run(R"(l "C:\SET\ARC.lzh")"), 0) << m.output;
    // The listing prints each path on its own line, so the whole name must appear before a
    // newline.
    EXPECT_NE(m.output.find(kSo + "\\" + kHyo + "\n"), std::string::npos) << m.output;

    // The destination itself ends in a character whose second byte is 0x5C.
    ASSERT_EQ(m.run("x -a2 \"C:\\SET\\ARC.lzh\" \"C:\\OUT\\" + kSo + "\\\""), 0) << m.output;
    const std::vector<std::string> expected = hostTree(m.host("C/SET/BKLZH"));
    // Extracting into a destination ending in kSo must land in host C/OUT/kSo with the source tree
    // unchanged, not cut at its 0x5C byte.
    EXPECT_EQ(hostTree(m.host("C/OUT/" + kSo)), expected);
    // Folders are matched by the tree comparison; only regular files have contents to compare.
    for (const std::string& name : expected) {
        const std::string from = m.host("C/SET/BKLZH/" + name);
        if (fs::is_regular_file(from)) {
            EXPECT_EQ(test::readHostFile(m.host("C/OUT/" + kSo + "/" + name)), test::readHostFile(from)) << name;
        }
    }
}

// Every header level 0, 1 and 2 must keep the names whole.
INSTANTIATE_TEST_SUITE_P(HeaderLevels, JapaneseNames, ::testing::Values(0, 1, 2));

struct SourceCase {
    const char* why;
    std::string line;
    std::vector<std::string> paths;
};

TEST(JapaneseSources, AreFoundWhateverTheirSecondBytes) {
    // The two folder cases differ only in a trailing real backslash after kSo; "?.txt" must match
    // kHyo + ".txt" as one character, and "*.INI" the lower-case ".ini".
    const std::vector<SourceCase> cases{
        {"folder_with_backslash", "a -r2 \"C:\\X.lzh\" \"C:\\SET\\BKLZH\\" + kSo + "\\\"", {kHyo}},
        {"folder_without_backslash", "a -r2 \"C:\\X.lzh\" \"C:\\SET\\BKLZH\\" + kSo + "\"", {kHyo}},
        {"file_ending_in_0x5c", "a \"C:\\X.lzh\" \"C:\\SET\\BKLZH\\" + kSo + "\\" + kHyo + "\"", {kHyo}},
        {"wildcard", R"(a "C:\X.lzh" "C:\SET\BKLZH\?.txt")", {kHyo + ".txt"}},
        {"wildcard_in_deeper_folder", "a -r2 \"C:\\X.lzh\" \"C:\\SET\\BKLZH\\" + kSofuto + "\\*.INI\"", {kNo + ".ini"}},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh machine per case, since each writes the same C:\X.lzh.
        JapaneseMachine m;
        fillJapaneseFolder(m);
        ASSERT_EQ(m.run(c.line), 0) << m.output;
        EXPECT_EQ(m.archivePaths("C/X.lzh"), c.paths);
    }
}

TEST(JapaneseSources, SecondBytesAreNotFoldedWhenEntriesAreReplaced) {
    JapaneseMachine m;
    test::writeHostFile(m.host("C/A/" + kA + ".txt"), std::string("first"));
    test::writeHostFile(m.host("C/B/" + kDi + ".txt"), std::string("other"));
    test::writeHostFile(m.host("C/C/" + kA + ".TXT"), std::string("replacement"));
    ASSERT_EQ(m.run(R"(a "C:\x.lzh" "C:\A\")"), 0) << m.output;
    ASSERT_EQ(m.run(R"(a "C:\x.lzh" "C:\B\")"), 0) << m.output;
    // kA and kDi differ only in the case of a trail byte, so they stay two entries.
    EXPECT_EQ(m.archivePaths("C/x.lzh"), (std::vector<std::string>{kA + ".txt", kDi + ".txt"}));
    ASSERT_EQ(m.run(R"(a "C:\x.lzh" "C:\C\")"), 0) << m.output;
    // kA + ".TXT" matches kA + ".txt" by single-byte folding and replaces it, taking the new case,
    // while kDi + ".txt" is left alone.
    EXPECT_EQ(m.archivePaths("C/x.lzh"), (std::vector<std::string>{kA + ".TXT", kDi + ".txt"}));
}

struct EntryCase {
    const char* why;
    int level;
    std::vector<std::string> components;
    std::string lands;  // host path below the destination; empty: refused
};

// Makes test output show the case's why instead of raw name bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.why; }

class JapaneseEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(JapaneseEntry, IsPlacedOrRefusedAsItsCharactersSay) {
    const EntryCase& c = GetParam();
    // The entry sits between two plain files, so a refusal must neither stop the later file nor
    // undo the earlier one.
    ArchiveBuilder builder(Method::Lh5, c.level);
    builder.addFile({"before.txt"}, test::registryText(100), attr::Archive, kTime);
    builder.addFile(c.components, test::registryText(200, 5), attr::Archive, kTime);
    builder.addFile({"after.txt"}, test::registryText(300), attr::Archive, kTime);
    ScratchDir dir;
    HostVolume volume(dir.path(), kJapanese);

    const ExtractReport report = extractImage(volume, builder.finish(), "C:\\Dest", {});

    EXPECT_TRUE(test::hostFileExists(dir.file("C/Dest/before.txt")));
    EXPECT_TRUE(test::hostFileExists(dir.file("C/Dest/after.txt")));
    // A refused entry leaves exactly one problem mentioning "refused", and nothing on the host
    // besides C, C/Dest and the two plain files.
    if (c.lands.empty()) {
        ASSERT_EQ(report.problems.size(), 1u);
        EXPECT_NE(report.problems[0].find("refused"), std::string::npos) << report.problems[0];
        EXPECT_EQ(hostTree(dir.path()),
                  (std::vector<std::string>{"C", "C/Dest", "C/Dest/after.txt", "C/Dest/before.txt"}));
    } else {
        EXPECT_TRUE(report.ok()) << report.problems[0];
        EXPECT_EQ(test::readHostFile(dir.file("C/Dest/" + c.lands)), test::registryText(200, 5));
    }
}

// Each case is named after its why; the last two give a lead byte with no character after it, once
// at the end of a folder and once before a dot.
INSTANTIATE_TEST_SUITE_P(
    Names, JapaneseEntry,
    ::testing::Values(EntryCase{"name_ending_in_0x5c", 0, {kSofuto, kHyo}, kSofuto + "/" + kHyo},
                      EntryCase{"level1_folder_ending_in_0x5c", 1, {kSo, kNo + ".ini"}, kSo + "/" + kNo + ".ini"},
                      EntryCase{"level2_name_with_bar_second_byte", 2, {kPointo + ".txt"}, kPointo + ".txt"},
                      // Read as Shift-JIS, 83 5C 2E 2E is one folder named "ソ..", not a parent reference.
                      EntryCase{"dots_after_0x5c_second_byte", 0, {kSo + "..", "x.txt"}, kSo + "../x.txt"},
                      EntryCase{"parent_after_double_byte_folder", 2, {kSo, "..", "..", "x.txt"}, ""},
                      EntryCase{"real_backslashes_after_0x5c_second_byte", 2, {kHyo + "\\..\\..\\x.txt"}, ""},
                      EntryCase{"level0_real_backslashes", 0, {kSo + "\\..\\..\\x.txt"}, ""},
                      EntryCase{"level0_parent", 0, {"..", kHyo}, ""},
                      EntryCase{"lead_byte_cut_off", 2, {"a\x81", "x.txt"}, ""},
                      EntryCase{"lead_byte_before_a_dot", 2, {"\x81.", "x.txt"}, ""}),
    [](const auto& info) { return std::string(info.param.why); });

TEST(JapaneseEntry, FolderWithBarSecondByteIsNoLink) {
    ArchiveBuilder builder(Method::Lh5, 0);
    builder.addFolder({kPointo}, 0, kTime);
    // The real bar here marks a link, while in kPointo the bar is the second byte of a character.
    builder.addFolder({"link|/etc"}, 0, kTime);
    const Bytes image = builder.finish();
    // Entries are listed in the order they were added, so index 0 is kPointo and index 1 the link.
    const Listing listing = listArchive(image, kJapanese);
    ASSERT_EQ(listing.entries.size(), 2u);
    EXPECT_FALSE(listing.entries[0].isSymlink);
    EXPECT_TRUE(listing.entries[1].isSymlink);
}

}  // namespace
}  // namespace lha
