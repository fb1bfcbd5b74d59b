/*
 * Prints the machine's state as text. The facts come first, then the running tasks with their
 * windows, three log files from the state folder, the last boot stop and the system colours. Every
 * Windows-side text is converted from the machine's code page to UTF-8 before printing, while log
 * files are copied as they are. Each part is read fresh by its own helper, and nothing is kept
 * from one part to the next.
 */
#include "winsim/cli/StatusCommand.h"

#include "winsim/io/HostFile.h"
#include "winsim/machine/SystemColours.h"
#include "winsim/programs/MachineBoot.h"
#include "winsim/programs/TaskControl.h"
#include "winsim/text/CodePage.h"

namespace winsim::cli {
namespace {

// Prints a log file from the state folder with each line indented by two blanks. A missing or
// empty file prints " none" after the title.
void printRecord(Machine& machine, const char* title, const char* file, std::ostream& out)
{
    auto content = io::readFile(machine.stateFolder() / file);
    out << title << ":";
    if (!content || content->empty()) {
        out << " none\n";
        return;
    }
    out << "\n";
    std::size_t start = 0;
    // A final newline adds no empty line. For "a\nb\n", printing "b" moves start to 4, the size,
    // and the loop stops. For "a\nb", find gives npos, so substr takes the rest and the loop
    // breaks.
    while (start < content->size()) {
        auto end = content->find('\n', start);
        out << "  " << content->substr(start, end - start) << "\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

// Each running task with its windows, front to back.
void printTasks(Machine& machine, std::ostream& out)
{
    const int cp = machine.codePage();
    // One snapshot serves both tasks and windows, so every window listed belongs to a task of the
    // same moment.
    const auto table = taskTable(machine);
    out << "tasks:";
    bool any = false;
    for (const auto& t : table.tasks()) {
        if (t.ended)
            continue;
        // The first task printed starts the list on a new line. If no task is printed, " none"
        // follows the colon on the same line.
        out << (any ? "" : "\n") << "  " << t.id << " " << t.kind << " " << text::toUtf8(t.program, cp)
            << (t.parameters.empty() ? "" : " " + text::toUtf8(t.parameters, cp)) << " (pid " << t.pid
            << (t.waiting ? ", waits for input" : "") << ")\n";
        any = true;
        for (const auto& w : table.windows()) {
            if (w.task != t.id)
                continue;
            out << "    window " << w.handle << " \"" << text::toUtf8(w.title, cp) << "\"";
            if (w.handle == table.foreground())
                out << " foreground";
            // A nonzero owner is the handle of the window this one is modal over.
            if (w.owner)
                out << " modal over " << w.owner;
            if (!table.canActivate(w.handle))
                out << " cannot be activated";
            if (w.minimized)
                out << " minimised";
            out << "\n";
        }
    }
    if (!any)
        out << " none\n";
}

// The session's system colours, one element a line: its registry name,
// its element number and "R G B".
void printColours(Machine& machine, std::ostream& out)
{
    out << "screen colours:\n";
    for (const auto& [element, colour] : SystemColours(machine).all())
        out << "  " << element->registryName << " (" << element->index << ") " << colourText(colour) << "\n";
}

} // namespace

int runStatusCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (!args.empty()) {
        err << "winsim status: takes no arguments\n";
        return 2;
    }
    const auto& f = machine.facts();
    const int cp = f.codePage;
    out << "machine:   " << machine.folder().string() << "\n"
        << "windows:   " << f.versionName << " (" << f.majorVersion << "." << f.minorVersion << "." << f.buildNumber
        << (f.servicePack.empty() ? "" : " " + f.servicePack) << ", platform " << f.platformId << ")\n"
        << "language:  " << f.language << ", code page " << cp << "\n"
        << "user:      " << text::toUtf8(f.userName, cp) << "\n"
        << "windows:   " << text::toUtf8(f.windowsDir, cp) << ", system " << text::toUtf8(f.systemDir, cp) << "\n"
        << "program:   " << text::toUtf8(f.programPath, cp) << "\n"
        << "screen:    " << f.screenWidth << "x" << f.screenHeight << " pixels, " << f.twipsPerPixel
        << " twips per pixel\n"
        << "clock:     " <<
        [&] {
            // The machine clock is printed as UTC through gmtime_r, whatever the host's time zone
            // is.
            std::time_t t = machine.clock().now();
            std::tm tm{};
            ::gmtime_r(&t, &tm);
            char buf[32];
            std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
            return std::string(buf);
        }()
        << "\n";
    printTasks(machine, out);
    printRecord(machine, "opened documents", "opened.log", out);
    printRecord(machine, "restart requests", "restart.log", out);
    // An empty answer means no boot has stopped since the machine was made.
    const std::string stop = lastBootStop(machine);
    out << "last boot: " << (stop.empty() ? "none since the machine was made" : "stopped " + stop) << "\n";
    printColours(machine, out);
    printRecord(machine, "display changes", "display.log", out);
    return 0;
}

} // namespace winsim::cli
