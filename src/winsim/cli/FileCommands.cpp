/*
 * Implements the path, dir and attrib commands on a Machine's file system. Each command converts
 * its UTF-8 arguments to the machine's code page, queries machine.files(), and prints names back
 * in UTF-8. attributeText gives the fixed five-column flag view that both dir and attrib print.
 */
#include "winsim/cli/FileCommands.h"

#include "winsim/text/CodePage.h"

#include <iomanip>

namespace winsim::cli {

// Each flag has its own column. For example, read-only plus archive gives "R--A-"; bits other than
// these five do not show.
std::string attributeText(std::uint32_t a)
{
    std::string t = "-----";
    if (a & kReadOnly)
        t[0] = 'R';
    if (a & kHidden)
        t[1] = 'H';
    if (a & kSystem)
        t[2] = 'S';
    if (a & kArchive)
        t[3] = 'A';
    if (a & kDirectory)
        t[4] = 'D';
    return t;
}

int runPathCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1) {
        err << "winsim path: expected one WINPATH\n";
        return 2;
    }
    auto host = machine.files().hostPath(text::fromUtf8(args[0], machine.codePage()));
    if (!host) {
        err << "winsim path: not a path on this machine: " << args[0] << "\n";
        return 2;
    }
    out << host->string() << "\n";
    return 0;
}

int runDirCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1) {
        err << "winsim dir: expected one WINPATTERN\n";
        return 2;
    }
    std::string pattern = text::fromUtf8(args[0], machine.codePage());
    // A folder name alone lists the folder's contents: "C:\WINDOWS" becomes "C:\WINDOWS\*.*",
    // while "C:\" only gains "*.*".
    const bool wholeFolder = machine.files().isDirectory(pattern);
    if (wholeFolder)
        pattern += text::endsWithSeparator(pattern, machine.codePage()) ? "*.*" : "\\*.*";
    WinError error = ERROR_SUCCESS;
    // Hidden, system and folder entries are asked for too, so the listing is not limited to plain
    // files.
    auto entries = machine.files().find(pattern, kDirectory | kHidden | kSystem, &error);
    // An empty folder is not an error: it prints nothing and returns 0. Only a pattern with no
    // match returns 1.
    if (entries.empty() && !wholeFolder) {
        err << "winsim dir: no match for " << args[0] << "\n";
        return 1;
    }
    const int cp = machine.codePage();
    for (const auto& e : entries) {
        // The short name is padded to 14 columns and the size is right-aligned in 10, so the long
        // names line up in the last column.
        out << std::left << std::setw(14) << text::toUtf8(e.shortName, cp) << attributeText(e.attributes) << " "
            << std::right << std::setw(10) << e.size << "  " << text::toUtf8(e.name, cp) << "\n";
    }
    return 0;
}

int runAttribCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        err << "winsim attrib: expected WINPATH\n";
        return 2;
    }
    const std::string path = text::fromUtf8(args[0], machine.codePage());
    auto attrs = machine.files().attributes(path);
    if (!attrs) {
        err << "winsim attrib: no such file or folder: " << args[0] << "\n";
        return 1;
    }
    std::uint32_t value = *attrs;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& flag = args[i];
        std::uint32_t bit = 0;
        if (flag.size() == 2) {
            // OR-ing with 0x20 folds an ASCII capital to lower case, so "+R" and "+r" both work. A
            // flag of any other length leaves bit at 0 and is refused below.
            switch (flag[1] | 0x20) {
            case 'r': bit = kReadOnly; break;
            case 'h': bit = kHidden; break;
            case 's': bit = kSystem; break;
            case 'a': bit = kArchive; break;
            }
        }
        // A bad flag stops the command before anything is written, even if earlier flags were
        // valid.
        if (bit == 0 || (flag[0] != '+' && flag[0] != '-')) {
            err << "winsim attrib: bad flag " << flag << " (+r -r +h -h +s -s +a -a)\n";
            return 2;
        }
        // Flags apply left to right, so "+h -h" leaves hidden clear.
        value = flag[0] == '+' ? value | bit : value & ~bit;
    }
    // With no flags nothing is written, and the current attributes are only shown.
    if (args.size() > 1 && machine.files().setAttributes(path, value) != ERROR_SUCCESS) {
        err << "winsim attrib: cannot change " << args[0] << "\n";
        return 2;
    }
    // Reads the attributes again, so the line shows what the file system holds after the change.
    out << attributeText(*machine.files().attributes(path)) << " " << args[0] << "\n";
    return 0;
}

} // namespace winsim::cli
