#include "winsim/cli/StatusCommand.h"

#include "winsim/io/HostFile.h"
#include "winsim/text/CodePage.h"

namespace winsim::cli {
namespace {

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
    while (start < content->size()) {
        auto end = content->find('\n', start);
        out << "  " << content->substr(start, end - start) << "\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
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
        << "clock:     " << [&] {
               std::time_t t = machine.clock().now();
               std::tm tm{};
               ::gmtime_r(&t, &tm);
               char buf[32];
               std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
               return std::string(buf);
           }() << "\n";
    printRecord(machine, "running programs", "tasks.txt", out);
    printRecord(machine, "opened documents", "opened.log", out);
    printRecord(machine, "restart requests", "restart.log", out);
    return 0;
}

} // namespace winsim::cli
