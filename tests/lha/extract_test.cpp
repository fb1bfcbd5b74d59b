// Extraction onto a host volume: path safety, damaged data and what is
// left on disk afterwards.
#include <lha/archive.h>
#include <lha/extract.h>
#include <lha/host_volume.h>

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace lha {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// Every entry in this file is stamped with this time, and RestoresReadOnlyAttributeAndTime
// compares the restored modification time against it field for field.
const LocalTime kTime{2010, 12, 24, 18, 30, 10};

// Folders are listed as well as files, so a stray or escaped folder also fails the comparison.
// Sorting makes the result independent of directory iteration order, so tests can compare it with
// a literal vector.
std::vector<std::string> filesUnder(const std::string& root) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        names.push_back(fs::relative(entry.path(), root).string());
    std::sort(names.begin(), names.end());
    return names;
}

// One refused-name case: why becomes the test's name, level is the header level the archive is
// built with, and components are the path pieces handed to addFile for the middle entry.
struct Hostile {
    const char* why;
    int level;
    std::vector<std::string> components;
};

class HostileName : public ::testing::TestWithParam<Hostile> {};

// The hostile entry sits between two ordinary files, so the test shows that refusing it neither
// aborts the run nor skips its neighbours. The final listing of the whole scratch folder proves
// nothing was written outside C/Dest.
TEST_P(HostileName, IsRefusedAndTheRestIsStillExtracted) {
    const Hostile& h = GetParam();
    ScratchDir dir;
    fs::create_directories(dir.file("C/Dest"));
    ArchiveBuilder builder(Method::Lh5, h.level);
    builder.addFile({"before.txt"}, test::registryText(100), attr::Archive, kTime);
    builder.addFile(h.components, test::registryText(200), attr::Archive, kTime);
    builder.addFile({"after.txt"}, test::registryText(300), attr::Archive, kTime);
    HostVolume volume(dir.path());

    // The destination is given in drive form; on this host volume it lands under the scratch
    // folder's C/Dest, as the expected listing shows.
    const ExtractReport report = extractImage(volume, builder.finish(), "C:\\Dest", {});

    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("refused"), std::string::npos) << report.problems[0];
    // The refusal message must quote the entry's last component, e.g. "escaped.txt", "WIN.INI" for
    // three_dots, or "file.txt:stream".
    EXPECT_NE(report.problems[0].find(h.components.back()), std::string::npos) << "names the entry";
    EXPECT_EQ(report.filesWritten, 2);
    EXPECT_EQ(filesUnder(dir.path()),
              (std::vector<std::string>{"C", "C/Dest", "C/Dest/after.txt", "C/Dest/before.txt"}));
}

// The same kinds of names are tried at header levels 0, 1 and 2. An empty first component stands
// for a path starting at the root. The why strings must be unique because they become the test
// names.
INSTANTIATE_TEST_SUITE_P(Names, HostileName,
                         ::testing::Values(Hostile{"parent", 2, {"..", "..", "escaped.txt"}},
                                           Hostile{"parent_inside", 1, {"sub", "..", "..", "escaped.txt"}},
                                           Hostile{"parent_level0", 0, {"..", "escaped.txt"}},
                                           Hostile{"backslash_parent_in_one_piece", 2, {"..\\..\\escaped.txt"}},
                                           Hostile{"absolute", 2, {"", "tmp", "escaped.txt"}},
                                           Hostile{"absolute_level0", 0, {"", "tmp", "escaped.txt"}},
                                           Hostile{"drive_letter", 2, {"D:", "escaped.txt"}},
                                           Hostile{"drive_relative", 1, {"D:escaped.txt"}},
                                           Hostile{"stream_name", 2, {"file.txt:stream"}},
                                           // Windows drops trailing dots and blanks: these are "..".
                                           Hostile{"three_dots", 2, {"...", "...", "...", "WINDOWS", "WIN.INI"}},
                                           Hostile{"dot_dot_blank", 1, {".. ", "escaped.txt"}},
                                           Hostile{"four_dots_level0", 0, {"....", "escaped.txt"}},
                                           Hostile{"dots_and_blanks_in_one_piece", 2, {"... \\.. .\\escaped.txt"}},
                                           Hostile{"blank_name", 1, {" ", "escaped.txt"}}),
                         [](const auto& info) { return std::string(info.param.why); });

