#include "winsim/programs/TaskHost.h"

#include "winsim/machine/Machine.h"
#include "winsim/programs/BuiltinPrograms.h"
#include "winsim/programs/HostLinks.h"
#include "winsim/programs/TaskSession.h"
#include "winsim/programs/TaskStore.h"
#include "winsim/text/CodePage.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace winsim {
namespace {

using Program = int (*)(TaskSession&);

// The built-in programs that run as tasks. Every other kind of program file
// opens its window and stays until it is ended.
const std::map<std::string, Program>& programs()
{
    static const std::map<std::string, Program> table = {
        {"regedit", runRegistryEditor},
        {"rdisk", runRepairDiskUtility},
        {"host", runLinkedProgram},
    };
    return table;
}

void onEndSignal(int) { requestTaskEnd(); }

// The task's process keeps nothing of its starter: its own session (a
// terminal's hang-up or Ctrl-C does not reach it), no terminal or pipe of
// the starter's (a caller reading the starter's output is not kept waiting),
// and no descriptor but its alive lock.
void detach()
{
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd : {0, 1, 2})
        ::dup2(null, fd);
    if (null > 2)
        ::close(null);
    for (int fd = 4; fd < 1024; ++fd)
        ::close(fd);
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    ::sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

int runTask(const std::string& folder, TaskId id)
{
    std::string error;
    auto machine = Machine::open(folder, &error);
    if (!machine)
        return 1;
    setCurrentMachine(machine.get());
    std::optional<TaskRecord> self;
    TaskStore(*machine).update([&](TaskTable& table) {
        if (const TaskRecord* record = table.task(id); record && !record->ended)
            self = *record;
        return false;
    });
    if (!self)
        return 1; // the starter gave up on it
    TaskSession session(*machine, *self);
    auto program = programs().find(self->kind);
    const int exitCode = program != programs().end() ? program->second(session) : runResidentProgram(session);
    session.finish(static_cast<std::uint32_t>(exitCode));
    return exitCode;
}

} // namespace

int runTaskHost(const std::vector<std::string>& args)
{
    TaskId id = 0;
    if (args.size() != 2 || (id = static_cast<TaskId>(std::strtoul(args[1].c_str(), nullptr, 10))) == 0) {
        std::fprintf(stderr, "winsim %s: internal entry, expects MACHINE ID\n", kTaskHostSwitch);
        return 2;
    }
    const pid_t task = ::fork();
    if (task < 0)
        return 1;
    if (task > 0) {
        std::printf("%ld\n", static_cast<long>(task));
        std::fflush(stdout);
        return 0;
    }
    detach();
    ::_exit(runTask(args[0], id));
}

} // namespace winsim
