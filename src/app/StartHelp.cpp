/*
 * Builds the text of `--help` and `--version`, and looks up Linux-side options by name in the same
 * option table the help prints. startHelpText writes a fixed usage paragraph, the option rows,
 * then three fixed tables through writeRows, with short notes between them, all into one string
 * stream. Every row pads its name to a 20-character column so the meanings line up.
 */
#include "app/StartHelp.h"

#include <sstream>

#ifndef KIVORA_VERSION_TEXT
// When the build defines no version text, `--version` reports "unknown".
#define KIVORA_VERSION_TEXT "unknown"
#endif

namespace kivora {
namespace {

// One help row: the text as typed and what it does, both pointing at string literals that last for
// the whole program.
struct TextRow {
    const char* name;
    const char* meaning;
};

// The program looks for these texts in its Windows command line as
// substrings; it never splits the line into words.
const TextRow kWindowsSwitches[] = {
    {"/auto", "an automatic backup: one backup run after the backup wait (\"auto\" in any case)"},
    {"/close", "end the program 5 seconds after the backup run (\"close\" in any case)"},
    {"/auto /close", "one automatic backup, then end; the only run that needs no display"},
    {"/nop", "start only; nothing automatic happens (what the StartUp menu registers)"},
    {"/regfix", "finish a scheduled registry rebuild and end (\"regfix\", exact case; needs no display)"},
};

const TextRow kEnvironment[] = {
    {"WINSIM_MACHINE", "the machine folder when --machine is not given"},
    {"WINSIM_NOW", "pins where the machine's clock starts, e.g. \"1999-01-01 10:00\""},
    {"WINSIM_DATA", "the folder holding new machines' content and the delivered files"},
    {"WINSIM_TOOL", "the winsim program that runs the machine's programs as tasks"},
    {"WINSIM_BEEP", "1: a beep of the machine rings the terminal bell"},
    {"KIVORA_TIME_SCALE", "multiplies the program's waits and timers (0.01: a hundred times shorter)"},
    {"XDG_DATA_HOME", "where the default machine lives (default ~/.local/share)"},
    {"QT_QPA_PLATFORM", "offscreen: no window is shown, as without a display"},
};

const TextRow kExitStatuses[] = {
    {"0", "the program ended normally"},
    {"2", "a wrong option, or the machine could not be opened or made, or no display for a run that needs one"},
};

// Writes a titled block after a blank line, with one row per line: two blanks, the name, padding,
// then the meaning. The padding fills to column 20, so a 12-character name gets 8 blanks. A name
// of 20 or more characters gets a single blank instead.
void writeRows(std::ostringstream& out, const char* title, const TextRow* rows, std::size_t count)
{
    out << "\n" << title << ":\n";
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = rows[i].name;
        out << "  " << name;
        out << std::string(name.size() < 20 ? 20 - name.size() : 1, ' ') << rows[i].meaning << "\n";
    }
}

// Takes the array by reference, so N comes from its type and the row count cannot disagree with
// the table.
template <std::size_t N>
void writeRows(std::ostringstream& out, const char* title, const TextRow (&rows)[N])
{
    writeRows(out, title, rows, N);
}

} // namespace

const std::vector<StartOptionInfo>& startOptionTable()
{
    // Built once on the first call and returned by reference, so the pointers that findStartOption
    // hands out stay valid until the program ends.
    static const std::vector<StartOptionInfo> table = {
        {"--machine", "DIR",
         "run on the machine kept in DIR (made as Windows 98 SE, Japanese, if it is the default and missing)"},
        {"--help", "", "show this help and end"},
        {"--version", "", "show the program's version and end"},
        {"--", "", "end of the options: everything after it is the Windows command line"},
    };
    return table;
}

// Matches the whole name exactly, letter case included, so "--Machine" or "--machine=DIR" finds
// nothing.
const StartOptionInfo* findStartOption(const std::string& name)
{
    for (const auto& option : startOptionTable())
        if (name == option.name)
            return &option;
    return nullptr;
}

std::string startHelpText()
{
    std::ostringstream out;
    out << "usage: kivora [OPTION...] [WINDOWS COMMAND LINE...]\n\n"
           "Kivora keeps copies of the Windows registry and of the files Windows needs to\n"
           "start, on winsim, a simulated Windows 95/98/NT machine kept in a folder.\n"
           "The words after the options, joined by single blanks, are the program's\n"
           "Windows command line. An unknown option starting with \"--\" is an error.\n";
    out << "\nOptions:\n";
    for (const auto& option : startOptionTable()) {
        // A flag's empty argument adds nothing. An option with an argument shows it after one
        // blank, as in "--machine DIR".
        std::string head = std::string(option.name) + (*option.argument ? std::string(" ") + option.argument : "");
        out << "  " << head << std::string(head.size() < 20 ? 20 - head.size() : 1, ' ') << option.meaning << "\n";
    }
    writeRows(out, "Windows command line (looked for anywhere in it)", kWindowsSwitches);
    out << "\nWithout a display (or with QT_QPA_PLATFORM=offscreen) only \"/auto /close\" and\n"
           "\"/regfix\" run; such a run says on standard error where the backup set went.\n"
           "On a terminal, an automatic run shows its progress on standard error.\n";
    writeRows(out, "Environment", kEnvironment);
    out << "\nThe default machine is ${XDG_DATA_HOME:-~/.local/share}/winsim/default.\n";
    writeRows(out, "Exit status", kExitStatuses);
    out << "\nSee also: winsim(1), kivora(1).\n";
    return out.str();
}

std::string versionText() { return std::string("kivora ") + KIVORA_VERSION_TEXT; }

} // namespace kivora