// The parameter is the header level the folder entries are built with.
class DotFolder : public ::testing::TestWithParam<int> {};

// Folder entries get the same name checks as files: a name that trims to ".." is refused, while
// one that keeps some text after trimming is accepted.
TEST_P(DotFolder, FolderHeadersAreJudgedAsWindowsResolvesThem) {
    ArchiveBuilder builder(Method::Lh5, GetParam());
    builder.addFolder({"..."}, 0, kTime);
    builder.addFolder({"kept", ".. . "}, 0, kTime);
    builder.addFolder({"kept", "v1."}, 0, kTime);  // a name is left: "v1"
    ScratchDir dir;
    HostVolume volume(dir.path());
    const ExtractReport report = extractImage(volume, builder.finish(), "Dest", {});
    // Problems come in entry order, so the first names "..." and the second the nested entry.
    // Entry paths in messages are joined with a backslash.
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_NE(report.problems[0].find("refused entry '...'"), std::string::npos) << report.problems[0];
    EXPECT_NE(report.problems[1].find("refused entry 'kept\\.. . '"), std::string::npos) << report.problems[1];
    // The accepted folder is created on the host with its trailing dot as stored. Neither refused
    // name leaves a folder behind.
    EXPECT_EQ(filesUnder(dir.path()), (std::vector<std::string>{"Dest", "Dest/kept", "Dest/kept/v1."}));
}

INSTANTIATE_TEST_SUITE_P(Levels, DotFolder, ::testing::Values(0, 1, 2));

TEST(Extract, SymbolicLinkEntryIsRefused) {
    // Unix LHA tools store a link as a folder entry named "name|target".
    ArchiveBuilder builder(Method::Lh5, 0);
    // The expected listing has no "link" entry at all, so neither a link nor a folder is made for
    // it, while the file after it is still extracted.
    builder.addFolder({"link|/etc"}, 0, kTime);
    builder.addFile({"kept.txt"}, test::registryText(50), attr::Archive, kTime);
    ScratchDir dir;
    HostVolume volume(dir.path());
    const ExtractReport report = extractImage(volume, builder.finish(), "Dest", {});
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("symbolic link"), std::string::npos) << report.problems[0];
    EXPECT_EQ(filesUnder(dir.path()), (std::vector<std::string>{"Dest", "Dest/kept.txt"}));
}

