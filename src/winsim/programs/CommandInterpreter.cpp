#include "winsim/programs/CommandInterpreter.h"

#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

#include <functional>
#include <map>

namespace winsim {
namespace {

struct Context {
    Machine& machine;
    std::string& folder; // current folder, no trailing backslash except at a root
    BatchRun& run;
};

std::string upper(const std::string& s) { return text::toUpper(s, 1252); }

// Splits arguments at blanks, keeping "quoted parts" together (quotes dropped).
std::vector<std::string> splitArguments(const std::string& text)
{
    std::vector<std::string> args;
    std::string current;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any || !current.empty())
                args.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.empty())
        args.push_back(current);
    return args;
}

// A path relative to the current folder made absolute.
std::string absolute(const Context& ctx, const std::string& path)
{
    if (path.size() >= 2 && path[1] == ':')
        return path;
    if (!path.empty() && path[0] == '\\')
        return ctx.folder.substr(0, 2) + path;
    return ctx.folder + (ctx.folder.back() == '\\' ? "" : "\\") + path;
}

bool say(Context& ctx, const std::string& line)
{
    ctx.run.output.push_back(line);
    return true;
}

bool fail(Context& ctx, const std::string& line)
{
    ctx.run.output.push_back(line);
    return false;
}

bool attribCommand(Context& ctx, const std::vector<std::string>& args)
{
    std::uint32_t set = 0, clear = 0;
    std::string target;
    for (const auto& a : args) {
        if (a.size() == 2 && (a[0] == '+' || a[0] == '-')) {
            std::uint32_t bit = 0;
            switch (a[1] | 0x20) {
            case 'r': bit = kReadOnly; break;
            case 'h': bit = kHidden; break;
            case 's': bit = kSystem; break;
            case 'a': bit = kArchive; break;
            default: return fail(ctx, "Invalid switch - " + a);
            }
            (a[0] == '+' ? set : clear) |= bit;
        } else {
            target = absolute(ctx, a);
        }
    }
    auto& files = ctx.machine.files();
    auto attrs = files.attributes(target);
    if (!attrs)
        return fail(ctx, "File not found - " + target);
    if (set == 0 && clear == 0)
        return say(ctx, target);
    return files.setAttributes(target, (*attrs & ~clear) | set) == ERROR_SUCCESS || fail(ctx, "Access denied - " + target);
}

bool copyCommand(Context& ctx, const std::vector<std::string>& args)
{
    std::vector<std::string> paths;
    for (const auto& a : args)
        if (a.empty() || a[0] != '/')
            paths.push_back(a);
    if (paths.empty())
        return fail(ctx, "Required parameter missing");
    auto& files = ctx.machine.files();
    const std::string source = absolute(ctx, paths[0]);
    std::string target = paths.size() > 1 ? absolute(ctx, paths[1]) : ctx.folder;
    // DOS does not see hidden or system files as sources.
    auto attrs = files.attributes(source);
    if (!attrs || (*attrs & (kHidden | kSystem | kDirectory)))
        return fail(ctx, "File not found - " + paths[0]);
    if (files.isDirectory(target))
        target += (target.back() == '\\' ? "" : "\\") + source.substr(source.find_last_of('\\') + 1);
    if (files.copyFile(source, target, false) != ERROR_SUCCESS)
        return fail(ctx, "Access denied - " + target);
    files.setAttributes(target, kArchive);
    return say(ctx, "        1 file(s) copied");
}

bool delCommand(Context& ctx, const std::vector<std::string>& args)
{
    if (args.empty())
        return fail(ctx, "Required parameter missing");
    auto& files = ctx.machine.files();
    const std::string pattern = absolute(ctx, args[0]);
    auto cut = pattern.find_last_of('\\');
    bool all = true;
    for (const auto& f : files.find(pattern, 0))
        all = files.deleteFile(pattern.substr(0, cut + 1) + f.name) == ERROR_SUCCESS && all;
    return all || fail(ctx, "Access denied");
}

