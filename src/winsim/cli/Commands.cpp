/*
 * Parses the `winsim` command line and dispatches it. Leading options are read first: `--help` and
 * `--version` answer at once, and another known option supplies the machine folder. `create`
 * builds a new machine folder and needs no open machine. Every other command looks up its handler,
 * opens the machine, and makes it current only for the handler's run, so the winapi functions it
 * reaches see that machine.
 */
#include "winsim/cli/Commands.h"

#include "winsim/cli/FileCommands.h"
#include "winsim/cli/Help.h"
#include "winsim/machine/MachineBuilder.h"
#include "winsim/machine/MailPrograms.h"
#include "winsim/machine/MachineLocation.h"
#include "winsim/cli/StatusCommand.h"

#include "winsim/cli/BootCommand.h"
#include "winsim/cli/IniCommand.h"
#include "winsim/cli/RegCommand.h"
#include "winsim/cli/RunCommand.h"
#include "winsim/cli/TaskCommands.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace winsim::cli {
namespace {

const char* kUsage = "usage: winsim create DIR [--os win98|win95|nt4] [--lang ja|en] [--active-desktop] "
                     "[--with netscape,oe4,oe5]\n"
                     "       winsim [--machine DIR] path WINPATH\n"
                     "       winsim [--machine DIR] dir WINPATTERN\n"
                     "       winsim [--machine DIR] attrib WINPATH [+r|-r|+h|-h|+s|-s|+a|-a ...]\n"
                     "       winsim [--machine DIR] reg get|set|delete|export|import ...\n"
                     "       winsim [--machine DIR] ini get|set ...\n"
                     "       winsim [--machine DIR] run COMMANDLINE\n"
                     "       winsim [--machine DIR] open WINPATH\n"
                     "       winsim [--machine DIR] activate TITLE | --task ID\n"
                     "       winsim [--machine DIR] keys KEYS\n"
                     "       winsim [--machine DIR] end ID | --all\n"
                     "       winsim [--machine DIR] boot\n"
                     "       winsim [--machine DIR] link WINPATH HOSTPROGRAM\n"
                     "       winsim [--machine DIR] status\n";

// Defaults to a Japanese Windows 98 machine. The first word not starting with "--" is the folder;
// any further such word is an error.
int create(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string os = "win98", lang = "ja", folder;
    bool activeDesktop = false;
    std::vector<std::string> programs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--active-desktop") {
            activeDesktop = true;
        } else if (args[i] == "--with" && i + 1 < args.size()) {
            // Walks the comma list including the last piece. For "oe4,oe5" (size 7): the first
            // comma at 3 gives "oe4" and from becomes 4, npos clamps to 7 giving "oe5", then from
            // 8 ends it. Empty pieces such as in "oe4,,oe5" are skipped.
            for (std::size_t from = 0; from <= args[i + 1].size();) {
                const std::size_t comma = std::min(args[i + 1].find(',', from), args[i + 1].size());
                if (comma > from)
                    programs.push_back(args[i + 1].substr(from, comma - from));
                from = comma + 1;
            }
            ++i;
        } else if ((args[i] == "--os" || args[i] == "--lang") && i + 1 < args.size()) {
            (args[i] == "--os" ? os : lang) = args[i + 1];
            ++i;
        } else if (folder.empty() && args[i].rfind("--", 0) != 0) {
            folder = args[i];
        } else {
            err << "winsim create: unexpected argument " << args[i] << "\n";
            return 2;
        }
    }
    if (folder.empty()) {
        err << "winsim create: missing DIR\n";
        return 2;
    }
    // All names are checked before anything is built, so an unknown program creates no folder.
    for (const std::string& program : programs) {
        const auto& known = MailPrograms::names();
        if (std::find(known.begin(), known.end(), program) == known.end()) {
            err << "winsim create: --with knows no program " << program << " (netscape, oe4, oe5)\n";
            return 2;
        }
    }
    std::string error;
    // Each step runs only if the earlier ones succeeded, and the error text comes from the step
    // that failed.
    if (!MachineBuilder::create(folder, os, lang, &error) ||
        (activeDesktop && !MachineBuilder::addActiveDesktop(folder, &error)) ||
        (!programs.empty() && !MailPrograms::add(folder, programs, &error))) {
        err << "winsim create: " << error << "\n";
        return 2;
    }
    out << "created " << os << " (" << lang << ") machine" << (activeDesktop ? " with the Active Desktop" : "");
    for (std::size_t i = 0; i < programs.size(); ++i)
        out << (i == 0 ? " with " : ", ") << programs[i];
    out << " in " << folder << "\n";
    return 0;
}

