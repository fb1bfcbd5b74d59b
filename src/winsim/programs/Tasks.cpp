#include "winsim/programs/Tasks.h"

#include "winsim/io/HostFile.h"
#include "winsim/programs/ProgramRunner.h"
#include "winsim/text/CodePage.h"

#include <fstream>
#include <sstream>

namespace winsim {
namespace {

constexpr const char* kMarker = "WINSIM-PROGRAM ";

std::string windowTitle(Machine& machine, const std::string& kind)
{
    const bool ja = machine.facts().language == "ja";
    if (kind == "regedit")
        return ja ? text::fromUtf8("ﾚｼﾞｽﾄﾘ ｴﾃﾞｨﾀ", 932) : "Registry Editor";
    if (kind == "sysedit")
        return "System Configuration Editor";
    if (kind == "command")
        return "MS-DOS Prompt";
    return kind;
}

std::vector<Task> readTasks(Machine& machine)
{
    std::vector<Task> tasks;
    auto content = io::readFile(machine.stateFolder() / "tasks.txt");
    if (!content)
        return tasks;
    std::istringstream in(*content);
    std::string line;
    const int cp = machine.codePage();
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        if (fields.size() != 5)
            continue;
        Task t;
        t.id = std::atoi(fields[0].c_str());
        t.kind = fields[1];
        t.program = text::fromUtf8(fields[2], cp);
        t.commandLine = text::fromUtf8(fields[3], cp);
        t.title = text::fromUtf8(fields[4], cp);
        tasks.push_back(t);
    }
    return tasks;
}


// The first bytes of a file: all that telling a program needs, so that a
// large document or archive is not read whole just to be opened.
std::optional<std::string> readHead(Machine& machine, const std::string& winPath)
{
    auto& files = machine.files();
    auto host = files.hostPath(winPath);
    if (!host || !files.exists(winPath) || files.isDirectory(winPath))
        return std::nullopt;
    std::ifstream in(*host, std::ios::binary);
    std::string head(64, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

} // namespace

std::optional<std::string> programKind(Machine& machine, const std::string& winPath)
{
    auto content = readHead(machine, winPath);
    if (!content)
        return std::nullopt;
    if (content->rfind(kMarker, 0) == 0) {
        std::string kind = content->substr(std::string(kMarker).size());
        kind = kind.substr(0, kind.find_first_of("\r\n "));
        return kind;
    }
    if (isSelfExtractingProgram(*content))
        return std::string("sfx");
    // Batch files run in the command interpreter.
    if (winPath.size() > 4 && text::equalsIgnoreCase(winPath.substr(winPath.size() - 4), ".BAT", machine.codePage()))
        return std::string("batch");
    return std::nullopt;
}

bool isProgramFile(Machine& machine, const std::string& winPath) { return programKind(machine, winPath).has_value(); }

std::optional<std::string> findOnSearchPath(Machine& machine, const std::string& name)
{
    auto& files = machine.files();
    if (name.size() >= 2 && name[1] == ':')
        return files.exists(name) ? std::optional<std::string>(name) : std::nullopt;
    if (name.find('\\') != std::string::npos)
        return std::nullopt; // relative paths have no current folder here
    const auto& f = machine.facts();
    const std::string folders[] = {f.windowsDir, f.systemDir, f.windowsDir + "\\COMMAND",
                                   f.programPath.substr(0, f.programPath.rfind('\\'))};
    const bool hasExtension = name.find('.') != std::string::npos;
    for (const auto& folder : folders) {
        for (const char* ext : {"", ".exe", ".com", ".bat"}) {
            if (hasExtension && *ext)
                continue;
            std::string candidate = folder + "\\" + name + ext;
            if (files.exists(candidate) && !files.isDirectory(candidate))
                return candidate;
        }
    }
    return std::nullopt;
}

std::optional<Task> startTask(Machine& machine, const std::string& programPath, const std::string& parameters, int)
{
    auto kind = programKind(machine, programPath);
    if (!kind)
        return std::nullopt;
    Task task;
    task.kind = *kind;
    task.program = programPath;
    task.commandLine = parameters;
    task.title = windowTitle(machine, *kind);
    // Programs that do their work and end at once do not stay as tasks (and
    // may start others, so no lock is held while they run).
    if (runProgramToEnd(machine, task))
        return task;
    io::FileLock lock(machine.stateFolder() / "tasks.lock");
    task.id = 1;
    for (const auto& t : readTasks(machine))
        task.id = std::max(task.id, t.id + 1);
    const int cp = machine.codePage();
    std::string line = std::to_string(task.id) + "\t" + task.kind + "\t" + text::toUtf8(task.program, cp) + "\t" +
                       text::toUtf8(task.commandLine, cp) + "\t" + text::toUtf8(task.title, cp) + "\n";
    auto content = io::readFile(machine.stateFolder() / "tasks.txt").value_or("");
    io::writeFileAtomically(machine.stateFolder() / "tasks.txt", content + line);
    return task;
}

std::vector<Task> runningTasks(Machine& machine) { return readTasks(machine); }

} // namespace winsim
