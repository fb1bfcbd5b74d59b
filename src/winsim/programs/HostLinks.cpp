/*
 * Records which host program stands for a Windows path and runs it as a child process. Links are
 * lines in the state folder's links file. Linking rewrites the file under a lock and drops any
 * earlier line for the same entry, while lookups read it without the lock and take the last
 * matching line. runLinkedProgram starts the program with fork and execv, then polls it every 100
 * ms, passing an end request on as SIGTERM and later SIGKILL.
 */
#include "winsim/programs/HostLinks.h"

#include "winsim/io/HostFile.h"
#include "winsim/machine/Machine.h"
#include "winsim/programs/TaskSession.h"
#include "winsim/text/CodePage.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace winsim {
namespace {

constexpr const char* kFile = "links";

struct Link {
    std::string winPath;
    std::string host;
};

std::vector<Link> readLinks(const Machine& machine)
{
    std::vector<Link> links;
    const auto content = io::readFile(machine.stateFolder() / kFile);
    if (!content)
        return links;
    std::size_t start = 0;
    while (start < content->size()) {
        const auto end = content->find('\n', start);
        const std::string line = content->substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Lines without a tab are skipped; the host part keeps everything after the first tab.
        if (const auto tab = line.find('\t'); tab != std::string::npos)
            links.push_back({line.substr(0, tab), line.substr(tab + 1)});
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return links;
}

// One spelling for every name of the same entry: the short form when it
// exists, else the path upper-cased.
std::string samePathKey(Machine& machine, const std::string& winPath)
{
    // An empty short form falls back to the given path, so a long and a short name of one file
    // both reduce to the same upper-cased key.
    const std::string shortForm = machine.files().shortPath(winPath);
    return text::toUpper(shortForm.empty() ? winPath : shortForm, machine.codePage());
}

} // namespace

bool linkHostProgram(Machine& machine, const std::string& winPath, const std::filesystem::path& hostProgram)
{
    // Paths with no place on the host are refused before anything is written. The lock then keeps
    // concurrent rewrites of the file in order.
    if (!machine.files().hostPath(winPath))
        return false;
    io::FileLock lock(machine.stateFolder() / (std::string(kFile) + ".lock"));
    const std::string key = samePathKey(machine, winPath);
    std::string content;
    for (const auto& link : readLinks(machine))
        if (samePathKey(machine, link.winPath) != key)
            content += link.winPath + "\t" + link.host + "\n";
    content += winPath + "\t" + hostProgram.string() + "\n";
    return io::writeFileAtomically(machine.stateFolder() / kFile, content);
}

std::optional<std::filesystem::path> linkedHostProgram(Machine& machine, const std::string& winPath)
{
    const auto links = readLinks(machine);
    if (links.empty())
        return std::nullopt;
    const std::string key = samePathKey(machine, winPath);
    // Searching from the end makes the newest matching line win.
    for (auto it = links.rbegin(); it != links.rend(); ++it)
        if (samePathKey(machine, it->winPath) == key)
            return std::filesystem::path(it->host);
    return std::nullopt;
}

int runLinkedProgram(TaskSession& session)
{
    Machine& machine = session.machine();
    const auto host = linkedHostProgram(machine, session.self().program);
    if (!host)
        return 1;
    const std::string folder = machine.folder().string();
    const std::string commandLine = text::toUtf8(session.self().parameters, machine.codePage());
    // The host gets "--machine DIR" and, when there is one, the whole Windows command line
    // converted to UTF-8 as one argument.
    std::vector<std::string> args = {host->string(), "--machine", folder};
    if (!commandLine.empty())
        args.push_back(commandLine);
    const pid_t child = ::fork();
    if (child < 0)
        return 1;
    // The child resets these signals to default handling before execv so the host reacts normally
    // to termination; if execv fails it exits with 127.
    if (child == 0) {
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The task lasts as long as the host program; an end request reaches it
    // as SIGTERM, and SIGKILL follows when it does not go.
    int status = 0;
    bool asked = false;
    int waitedAfterAsking = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        // SIGTERM is sent once. After more than 30 further polls, about three seconds, SIGKILL is
        // sent on every poll until the child is reaped.
        if (!asked && session.endRequested()) {
            ::kill(child, SIGTERM);
            asked = true;
        } else if (asked && ++waitedAfterAsking > 30) {
            ::kill(child, SIGKILL);
        }
        ::usleep(100 * 1000);
    }
    // A normal exit passes its code on; death by a signal gives 1, as does a failed fork.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace winsim