bool cdCommand(Context& ctx, const std::vector<std::string>& args)
{
    if (args.empty())
        return say(ctx, ctx.folder);
    std::string target = absolute(ctx, args[0]);
    if (!ctx.machine.files().isDirectory(target))
        return fail(ctx, "Invalid directory");
    ctx.folder = target;
    return true;
}

using Handler = std::function<bool(Context&, const std::vector<std::string>&)>;

const std::map<std::string, Handler>& commands()
{
    static const std::map<std::string, Handler> table = {
        {"ATTRIB", attribCommand},
        {"COPY", copyCommand},
        {"DEL", delCommand},
        {"ERASE", delCommand},
        {"CD", cdCommand},
        {"CHDIR", cdCommand},
        {"REM", [](Context&, const std::vector<std::string>&) { return true; }},
        {"SET", [](Context&, const std::vector<std::string>&) { return true; }},
        {"PATH", [](Context&, const std::vector<std::string>&) { return true; }},
        {"CLS", [](Context&, const std::vector<std::string>&) { return true; }},
        {"PAUSE", [](Context&, const std::vector<std::string>&) { return true; }},
    };
    return table;
}

} // namespace

bool runCommandLine(Machine& machine, std::string& currentFolder, const std::string& rawLine, BatchRun& run)
{
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    std::size_t start = line.find_first_not_of(" @");
    if (start == std::string::npos || line[start] == ':')
        return true;
    line = line.substr(start);
    Context ctx{machine, currentFolder, run};
    auto space = line.find(' ');
    std::string name = upper(line.substr(0, space));
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (name == "ECHO")
        return rest == "off" || rest == "OFF" || rest == "on" || rest == "ON" || say(ctx, rest);
    if (name == "IF") {
        // IF [NOT] EXIST path command
        auto args = splitArguments(rest);
        bool negate = !args.empty() && upper(args[0]) == "NOT";
        std::size_t at = negate ? 1 : 0;
        if (args.size() < at + 3 || upper(args[at]) != "EXIST")
            return fail(ctx, "Syntax error");
        bool exists = machine.files().exists(absolute(ctx, args[at + 1]));
        if (exists == negate)
            return true;
        auto pos = rest.find(args[at + 1]) + args[at + 1].size();
        return runCommandLine(machine, currentFolder, rest.substr(pos + 1), run);
    }
    if (name == "CALL")
        return runCommandLine(machine, currentFolder, rest, run);
    if (name.size() == 2 && name[1] == ':')
        return cdCommand(ctx, {name + "\\"});
    auto handler = commands().find(name);
    if (handler != commands().end())
        return handler->second(ctx, splitArguments(rest));
    // Not a command: a program or another batch file.
    std::string program = name.find('\\') != std::string::npos || name.find(':') != std::string::npos
                              ? absolute(ctx, line.substr(0, space))
                              : line.substr(0, space);
    std::optional<std::string> path;
    if (program.size() >= 2 && program[1] == ':')
        path = machine.files().exists(program) ? std::optional<std::string>(program) : std::nullopt;
    else {
        for (const char* ext : {"", ".exe", ".com", ".bat"})
            if (!path && machine.files().exists(absolute(ctx, program + ext)) &&
                !machine.files().isDirectory(absolute(ctx, program + ext)))
                path = absolute(ctx, program + ext);
        if (!path)
            path = findOnSearchPath(machine, program);
    }
    if (!path || !startTask(machine, *path, rest, 1))
        return fail(ctx, "Bad command or file name");
    return true;
}

BatchRun runBatchFile(Machine& machine, const std::string& batchPath, const std::string&)
{
    BatchRun run;
    auto content = machine.files().readFile(batchPath);
    if (!content) {
        run.ok = false;
        run.output.push_back("Batch file missing");
        return run;
    }
    std::string folder = batchPath.substr(0, batchPath.find_last_of('\\'));
    if (folder.size() == 2)
        folder += "\\";
    std::size_t start = 0;
    while (start <= content->size()) {
        auto end = content->find('\n', start);
        std::string line = content->substr(start, end == std::string::npos ? std::string::npos : end - start);
        run.ok = runCommandLine(machine, folder, line, run) && run.ok;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return run;
}

} // namespace winsim