using MachineCommand = std::function<int(Machine&, const std::vector<std::string>&, std::ostream&, std::ostream&)>;

// Built once on first use; std::map orders names alphabetically, so commandNames lists "create"
// and then the rest in that order.
const std::map<std::string, MachineCommand>& machineCommands()
{
    static const std::map<std::string, MachineCommand> commands = {
        {"path", runPathCommand},     {"dir", runDirCommand},   {"attrib", runAttribCommand},
        {"status", runStatusCommand}, {"reg", runRegCommand},   {"ini", runIniCommand},
        {"run", runRunCommand},       {"open", runOpenCommand}, {"activate", runActivateCommand},
        {"keys", runKeysCommand},     {"end", runEndCommand},   {"boot", runBootCommand},
        {"link", runLinkCommand},
    };
    return commands;
}

} // namespace

std::vector<std::string> commandNames()
{
    std::vector<std::string> names = {"create"};
    for (const auto& [name, command] : machineCommands())
        names.push_back(name);
    return names;
}

std::string usageText() { return kUsage; }

int run(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> args = argsIn;
    std::optional<std::filesystem::path> machineOption;
    // The options before the command, as toolOptions() lists them.
    while (!args.empty() && args[0].rfind("--", 0) == 0) {
        const ToolOption* option = findToolOption(args[0]);
        if (!option) {
            err << "winsim: unknown option " << args[0] << "\n" << kUsage;
            return 2;
        }
        // An option whose argument text is non-empty needs a following word.
        if (*option->argument && args.size() < 2) {
            err << "winsim: " << args[0] << " needs " << option->argument << "\n";
            return 2;
        }
        if (args[0] == "--help" || args[0] == "--version") {
            out << (args[0] == "--help" ? toolHelpText(kUsage) : toolVersionText() + "\n");
            return 0;
        }
        machineOption = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    // With no command, usage goes to err with status 2; "-h" prints full help to out with status
    // 0.
    if (args.empty() || args[0] == "-h") {
        (args.empty() ? err : out) << (args.empty() ? std::string(kUsage) : toolHelpText(kUsage));
        return args.empty() ? 2 : 0;
    }
    const std::string command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Command help is answered before the machine is opened, so it works even without a valid
    // machine folder.
    if (!rest.empty() && (rest[0] == "--help" || rest[0] == "-h")) {
        const std::string help = commandHelpText(command, kUsage);
        if (help.empty()) {
            err << "winsim: unknown command " << command << "\n" << kUsage;
            return 2;
        }
        out << help;
        return 0;
    }
    if (command == "create")
        return create(rest, out, err);
    auto it = machineCommands().find(command);
    if (it == machineCommands().end()) {
        err << "winsim: unknown command " << command << "\n" << kUsage;
        return 2;
    }
    std::string error;
    auto machine = openMachine(machineOption, &error);
    if (!machine) {
        err << "winsim: " << error << "\n";
        return 2;
    }
    // The current machine is cleared after the handler returns, so later winapi calls fall back to
    // their defaults.
    setCurrentMachine(machine.get());
    int status = it->second(*machine, rest, out, err);
    setCurrentMachine(nullptr);
    return status;
}

} // namespace winsim::cli
