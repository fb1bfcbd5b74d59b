/*
 * Runs batch files line by line: each line is expanded, then matched against the built-in command
 * table or started as a program found the way DOS finds it. Each line gets a fresh Context and
 * Course; the Course records a GOTO target or a batch that takes over, and runBatchIn acts on it
 * once the line is done. The session's folder and environment carry over between lines and into
 * called batches, while a BatchRun gathers output and failures and ends the loop once WIN has run.
 */
#include "winsim/programs/CommandInterpreter.h"

#include "winsim/fs/ShortName.h"
#include "winsim/fs/WinPath.h"
#include "winsim/programs/DosCommands.h"
#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

#include <set>

namespace winsim {
namespace {

using dos::Context;

// %NAME% from the environment, %0..%9 from the batch's own name and
// parameters, %% a single %. ('%' is never a trail byte of the code pages.)
std::string expand(const std::string& line, const DosEnvironment& env, const std::vector<std::string>& parameters)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A '%' at the very end of the line is copied as it is.
        if (line[i] != '%' || i + 1 >= line.size()) {
            out += line[i];
            continue;
        }
        const char next = line[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (next >= '0' && next <= '9') {
            // %0 is the batch's own path, which runBatchIn puts first; a parameter that was not
            // given expands to nothing.
            const std::size_t n = static_cast<std::size_t>(next - '0');
            out += n < parameters.size() ? parameters[n] : "";
            ++i;
        } else if (const auto close = line.find('%', i + 1); close != std::string::npos) {
            out += env.get(line.substr(i + 1, close - i - 1)).value_or("");
            i = close;
        } else {
            out += line.substr(i);
            break;
        }
    }
    return out;
}

bool isBatchName(const std::string& path)
{
    // The last four bytes are compared upper-cased, so "RUN.bat" counts, while a name of just
    // ".BAT" does not.
    return path.size() > 4 && text::toUpper(path.substr(path.size() - 4), 1252) == ".BAT";
}

// What DOS finds for a command name: a path as given, or the name in the
// current folder and then in each PATH folder, trying .COM, .EXE and .BAT
// when it has no extension. In an MS-DOS box Windows' own folders follow.
std::optional<std::string> findProgram(Context& ctx, const std::string& name)
{
    auto& files = ctx.files();
    const auto full = ctx.path(name);
    const auto parsed = full ? WinPath::parse(*full, ctx.codePage()) : std::nullopt;
    // When the name resolves, only its final part is checked for a dot, so a dot in a folder name
    // does not count as an extension.
    const bool hasExtension = (parsed ? parsed->name() : name).find('.') != std::string::npos;
    auto tryIn = [&](const std::string& base) -> std::optional<std::string> {
        for (const char* ext : {"", ".COM", ".EXE", ".BAT"}) {
            // A name with an extension is tried only as given; one without is tried only with the
            // three suffixes, in order, so A.COM wins over A.EXE.
            if (hasExtension != (*ext == '\0'))
                continue;
            const auto candidate = ctx.path(base + ext);
            if (candidate && files.exists(*candidate) && !files.isDirectory(*candidate))
                return candidate;
        }
        return std::nullopt;
    };
    // A name with a backslash or a drive colon is looked for only where it points, never along
    // PATH.
    if (name.find_first_of("\\:") != std::string::npos)
        return tryIn(name);
    if (auto here = tryIn(name))
        return here;
    const std::string searchPath = ctx.session.environment.get("PATH").value_or("");
    std::size_t start = 0;
    // Empty entries, from ";;" or a trailing ';', are skipped; an empty PATH ends after one pass.
    while (start <= searchPath.size()) {
        const auto end = searchPath.find(';', start);
        const std::string folder = searchPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty())
            if (auto found = tryIn(folder + (text::endsWithBackslash(folder, ctx.codePage()) ? "" : "\\") + name))
                return found;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // In real mode the search stops here; in an MS-DOS box findOnSearchPath adds Windows' own
    // folders.
    if (ctx.session.realMode)
        return std::nullopt;
    return findOnSearchPath(ctx.machine(), name);
}

// Programs that run in real-mode DOS: batch files, self-extracting
// archives, the registry checker and the command interpreter itself.
bool runsInDos(const std::string& kind)
{
    static const std::set<std::string> kinds = {"batch", "sfx", "scanreg", "command"};
    return kinds.count(kind) > 0;
}

// Splits at LF only: a CR stays on its line for runLine and findLabel to drop, and a final LF adds
// no empty line.
std::vector<std::string> splitLines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const auto end = content.find('\n', start);
        lines.push_back(content.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The index of the line after ":label", or nullopt.
std::optional<std::size_t> findLabel(const std::vector<std::string>& lines, const std::string& label, int codePage)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] != ':')
            continue;
        line = line.substr(start + 1);
        // The label ends at a blank or CR, so ":end  rem" matches label "end", compared without
        // regard to case; the index returned is the line after it.
        line = line.substr(0, line.find_first_of(" \t\r"));
        if (text::equalsIgnoreCase(line, label, codePage))
            return i + 1;
    }
    return std::nullopt;
}

} // namespace

