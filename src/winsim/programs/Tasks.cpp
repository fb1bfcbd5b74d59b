/*
 * Decides whether a Windows path names a program and of which kind, finds a program by name the
 * way a command line does, and starts it as a task. `startCommandLine` splits the line, searches
 * for the program, checks that the file is a program, then calls `startTask`. `startTask` either
 * runs the program to its end in this process and records it as already ended, or hands it to
 * `launchTask` for its own host process. `runningTasks` turns the table's records that have not
 * ended into Task values.
 */
#include "winsim/programs/Tasks.h"

#include "winsim/io/FileReader.h"
#include "winsim/programs/BuiltinPrograms.h"
#include "winsim/programs/HostLinks.h"
#include "winsim/programs/ProgramRunner.h"
#include "winsim/programs/TaskControl.h"
#include "winsim/programs/TaskLauncher.h"
#include "winsim/programs/TaskStore.h"
#include "winsim/fs/WinPath.h"
#include "winsim/text/CodePage.h"

namespace winsim {
namespace {

// A file whose first bytes are this text names its kind in the word that follows.
constexpr const char* kMarker = "WINSIM-PROGRAM ";

// The first bytes of a file: all that telling a program needs, so that a
// large document or archive is not read whole just to be opened.
std::optional<std::string> readHead(Machine& machine, const std::string& winPath)
{
    // Returns nullopt when the path has no host file, does not exist or is a folder. It loops
    // because a single read may return fewer bytes than asked, and stops at 64 bytes or at end of
    // file.
    auto& files = machine.files();
    auto host = files.hostPath(winPath);
    if (!host || !files.exists(winPath) || files.isDirectory(winPath))
        return std::nullopt;
    io::FileReader file(*host);
    std::string head(64, '\0');
    std::size_t filled = 0;
    while (filled < head.size()) {
        const std::size_t got = file.read(head.data() + filled, head.size() - filled);
        if (got == 0)
            break;
        filled += got;
    }
    head.resize(filled);
    return head;
}

Task taskOf(const TaskRecord& record, bool japanese, int codePage)
{
    Task task;
    task.id = static_cast<int>(record.id);
    task.kind = record.kind;
    task.program = record.program;
    task.commandLine = record.parameters;
    task.title = mainWindowTitle(record.kind, japanese, codePage);
    task.ended = record.ended;
    task.exitCode = record.exitCode;
    return task;
}

} // namespace

// The checks run in order: a host link, then the marker, then a self-extracting archive, then the
// .BAT ending. The file must exist even when a link replaces it. For example, a head of
// "WINSIM-PROGRAM regedit" followed by a line break gives "regedit", since the kind ends at the
// first CR, LF or space.
std::optional<std::string> programKind(Machine& machine, const std::string& winPath)
{
    auto content = readHead(machine, winPath);
    if (!content)
        return std::nullopt;
    // A host program linked to the path runs instead of what the file holds.
    if (linkedHostProgram(machine, winPath))
        return std::string("host");
    // `rfind` from position 0 is a prefix test.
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

// A name with a drive is taken as it stands. When it does not exist and its last part has no dot,
// .exe, .com and .bat are tried in turn. A bare name is looked up in the Windows folder, the
// system folder, COMMAND under the Windows folder and the folder of `programPath`. Each folder
// tries the name as it is and then with each extension, except that a name that already has a dot
// is tried only as it is.
std::optional<std::string> findOnSearchPath(Machine& machine, const std::string& name)
{
    auto& files = machine.files();
    if (name.size() >= 2 && name[1] == ':') {
        // Returned even when the name is a folder; `startCommandLine` checks that afterwards.
        if (files.exists(name))
            return name;
        // A full path without extension names a program as a bare name does.
        const auto path = WinPath::parse(name, machine.codePage());
        if (!path || path->name().find('.') != std::string::npos)
            return std::nullopt;
        for (const char* ext : {".exe", ".com", ".bat"})
            if (files.exists(name + ext) && !files.isDirectory(name + ext))
                return name + ext;
        return std::nullopt;
    }
    if (text::hasSeparator(name, machine.codePage()))
        return std::nullopt; // relative paths have no current folder here
    const auto& f = machine.facts();
    const std::string folders[] = {f.windowsDir, f.systemDir, f.windowsDir + "\\COMMAND",
                                   f.programPath.substr(0, text::findLastSeparator(f.programPath, machine.codePage()))};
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

// Example: a quoted path with a space, followed by " /s", gives the path without quotes and "/s".
// An unquoted "edit" followed by two blanks and "a.txt" gives "edit" and " a.txt", because only
// one blank is dropped. An unclosed quote makes the rest of the line the program. A blank line
// gives two empty strings.
std::pair<std::string, std::string> splitCommandLine(const std::string& line)
{
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos)
        return {};
    std::string program, rest;
    if (line[start] == '"') {
        const auto close = line.find('"', start + 1);
        program = line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        rest = close == std::string::npos ? "" : line.substr(close + 1);
    } else {
        const auto space = line.find(' ', start);
        program = line.substr(start, space == std::string::npos ? std::string::npos : space - start);
        rest = space == std::string::npos ? "" : line.substr(space);
    }
    // One blank parts program and parameters; the parameters keep the rest.
    if (!rest.empty() && rest[0] == ' ')
        rest.erase(0, 1);
    return {program, rest};
}

std::optional<Task> startTask(Machine& machine, const std::string& programPath, const std::string& parameters, int show,
                              std::string* error)
{
    auto kind = programKind(machine, programPath);
    if (!kind) {
        if (error)
            *error = "not a program";
        return std::nullopt;
    }
    TaskRecord record;
    record.kind = *kind;
    record.program = programPath;
    record.parameters = parameters;
    record.show = show;
    const bool japanese = machine.facts().language == "ja";
    Task task = taskOf(record, japanese, machine.codePage());
    // Programs that do their work and end at once run here, and may start
    // others: no lock is held while they run.
    if (runProgramToEnd(machine, task)) {
        // Recorded as a task that has ended, so that its starter gets an id
        // and can ask about it as about any other.
        TaskStore(machine).update([&](TaskTable& table) {
            // Added only after the program has run, so its id comes from the counter as it stands
            // then, and its exit code is the one the run left in `task`.
            record.ended = true;
            record.exitCode = task.exitCode;
            task.id = static_cast<int>(table.addTask(record).id);
            return true;
        });
        task.ended = true;
        return task;
    }
    // `launchTask` writes its own reason into `error` on failure; on success it returns the record
    // with its fresh id.
    auto started = launchTask(machine, record, error);
    if (!started)
        return std::nullopt;
    return taskOf(*started, japanese, machine.codePage());
}

std::optional<Task> startCommandLine(Machine& machine, const std::string& commandLine, int show, StartFailure* failure,
                                     std::string* error)
{
    // Fills whichever of the two outputs the caller gave; both may be null.
    auto fail = [&](StartFailure why, std::string text) -> std::optional<Task> {
        if (failure)
            *failure = why;
        if (error)
            *error = std::move(text);
        return std::nullopt;
    };
    const auto [program, parameters] = splitCommandLine(commandLine);
    if (program.empty())
        return fail(StartFailure::NoCommand, "no program named");
    const int cp = machine.codePage();
    auto path = findOnSearchPath(machine, program);
    // `findOnSearchPath` can return a drive path that exists as a folder, so folders are rejected
    // here.
    if (!path || machine.files().isDirectory(*path))
        return fail(StartFailure::NoSuchProgram, "no such program: " + text::toUtf8(program, cp));
    if (!isProgramFile(machine, *path))
        return fail(StartFailure::NotAProgram, "not a program: " + text::toUtf8(*path, cp));
    std::string why;
    auto task = startTask(machine, *path, parameters, show, &why);
    if (!task)
        return fail(StartFailure::CannotStart, "cannot start " + text::toUtf8(*path, cp) + ": " + why);
    if (failure)
        *failure = StartFailure::None;
    return task;
}

// Ended records, which the table keeps for their exit codes, are left out.
std::vector<Task> runningTasks(Machine& machine)
{
    std::vector<Task> tasks;
    const bool japanese = machine.facts().language == "ja";
    const auto table = taskTable(machine);
    for (const auto& record : table.tasks())
        if (!record.ended)
            tasks.push_back(taskOf(record, japanese, machine.codePage()));
    return tasks;
}

} // namespace winsim
