// Archives made here are read by other LHA tools, and archives made by
// jlha are read here, byte for byte. Each test skips when its tool is
// missing.
#include <lha/archive.h>
#include <lha/extract.h>
#include <lha/host_volume.h>
#include <lha/sfx.h>
#include <lha/unlha.h>

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lha {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

const LocalTime kTime{2005, 5, 5, 5, 5, 6};

// One sample file: its path pieces inside the archive and its exact contents.
struct Content {
    std::vector<std::string> components;
    Bytes data;
};

// Each call rebuilds the same contents, so archives can be built from one call and checked against
// another.
std::vector<Content> sampleFiles() {
    Bytes mixed = test::registryText(70000, 11);
    const Bytes binary = test::noise(20000, 12);
    mixed.insert(mixed.end(), binary.begin(), binary.end());
    // USER.REG is larger than the packer's buffer, so its stream spans
    // several refills.
    return {
        {{"USER.REG"}, test::registryText(1500000, 10)},
        {{"WIN", "WIN.INI"}, test::registryText(4000, 13)},
        {{"WIN", "SYSTEM", "MIXED.DAT"}, mixed},
        {{"WIN", "NOISE.BIN"}, test::noise(5000, 14)},
        // Machine code is parsed as a shortest path.
        {{"WIN", "SYSTEM", "KRNL386.EXE"}, test::programCode(300000, 15)},
        {{"EMPTY.TXT"}, {}},
    };
}

// Joins components with "/" for host paths, with no leading separator, e.g. {"WIN", "WIN.INI"}
// gives "WIN/WIN.INI".
std::string hostName(const std::vector<std::string>& components) {
    std::string out;
    for (const auto& c : components) out += (out.empty() ? "" : "/") + c;
    return out;
}

// Packed as the program packs a folder: streamed from the files, headers
// filled in afterwards, data that does not shrink stored.
Bytes buildArchive(Method method) {
    // The files are written to the host and packed through the command-line entry point, not
    // through ArchiveBuilder, so the tools are checked against the program's own packing path.
    ScratchDir dir;
    for (const Content& c : sampleFiles()) test::writeHostFile(dir.file("src/" + hostName(c.components)), c.data);
    HostVolume volume(dir.path());
    std::string output;
    // methodId gives e.g. "-lh5-", and character 3 is the method digit, so Lh5 yields the switch
    // "-o5".
    const std::string line = "a -r2 -x1 -a2 -o" + std::string(methodId(method)).substr(3, 1) + " \"t.lzh\" \"src\\\"";
    // A failed run is recorded but not fatal, so the test goes on and fails later on the missing
    // or wrong archive.
    if (Unlha(volume, line, output) != exitcode::Ok) ADD_FAILURE() << line << ": " << output;
    // The archive is read before returning because the scratch folder is removed when dir goes out
    // of scope.
    return test::readHostFile(dir.file("t.lzh"));
}

// An ASSERT failure here only leaves this helper, so the calling test keeps running after a
// missing file is reported.
void expectSampleFilesIn(const std::string& folder) {
    for (const Content& c : sampleFiles()) {
        const std::string path = folder + "/" + hostName(c.components);
        ASSERT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(test::readHostFile(path), c.data) << path;
    }
}

// tool is the program looked up before running, and extractCommand is its command line with %A
// replaced by the quoted archive path.
struct Reader {
    const char* tool;
    const char* extractCommand;  // %A archive, run inside the output folder
};

class OtherToolsRead : public ::testing::TestWithParam<std::tuple<Reader, Method>> {};

TEST_P(OtherToolsRead, OurArchives) {
    const auto& [reader, method] = GetParam();
    if (!test::haveTool(reader.tool)) GTEST_SKIP() << reader.tool << " is not installed";
    ScratchDir dir;
    const std::string archive = dir.file("test.lzh");
    test::writeHostFile(archive, buildArchive(method));
    fs::create_directories(dir.file("out"));
    std::string command = reader.extractCommand;
    command.replace(command.find("%A"), 2, "'" + archive + "'");
    // The tool's output is discarded, so only its exit status and the extracted files are judged.
    ASSERT_EQ(test::runShell("cd '" + dir.file("out") + "' && " + command + " >/dev/null 2>&1"), 0) << command;
    expectSampleFilesIn(dir.file("out"));
}

// The same extract commands are given the self-extracting program instead of a plain archive, so
// each tool must find the archive behind the stub.
TEST_P(OtherToolsRead, OurSelfExtractingPrograms) {
    const auto& [reader, method] = GetParam();
    if (!test::haveTool(reader.tool)) GTEST_SKIP() << reader.tool << " is not installed";
    ScratchDir dir;
    const std::string program = dir.file("setup.exe");
    test::writeHostFile(program, makeSelfExtracting(buildArchive(method)));
    fs::create_directories(dir.file("out"));
    std::string command = reader.extractCommand;
    command.replace(command.find("%A"), 2, "'" + program + "'");
    ASSERT_EQ(test::runShell("cd '" + dir.file("out") + "' && " + command + " >/dev/null 2>&1"), 0) << command;
    expectSampleFilesIn(dir.file("out"));
}

// Every reader is combined with every method, giving nine cases named like "lhasa_lh5".
INSTANTIATE_TEST_SUITE_P(Tools, OtherToolsRead,
                         ::testing::Combine(::testing::Values(Reader{"lhasa", "lhasa xq %A"},
                                                              Reader{"7zz", "7zz x -y %A"},
                                                              Reader{"jlha", "jlha xq %A"}),
                                            ::testing::Values(Method::Lh5, Method::Lh6, Method::Lh7)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).tool) + "_" +
                                    std::string(methodId(std::get<1>(info.param))).substr(1, 3);
                         });

