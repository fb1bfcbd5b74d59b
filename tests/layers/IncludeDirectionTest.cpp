// The folders under src/ form a one-way stack:
//
//   app -> core -> window folders -> dialogs -> forms -> platform -> winsim api
//
// and winsim keeps its inside to itself. Every #include of a project folder
// is checked against the table of allowed arrows below; a folder that is not
// in the table is an error too, so a new folder gets its place on purpose.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The windows (or families of windows), one folder each. Only core/ reaches
// them; they reach each other through callbacks.
const std::vector<std::string> kWindowFolders = {"backup", "restore", "tuning", "snapshots", "mailbackup", "desktop"};

// What each folder's files may include besides their own folder's. "winsim/api"
// is the Windows surface (src/winsim/include/winsim/api), "winsim" the rest of
// the simulated machine, which only winsim itself sees.
std::map<std::string, std::set<std::string>> allowedArrows()
{
    const std::set<std::string> belowWindows = {"dialogs", "forms", "platform", "winsim/api"};
    std::map<std::string, std::set<std::string>> arrows = {
        {"app", {"core", "dialogs", "forms", "platform", "winsim/api"}},
        {"core", {"dialogs", "forms", "platform", "winsim/api"}},
        {"dialogs", {"forms", "platform", "winsim/api"}},
        {"forms", {"platform", "winsim/api"}},
        {"platform", {"winsim/api"}},
        {"winsim/api", {}},
        {"winsim", {"winsim/api", "lha"}},
        {"lha", {}},
    };
    for (const std::string& window : kWindowFolders) {
        arrows[window] = belowWindows;
        arrows["app"].insert(window);
        arrows["core"].insert(window);
    }
    return arrows;
}

// The folder a file under src/ belongs to.
std::string folderOfFile(const std::string& relativePath)
{
    if (relativePath.rfind("winsim/include/", 0) == 0)
        return "winsim/api";
    return relativePath.substr(0, relativePath.find('/'));
}

// The folder an include names, or "" for one outside the project (the
// system, Qt, a file of the same folder named without its folder).
std::string folderOfInclude(const std::string& included, const std::map<std::string, std::set<std::string>>& arrows)
{
    const auto slash = included.find('/');
    if (slash == std::string::npos)
        return "";
    const std::string first = included.substr(0, slash);
    if (first == "winsim")
        return included.rfind("winsim/api/", 0) == 0 ? "winsim/api" : "winsim";
    return arrows.count(first) ? first : "";
}

struct SourceFile {
    std::string path; // relative to src/
    std::string text;
};

// One message per include against the arrows, and per file in a folder
// the table does not know.
std::vector<std::string> violations(const std::vector<SourceFile>& files)
{
    const auto arrows = allowedArrows();
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> found;
    for (const SourceFile& file : files) {
        const std::string from = folderOfFile(file.path);
        const auto allowed = arrows.find(from);
        if (allowed == arrows.end()) {
            found.push_back(file.path + ": the folder " + from + " has no place in the layer table");
            continue;
        }
        std::istringstream lines(file.text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const std::string to = folderOfInclude(match[1], arrows);
            if (to.empty() || to == from || allowed->second.count(to))
                continue;
            found.push_back(file.path + ":" + std::to_string(number) + ": " + from + " must not include " +
                            match[1].str());
        }
    }
    return found;
}

std::vector<SourceFile> sourceTree()
{
    const fs::path root = KIVORA_SOURCE_DIR;
    std::vector<SourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        files.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
    }
    return files;
}

TEST(IncludeDirection, TheSourceTreeFollowsTheArrows)
{
    const auto files = sourceTree();
    ASSERT_GT(files.size(), 50u) << "no sources found under " << KIVORA_SOURCE_DIR;
    std::string report;
    for (const auto& violation : violations(files))
        report += violation + "\n";
    EXPECT_EQ(report, "");
}

// The check itself: each row is one file and whether its include breaks a rule.
TEST(IncludeDirection, IncludesAgainstTheArrowsAreFound)
{
    struct Row {
        const char* file;
        const char* line;
        bool wrong;
    } rows[] = {
        {"core/kivoraMain.h", "#include \"backup/BackupRun.h\"", false},
        {"app/ProgramStart.cpp", "#include \"core/kivoraMain.h\"", false},
        {"backup/BackupRun.cpp", "#include \"dialogs/HmsgModule.h\"", false},
        {"backup/LhaBk.cpp", "#include \"platform/Timing.h\"", false},
        {"tuning/Tuning.cpp", "#include \"winsim/api/Registry.h\"", false},
        {"winsim/api/Files.cpp", "#include \"winsim/fs/FileSystem.h\"", false},
        {"winsim/programs/MachineVolume.h", "#include <lha/volume.h>", false},
        {"platform/Texts.cpp", "#include <QString>", false},
        {"lha/pack.cpp", "#include \"lh_format.h\"", false},
        {"dialogs/HMSGform.cpp", "#include \"core/Timing.h\"", true},            // upwards
        {"backup/SetList.cpp", "#include \"core/kivoraMain.h\"", true},          // upwards
        {"backup/msgform.cpp", "#include \"restore/regfix.h\"", true},           // sideways between windows
        {"restore/EndRegfix.cpp", "#include \"backup/SetList.h\"", true},        // sideways between windows
        {"platform/AppInfo.cpp", "#include \"winsim/machine/Machine.h\"", true}, // past the surface
        {"core/InstanceLock.cpp", "#  include <winsim/fs/FileSystem.h>", true},
        {"platform/LhaArchiver.cpp", "#include <lha/unlha.h>", true}, // the archiver is a call of the surface
        {"winsim/include/winsim/api/Files.h", "#include \"winsim/fs/FileSystem.h\"", true},
        {"winsim/fs/FileSystem.cpp", "#include \"platform/Texts.h\"", true}, // winsim knows nothing of the program
        {"platform/Texts.cpp", "#include \"dialogs/HmsgModule.h\"", true},
        {"forms/FormKit.cpp", "#include \"dialogs/HmsgModule.h\"", true},
        {"dialogs/HMSGform.cpp", "#include \"forms/FormKit.h\"", false},
        {"widgets/Thing.cpp", "#include <QWidget>", true}, // a folder with no place in the table
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.file) + ": " + row.line);
        const auto found = violations({{row.file, std::string("// a file\n") + row.line + "\n"}});
        EXPECT_EQ(found.size(), row.wrong ? 1u : 0u);
    }
}

} // namespace