namespace dos {

bool startProgram(Context& ctx, const std::string& name, const std::string& parameters, bool called)
{
    const auto path = findProgram(ctx, name);
    if (!path)
        return ctx.fail(dos::kBadCommand);
    // With CALL the batch runs now, nested in the same run; without CALL it is only recorded in
    // the Course, and runBatchIn switches to it after this line.
    if (isBatchName(*path)) {
        if (called) {
            runBatchIn(ctx.session, *path, parameters, ctx.run);
            return true;
        }
        ctx.course.chainBatch = *path;
        ctx.course.chainParameters = parameters;
        return true;
    }
    const auto kind = programKind(ctx.machine(), *path);
    if (!kind)
        return ctx.fail(dos::kBadCommand);
    if (ctx.session.realMode && !runsInDos(*kind))
        return ctx.fail(dos::kNotInDosMode);
    std::string error;
    const auto task = startTask(ctx.machine(), *path, parameters, 1, &error);
    if (!task)
        return ctx.fail(dos::kBadCommand);
    // A task that has already ended with a nonzero code fails the line; one still running counts
    // as success.
    if (task->ended && task->exitCode != 0)
        return ctx.fail(text::fromUtf8(task->kind, 1252) + " ended with exit code " + std::to_string(task->exitCode));
    return true;
}

namespace {

// "NAME /?" shows the command's help instead of running it.
bool asksForHelp(const std::string& rest)
{
    const auto args = splitArguments(rest);
    return !args.empty() && args[0] == "/?";
}

void sayHelp(Context& ctx, const Command& command)
{
    std::string help = command.help;
    std::size_t start = 0;
    while (true) {
        const auto end = help.find('\n', start);
        ctx.say(help.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

// The built-in a line starts with, and the rest of the line after its name:
// the name ends at a blank or at "=" (PATH=...), or at "." for a command
// that takes text straight after a dot (ECHO.).
const Command* builtinOf(const std::string& line, int codePage, std::string& name, std::string& rest, bool& atDot)
{
    atDot = false;
    const auto end = line.find_first_of(" \t=");
    name = upper(line.substr(0, end), codePage);
    // After "=" the rest keeps the '=', so "PATH=C:\DOS" gives name PATH and rest "=C:\DOS"; after
    // a blank the blank is dropped.
    rest = end == std::string::npos ? "" : line.substr(end + (line[end] == '=' ? 0 : 1));
    if (const Command* command = findCommand(name))
        return command;
    // A dot splits the word only when the whole word is no command, and only for commands flagged
    // kEndsAtDot: "ECHO.hi" gives ECHO with rest "hi".
    const auto dot = name.find('.');
    if (dot == std::string::npos)
        return nullptr;
    const Command* command = findCommand(name.substr(0, dot));
    if (!command || !(command->flags & kEndsAtDot))
        return nullptr;
    name = name.substr(0, dot);
    rest = line.substr(dot + 1);
    atDot = true;
    return command;
}

} // namespace

bool runLine(Context& ctx, const std::string& rawLine)
{
    std::string line = rawLine;
    // Trailing CR, spaces and tabs go first, so lines of a CR LF file end cleanly.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    // Leading blanks and '@' are skipped; empty lines and label lines do nothing and count as
    // success.
    const std::size_t start = line.find_first_not_of(" \t@");
    if (start == std::string::npos || line[start] == ':')
        return true;
    line = line.substr(start);
    std::string name, rest;
    bool atDot = false;
    const Command* command = builtinOf(line, ctx.codePage(), name, rest, atDot);
    // Commands flagged kOnlyNineX are unknown on Windows NT and fall through to the program
    // search.
    if (command && (command->flags & kOnlyNineX) && ctx.machine().isWindowsNT())
        command = nullptr;
    if (command) {
        // "/?" is only help before a dot, so "ECHO./?" prints the text.
        if (!atDot && asksForHelp(rest)) {
            sayHelp(ctx, *command);
            return true;
        }
        ctx.commandName = name;
        ctx.textAfterDot = atDot;
        return command->handler(ctx, rest);
    }
    const auto end = line.find_first_of(" \t=");
    // A program's name ends at the first blank, tab or '='; everything after that is its
    // parameters.
    std::string parameters = end == std::string::npos ? "" : line.substr(end + 1);
    return startProgram(ctx, line.substr(0, end), parameters, false);
}

} // namespace dos

void runBatchIn(DosSession& session, const std::string& batchPath, const std::string& parameters, BatchRun& run)
{
    const int cp = session.machine.codePage();
    std::string path = batchPath;
    std::string params = parameters;
    std::optional<std::string> content = session.machine.files().readFile(path);
    if (!content) {
        run.ok = false;
        run.failures.push_back(path + ": " + dos::kBatchMissing);
        run.output.push_back(dos::kBatchMissing);
        return;
    }
    std::vector<std::string> lines = splitLines(*content);
    std::vector<std::string> words = dos::splitArguments(params);
    // The path goes first so that %0 expands to it.
    words.insert(words.begin(), path);
    // The loop also stops once a line has set windowsStarted.
    for (std::size_t i = 0; i < lines.size() && !run.windowsStarted; ++i) {
        dos::Course course;
        Context ctx{session, run, course, {}, {}, false};
        // Expansion comes before parsing, so a variable can supply the command name itself.
        const std::string line = expand(lines[i], session.environment, words);
        // A failing line is recorded, but the batch goes on with the next one.
        if (!dos::runLine(ctx, line)) {
            run.ok = false;
            std::string shown = line;
            while (!shown.empty() && shown.back() == '\r')
                shown.pop_back();
            run.failures.push_back(path + " line " + std::to_string(i + 1) + ": " + shown + ": " + ctx.message);
        }
        if (!course.gotoLabel.empty()) {
            const auto next = findLabel(lines, course.gotoLabel, cp);
            if (!next) {
                run.ok = false;
                run.failures.push_back(path + " line " + std::to_string(i + 1) + ": GOTO " + course.gotoLabel + ": " +
                                       dos::kLabelNotFound);
                run.output.push_back(dos::kLabelNotFound);
                return; // DOS ends the batch
            }
            // Set one before the target because the loop adds one: a label at index 3 gives next
            // 4, i becomes 3, and the loop goes on at 4.
            i = *next - 1;
        } else if (!course.chainBatch.empty()) {
            // The named batch takes over; this one does not go on.
            path = course.chainBatch;
            content = session.machine.files().readFile(path);
            if (!content) {
                run.ok = false;
                run.failures.push_back(path + ": " + dos::kBatchMissing);
                return;
            }
            lines = splitLines(*content);
            words = dos::splitArguments(course.chainParameters);
            words.insert(words.begin(), path);
            // i wraps to the largest size_t, so the loop's ++i brings it to 0 and the new batch
            // starts at its first line.
            i = static_cast<std::size_t>(-1);
        }
    }
}

BatchRun runBatchFile(Machine& machine, const std::string& batchPath, const std::string& parameters)
{
    BatchRun run;
    DosSession session(machine);
    // The machine's environment is loaded into this session only, so SET changes end with the run.
    session.environment = DosEnvironment::load(machine);
    const auto parsed = WinPath::parse(batchPath, machine.codePage());
    session.folder = parsed ? parsed->parent().toString() : "C:\\";
    runBatchIn(session, batchPath, parameters, run);
    return run;
}

} // namespace winsim