// jlha switches: o5/o6/o7 pick the method, a leading 0/1/2 the header level.
class WeReadJlha : public ::testing::TestWithParam<std::string> {};

// jlha runs inside src, so stored paths are relative to it, and extraction into "out" must
// recreate the same layout.
TEST_P(WeReadJlha, ArchivesByteForByte) {
    if (!test::haveTool("jlha")) GTEST_SKIP() << "jlha is not installed";
    ScratchDir dir;
    for (const Content& c : sampleFiles()) test::writeHostFile(dir.file("src/" + hostName(c.components)), c.data);
    const std::string command =
        "cd '" + dir.file("src") + "' && jlha a" + GetParam() + " ../made.lzh USER.REG WIN EMPTY.TXT >/dev/null 2>&1";
    ASSERT_EQ(test::runShell(command), 0) << command;

    HostVolume volume(dir.path());
    const Bytes image = volume.readAll("made.lzh");
    const Listing listing = listArchive(image);
    ASSERT_EQ(listing.error, "");
    // Takes the digit after 'o', e.g. "2o6" gives "-lh6-".
    const std::string wanted = "-lh" + GetParam().substr(GetParam().find('o') + 1, 1) + "-";
    // At least one entry must use the requested method, since some entries may be stored with a
    // different method id.
    EXPECT_TRUE(std::any_of(listing.entries.begin(), listing.entries.end(),
                            [&](const ArchiveEntry& e) { return e.methodId == wanted; }))
        << "jlha really used " << wanted;
    const ExtractReport report = extractImage(volume, image, "out", {});
    ASSERT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems[0]);
    expectSampleFilesIn(dir.file("out"));
}

// Test names are "level" plus the switch, e.g. "levelo5" or "level2o6".
INSTANTIATE_TEST_SUITE_P(Switches, WeReadJlha, ::testing::Values("o5", "o6", "o7", "0o5", "1o5", "2o6", "0o7", "1o7"),
                         [](const auto& info) { return "level" + info.param; });

}  // namespace
}  // namespace lha