TEST(Extract, CrcFailureLeavesNoFileUnderTheRealNameAndGoesOn) {
    ArchiveBuilder builder(Method::Lh7, 2);
    builder.addFile({"damaged.reg"}, test::registryText(40000), attr::Archive, kTime);
    builder.addFile({"good.reg"}, test::registryText(30000, 9), attr::Archive, kTime);
    Bytes image = builder.finish();
    // Garbles the codes of the file's last few dozen bytes.
    const ArchiveEntry first = listArchive(image).entries[0];
    // dataOffset + packedSize is one past the end of the first entry's packed data, so i from 1 to
    // 16 damages its last 16 bytes and leaves the second entry intact.
    for (std::size_t i = 1; i <= 16; ++i) image[first.dataOffset + first.packedSize - i] ^= 0x5A;

    ScratchDir dir;
    fs::create_directories(dir.file("Dest"));
    // A file already holding other bytes under the damaged entry's name. The test requires it
    // unchanged and no extra name left in Dest, so a failing entry must neither overwrite the old
    // file nor leave partial output.
    test::writeHostFile(dir.file("Dest/damaged.reg"), std::string("previous contents"));
    HostVolume volume(dir.path());
    const ExtractReport report = extractImage(volume, image, "Dest", {});

    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("damaged.reg"), std::string::npos) << report.problems[0];
    EXPECT_EQ(test::readHostFile(dir.file("Dest/damaged.reg")),
              Bytes({'p', 'r', 'e', 'v', 'i', 'o', 'u', 's', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
    EXPECT_EQ(test::readHostFile(dir.file("Dest/good.reg")), test::registryText(30000, 9));
    EXPECT_EQ(filesUnder(dir.file("Dest")), (std::vector<std::string>{"damaged.reg", "good.reg"}))
        << "no temporaries left";
}

// The archive has a folder, a nested packed file, a stored noise file and a second packed file, so
// cuts land in headers, in packed data and in stored data.
TEST(Extract, TruncatedArchiveNeverLeavesWrongContentUnderARealName) {
    ArchiveBuilder builder(Method::Lh6, 2);
    builder.addFolder({"d"}, 0, kTime);
    builder.addFile({"d", "a.reg"}, test::registryText(20000, 1), attr::Archive, kTime);
    builder.addFile({"b.bin"}, test::noise(3000), attr::Archive, kTime);
    builder.addFile({"c.reg"}, test::registryText(20000, 2), attr::Archive, kTime);
    const Bytes image = builder.finish();
    // Expected contents are rebuilt by calling the same generators with the same arguments. The
    // test relies on these calls returning identical bytes.
    const std::map<std::string, Bytes> expected{{"d/a.reg", test::registryText(20000, 1)},
                                                {"b.bin", test::noise(3000)},
                                                {"c.reg", test::registryText(20000, 2)}};

    // Cuts run from 1 in steps of 97 and stay below the full size. Each cut gets a fresh scratch
    // folder, so files from earlier cuts cannot satisfy the checks.
    for (std::size_t cut = 1; cut < image.size(); cut += 97) {
        SCOPED_TRACE(cut);
        ScratchDir dir;
        HostVolume volume(dir.path());
        const ExtractReport report = extractImage(volume, std::span<const std::uint8_t>(image).first(cut), "Dest", {});
        // Every shortened image must be reported as a failure, even when all three files happen to
        // be complete.
        EXPECT_FALSE(report.ok());
        // A file may be missing after a cut, but any file present under its real name must hold
        // exactly the right bytes.
        for (const auto& [name, data] : expected) {
            if (test::hostFileExists(dir.file("Dest/" + name))) {
                EXPECT_EQ(test::readHostFile(dir.file("Dest/" + name)), data) << name;
            }
        }
    }
}

TEST(Extract, RestoresReadOnlyAttributeAndTime) {
    ArchiveBuilder builder(Method::Lh5, 2);
    builder.addFile({"ro.ini"}, test::registryText(500), attr::Archive | attr::ReadOnly, kTime);
    builder.addFile({"rw.ini"}, test::registryText(500), attr::Archive, kTime);
    ScratchDir dir;
    HostVolume volume(dir.path());
    ASSERT_TRUE(extractImage(volume, builder.finish(), "Dest", {}).ok());
    // Attributes are compared exactly, so Archive must survive alongside ReadOnly, and a plain
    // file must not gain ReadOnly.
    EXPECT_EQ(volume.stat("Dest\\ro.ini")->attributes, attr::Archive | attr::ReadOnly);
    EXPECT_EQ(volume.stat("Dest\\rw.ini")->attributes, attr::Archive);
    EXPECT_EQ(volume.stat("Dest\\ro.ini")->modified, kTime);
}

// The uppercase pattern selects "one.ini", so matching ignores case. With keepPaths off the file
// lands directly in Dest without its "a" folder, and "two.reg" is left out.
TEST(Extract, PatternsAndFlatteningSelectWhatIsWritten) {
    ArchiveBuilder builder(Method::Lh5, 2);
    builder.addFile({"a", "one.ini"}, test::registryText(10), attr::Archive, kTime);
    builder.addFile({"a", "two.reg"}, test::registryText(10), attr::Archive, kTime);
    const Bytes image = builder.finish();
    ScratchDir dir;
    HostVolume volume(dir.path());
    ExtractOptions options;
    options.patterns = {"*.INI"};
    options.keepPaths = false;
    ASSERT_TRUE(extractImage(volume, image, "Dest", options).ok());
    EXPECT_EQ(filesUnder(dir.file("Dest")), (std::vector<std::string>{"one.ini"}));
}

}  // namespace
}  // namespace lha
