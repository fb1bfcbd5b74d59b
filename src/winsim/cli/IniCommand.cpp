/*
 * Implements `winsim ini get` and `winsim ini set` on a machine's profile files. runIniCommand
 * dispatches on the first word. Both sub-commands check the argument count, then parseArguments
 * converts the path and names to the machine's code page and rejects paths and names a profile
 * read could not use. get reads the file through ProfileStore and looks up the section, then the
 * key, stopping at the first one missing. set also refuses text the code page cannot hold, then
 * maps ProfileStore's write outcome to an exit status.
 */
#include "winsim/cli/IniCommand.h"

#include "winsim/fs/WinPath.h"
#include "winsim/machine/Machine.h"
#include "winsim/profile/ProfileStore.h"
#include "winsim/profile/ProfileSyntax.h"
#include "winsim/text/CodePage.h"

#include <optional>

namespace winsim {
namespace {

using profile::ProfileStore;
using profile::WriteOutcome;

// The same exit statuses as the other commands: 1 for something missing or not writable, 2 for a
// wrong argument.
constexpr int kDone = 0;
constexpr int kMissing = 1;
constexpr int kWrongArgument = 2;

constexpr const char* kUsage = "usage: winsim ini get WINPATH SECTION KEY\n"
                               "       winsim ini set WINPATH SECTION KEY VALUE\n";

// The words of one call, checked.
struct IniArguments {
    std::string pathText;     // WINPATH as given (UTF-8), for messages
    std::string section, key; // in the machine's code page
    std::string path;         // full Windows path in the code page
};

// Both CR and LF count, since either would split the profile line.
bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A section or key name that a later read could not find again.
std::optional<std::string> nameProblem(std::string_view name, bool isKey, int codePage)
{
    // Surrounding spaces are trimmed before checking, so a name of only spaces counts as empty.
    std::string_view trimmed = profile::trimArgumentSpaces(name);
    if (trimmed.empty())
        return "is empty";
    if (hasLineBreak(trimmed))
        return "holds a line break";
    // A section name holding ']' would end its header early. This search takes the code page,
    // while the key checks below are plain byte searches.
    if (!isKey && profile::findCharacter(trimmed, ']', codePage) != std::string_view::npos)
        return "holds ']'";
    if (isKey && trimmed.find('=') != std::string_view::npos)
        return "holds '='";
    // Both checks look at the first character after trimming, so " ;x" is refused as well.
    if (isKey && (trimmed.front() == ';' || trimmed.front() == '['))
        return "starts with ';' or '['";
    return std::nullopt;
}

// Converts and checks the path and names; on failure writes the message and
// gives nullopt.
std::optional<IniArguments> parseArguments(Machine& machine, const std::string& command,
                                           const std::vector<std::string>& args, std::ostream& err)
{
    // The caller has already checked the count, so args[1] to args[3] exist. args[0] is the
    // sub-command word.
    const int codePage = machine.codePage();
    IniArguments parsed;
    parsed.pathText = args[1];
    parsed.section = text::fromUtf8(args[2], codePage);
    parsed.key = text::fromUtf8(args[3], codePage);
    const std::string pathBytes = text::fromUtf8(args[1], codePage);
    // pathFor gives no path when the text cannot be made into one. Both that case and a path that
    // does not parse end in the "not a file path" message.
    auto path = ProfileStore(machine).pathFor(pathBytes.c_str());
    auto parsedPath = path ? WinPath::parse(*path, codePage) : std::nullopt;
    // A bare root such as "C:\" names no file.
    if (!parsedPath || parsedPath->isRoot()) {
        err << "winsim ini " << command << ": wrong WINPATH \"" << args[1] << "\": not a file path\n";
        return std::nullopt;
    }
    // facts().drives is searched for the drive letter, so a path on a drive the machine lacks is
    // refused before any file access.
    if (machine.facts().drives.find(parsedPath->drive) == std::string::npos) {
        err << "winsim ini " << command << ": wrong WINPATH \"" << args[1] << "\": no drive " << parsedPath->drive
            << ": on this machine\n";
        return std::nullopt;
    }
    parsed.path = *path;
    const char* labels[] = {"SECTION", "KEY"};
    const std::string* names[] = {&parsed.section, &parsed.key};
    // Checks SECTION first, then KEY. i == 1 switches to the key rules, and args[2 + i] quotes the
    // word as the user typed it.
    for (int i = 0; i < 2; ++i) {
        if (auto problem = nameProblem(*names[i], i == 1, codePage)) {
            err << "winsim ini " << command << ": wrong " << labels[i] << " \"" << args[2 + i] << "\": " << *problem
                << "\n";
            return std::nullopt;
        }
    }
    return parsed;
}

int runGet(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 4) {
        err << "winsim ini get: expected WINPATH SECTION KEY\n" << kUsage;
        return kWrongArgument;
    }
    auto parsed = parseArguments(machine, "get", args, err);
    if (!parsed)
        return kWrongArgument;
    // No document means the file could not be read, and that is reported as a missing file with
    // status 1.
    auto document = ProfileStore(machine).read(parsed->path);
    if (!document) {
        err << "winsim ini get: no file " << parsed->pathText << "\n";
        return kMissing;
    }
    const auto* section = document->findSection(parsed->section);
    if (!section) {
        err << "winsim ini get: no section [" << args[2] << "] in " << parsed->pathText << "\n";
        return kMissing;
    }
    const auto* entry = document->findEntry(*section, parsed->key);
    if (!entry) {
        err << "winsim ini get: no key " << args[3] << " in [" << args[2] << "] of " << parsed->pathText << "\n";
        return kMissing;
    }
    // The stored value is converted back from the code page before printing.
    out << text::toUtf8(document->valueOf(*entry), machine.codePage()) << "\n";
    return kDone;
}

int runSet(Machine& machine, const std::vector<std::string>& args, std::ostream& err)
{
    if (args.size() != 5) {
        err << "winsim ini set: expected WINPATH SECTION KEY VALUE\n" << kUsage;
        return kWrongArgument;
    }
    auto parsed = parseArguments(machine, "set", args, err);
    if (!parsed)
        return kWrongArgument;
    // Runs after parseArguments, so a name problem is reported before a conversion loss. labels[0]
    // is never used because the loop starts at 1.
    for (int i = 1; i < 5; ++i) {
        if (auto loss = text::lossInCodePage(args[i], machine.codePage())) {
            const char* labels[] = {"", "WINPATH", "SECTION", "KEY", "VALUE"};
            err << "winsim ini set: wrong " << labels[i] << " \"" << args[i] << "\": " << *loss << "\n";
            return kWrongArgument;
        }
    }
    const std::string value = text::fromUtf8(args[4], machine.codePage());
    // Checked after conversion, on the bytes that would actually be written.
    if (hasLineBreak(value)) {
        err << "winsim ini set: wrong VALUE: holds a line break\n";
        return kWrongArgument;
    }
    switch (ProfileStore(machine).setValue(parsed->path, parsed->section, parsed->key, value)) {
    case WriteOutcome::written:
    // A write that changes nothing still counts as done, so repeating the same set returns 0.
    case WriteOutcome::unchanged: return kDone;
    case WriteOutcome::readOnly: err << "winsim ini set: " << parsed->pathText << " is read-only\n"; return kMissing;
    case WriteOutcome::badPath:
        err << "winsim ini set: the folder of " << parsed->pathText << " does not exist\n";
        return kMissing;
    // An outcome that matches none of the cases above reaches the generic "cannot write" message.
    case WriteOutcome::failed: break;
    }
    err << "winsim ini set: cannot write " << parsed->pathText << "\n";
    return kMissing;
}

} // namespace

int runIniCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (!args.empty() && args[0] == "get")
        return runGet(machine, args, out, err);
    if (!args.empty() && args[0] == "set")
        return runSet(machine, args, err);
    // Anything other than "get" or "set", including no word at all, prints the usage and returns
    // 2.
    if (args.empty())
        err << "winsim ini: missing get or set\n" << kUsage;
    else
        err << "winsim ini: wrong command \"" << args[0] << "\"\n" << kUsage;
    return kWrongArgument;
}

} // namespace winsim
