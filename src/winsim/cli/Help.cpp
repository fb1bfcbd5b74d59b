/*
 * Builds the text of the tool's general help, each command's help and the version line. Everything
 * comes from static tables: the options before the command, one help entry per command, the
 * environment variables and the exit statuses. toolHelpText prints a one-line summary of each
 * table row, and writeRow aligns every row into two columns. commandHelpText takes a command's
 * lines out of the caller's usage text and adds that command's full entry. toolOptions is shared
 * with the command-line parser through findToolOption.
 */
#include "winsim/cli/Help.h"

#include <sstream>

#ifndef KIVORA_VERSION_TEXT
// Used when the build does not define the version, so --version still prints a line.
#define KIVORA_VERSION_TEXT "unknown"
#endif

namespace winsim::cli {
namespace {

// One two-column row of the Environment or Exit status section.
struct Row {
    const char* name;
    const char* meaning;
};

const Row kEnvironment[] = {
    {"WINSIM_MACHINE", "the machine folder when --machine is not given"},
    {"WINSIM_NOW", "pins where the machine's clock starts, e.g. \"1999-01-01 10:00\""},
    {"WINSIM_DATA", "the folder holding new machines' content and the delivered files"},
    {"WINSIM_TOOL", "the winsim program that runs the machine's programs as tasks"},
    {"WINSIM_TASK_LIFETIME", "seconds after which a task ends by itself (tests set it)"},
    {"WINSIM_BEEP", "1: a beep of the machine rings the terminal bell"},
    {"WINSIM_NO_DESKTOP", "set: documents opened on the machine never reach the host's desktop"},
    {"XDG_DATA_HOME", "where the default machine lives (default ~/.local/share)"},
};

const Row kExitStatuses[] = {
    {"0", "done"},
    {"1", "a key, value, file, window or task that does not exist"},
    {"2", "a wrong argument or option, or a machine that cannot be opened or made"},
};

// Pads the name to column 22. For example, "--machine DIR" has 13 characters and gets 9 spaces. A
// name of 22 or more characters gets a single space, so the meaning is never glued to it.
void writeRow(std::ostringstream& out, const std::string& name, const std::string& meaning)
{
    out << "  " << name << std::string(name.size() < 22 ? 22 - name.size() : 1, ' ') << meaning << "\n";
}

// The first line of a command's entry: what it does in a few words.
std::string summary(const char* text)
{
    // If there is no newline, find returns npos and the whole text is kept.
    std::string all = text;
    return all.substr(0, all.find('\n'));
}

} // namespace

const std::vector<ToolOption>& toolOptions()
{
    // Built once on the first call. findToolOption hands out pointers into this vector, and those
    // pointers stay valid for the rest of the run.
    static const std::vector<ToolOption> options = {
        {"--machine", "DIR", "the machine kept in DIR (default: $WINSIM_MACHINE, else the default machine)"},
        {"--help", "", "this help; after a command, that command's help"},
        {"--version", "", "the version of winsim"},
    };
    return options;
}

const ToolOption* findToolOption(const std::string& name)
{
    // The match is exact and whole, so "--machine=DIR" or a prefix of an option finds nothing and
    // gives nullptr.
    for (const auto& option : toolOptions())
        if (name == option.name)
            return &option;
    return nullptr;
}

const std::vector<CommandHelp>& commandHelpTable()
{
    // In each entry the first line is the summary shown in the general help. The following lines
    // are printed indented only in the command's own help, one argument or option per line.
    static const std::vector<CommandHelp> table = {
        {"create",
         "makes a new machine in the folder DIR, which must not hold one yet\n"
         "--os win98|win95|nt4   which Windows (default win98: Windows 98 SE)\n"
         "--lang ja|en           its language and code page (default ja: Japanese, code page 932)\n"
         "--active-desktop       adds the Active Desktop pieces: the desktop template Desktop.htt,\n"
         "                       the Components flags and the Quick Launch entry\n"
         "--with LIST            installs mail and browser programs, names separated by commas:\n"
         "                       netscape (Netscape Communicator with a profile, its keys and nsreg.dat),\n"
         "                       oe4 (Outlook Express with one store, Store Root under HKEY_USERS\\.DEFAULT),\n"
         "                       oe5 (Outlook Express with identities under HKEY_CURRENT_USER\\Identities)"},
        {"path", "prints where the file or folder WINPATH lives on the host"},
        {"dir", "lists the files matching WINPATTERN: short name, attributes, size, long name"},
        {"attrib", "shows the DOS attributes of WINPATH, or changes them\n"
                   "+r -r +h -h +s -s +a -a   set or clear read-only, hidden, system, archive"},
        {"reg", "reads and changes the registry as the registry editor would\n"
                "get KEY [VALUE]                  prints a value, or the key's values\n"
                "set KEY VALUE TYPE DATA          TYPE is sz, dword, binary or dword5\n"
                "delete KEY [VALUE]               deletes a value (or the default value)\n"
                "delete-key KEY                   deletes a key and everything below it\n"
                "create KEY                       makes a key\n"
                "export FILE KEY                  writes KEY as a REGEDIT4 file (host FILE)\n"
                "import FILE                      merges a REGEDIT4 file (host FILE)"},
        {"ini", "reads and writes INI files as the profile functions would\n"
                "get WINPATH SECTION KEY          prints a key's value\n"
                "set WINPATH SECTION KEY VALUE    writes it"},
        {"run", "starts COMMANDLINE on the machine as a task; returns when it has ended or waits for input"},
        {"open", "opens the document WINPATH with the program associated with it"},
        {"activate", "brings the window titled TITLE (exactly), or task ID's window, to the foreground\n"
                     "--task ID               the window of that task"},
        {"keys", "types KEYS into the foreground window: characters, ~ (Enter), {ENTER}, {ESC}, {TAB} or {c}"},
        {"end", "ends the task ID\n"
                "--all                   ends every task"},
        {"boot",
         "restarts the machine: the MS-DOS phase (CONFIG.SYS, AUTOEXEC.BAT), then Windows' RunOnce and Run entries"},
        {"link",
         "makes starting WINPATH on the machine run the host program HOSTPROGRAM (given --machine DIR and the rest of the command line)"},
        {"status", "prints the machine's facts, its tasks and their windows, opened documents and restart requests"},
    };
    return table;
}

std::string toolHelpText(const std::string& usage)
{
    std::ostringstream out;
    out << usage
        << "\nwinsim makes and inspects simulated Windows 95/98/NT machines, each kept in a\n"
           "folder, and runs programs on them. WINPATH is a Windows path on the machine\n"
           "(quote it for the shell); `winsim COMMAND --help` tells more about one command.\n";
    // Option rows show the name and, for options that take one, the argument word. Flags have an
    // empty argument and show the name alone.
    out << "\nOptions (before the command):\n";
    for (const auto& option : toolOptions())
        writeRow(out, std::string(option.name) + (*option.argument ? std::string(" ") + option.argument : ""),
                 option.meaning);
    out << "\nCommands:\n";
    // Only each entry's first line appears here; the rest stays for `winsim COMMAND --help`.
    for (const auto& command : commandHelpTable())
        writeRow(out, command.name, summary(command.text));
    out << "\nEnvironment:\n";
    for (const auto& row : kEnvironment)
        writeRow(out, row.name, row.meaning);
    out << "\nThe default machine is ${XDG_DATA_HOME:-~/.local/share}/winsim/default; it is made\n"
           "(Windows 98 SE, Japanese) the first time a command needs it.\n";
    out << "\nExit status:\n";
    for (const auto& row : kExitStatuses)
        writeRow(out, row.name, row.meaning);
    out << "\nSee also: kivora(1), winsim(1).\n";
    return out.str();
}

std::string commandHelpText(const std::string& command, const std::string& usage)
{
    // Searches the table by exact name. A command without an entry falls through to the empty
    // result.
    for (const auto& entry : commandHelpTable()) {
        if (command != entry.name)
            continue;
        std::ostringstream out;
        std::istringstream lines(usage);
        std::string line;
        bool first = true;
        while (std::getline(lines, line)) {
            const std::string word = " " + command;
            // Padding the line with a space lets the command match at the end of a line too.
            // Requiring spaces on both sides keeps "delete" from matching inside "delete-key".
            const auto at = (line + " ").find(word + " ");
            if (at == std::string::npos)
                continue;
            // The first matched line starts with "usage: " and later ones are indented by seven
            // spaces to align under it. Each line is cut to start at "winsim", dropping whatever
            // prefix the usage text had.
            out << (first ? "usage: " : "       ") << line.substr(line.find("winsim")) << "\n";
            first = false;
        }
        std::string text = entry.text;
        const auto newline = text.find('\n');
        // The summary line is printed alone after a blank line.
        out << "\n" << text.substr(0, newline) << "\n";
        // A one-line entry ends here. Otherwise the remaining lines follow after another blank
        // line, each indented by two spaces.
        if (newline != std::string::npos) {
            std::istringstream rest(text.substr(newline + 1));
            out << "\n";
            while (std::getline(rest, line))
                out << "  " << line << "\n";
        }
        return out.str();
    }
    return {};
}

// The version comes from the compile-time macro above.
std::string toolVersionText() { return std::string("winsim ") + KIVORA_VERSION_TEXT; }

} // namespace winsim::cli
