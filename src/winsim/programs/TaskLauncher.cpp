#include "winsim/programs/TaskLauncher.h"

#include "winsim/io/HostCalls.h"
#include "winsim/machine/Machine.h"
#include "winsim/programs/TaskStore.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#ifndef WINSIM_TASK_HOST
#define WINSIM_TASK_HOST ""
#endif

namespace winsim {
namespace {

// The descriptor under which a task's process finds its alive lock.
constexpr int kAliveDescriptor = 3;

bool executable(const std::filesystem::path& path)
{
    return !path.empty() && ::access(path.c_str(), X_OK) == 0 && !std::filesystem::is_directory(path);
}

// Reads the task process's pid that the host entry writes as one line.
long readPid(int fd)
{
    std::string text;
    char c;
    while (text.size() < 32) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        text += c;
    }
    return std::atol(text.c_str());
}

// Starts `host --task-host MACHINE ID` with the alive lock as descriptor 3
// and a pipe for its answer; waits for the host entry, which ends as soon as
// it has forked the task's process, and returns that process's pid.
long spawnTaskHost(const std::filesystem::path& host, const std::filesystem::path& machineFolder, TaskId id,
                   int aliveFd, std::string* error)
{
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0) {
        *error = std::string("no pipe: ") + std::strerror(errno);
        return 0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, answer[1], 1);
    posix_spawn_file_actions_adddup2(&actions, aliveFd, kAliveDescriptor);
    const std::string folder = machineFolder.string();
    const std::string idText = std::to_string(id);
    const char* argv[] = {host.c_str(), "--task-host", folder.c_str(), idText.c_str(), nullptr};
    pid_t starter = 0;
    const int spawned =
        ::posix_spawn(&starter, host.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(answer[1]);
    long pid = 0;
    if (spawned == 0) {
        pid = readPid(answer[0]);
        int status = 0;
        while (::waitpid(starter, &status, 0) < 0 && errno == EINTR) {
        }
        if (pid <= 0)
            *error = "the task host " + host.string() + " did not start the task";
    } else {
        *error = "cannot run " + host.string() + ": " + std::strerror(spawned);
    }
    ::close(answer[0]);
    return pid;
}

} // namespace

std::filesystem::path taskHostProgram()
{
    if (const char* tool = std::getenv("WINSIM_TOOL"); tool && executable(tool))
        return tool;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.filename() == "winsim")
        return self;
    // An installed kivora has the tool beside it; that one comes before the
    // build folder's, which may be gone or of another version.
    if (!ec && executable(self.parent_path() / "winsim"))
        return self.parent_path() / "winsim";
    if (executable(WINSIM_TASK_HOST))
        return WINSIM_TASK_HOST;
    return {};
}

std::optional<TaskRecord> launchTask(Machine& machine, TaskRecord task, std::string* error)
{
    std::string reason;
    const auto host = taskHostProgram();
    if (host.empty()) {
        if (error)
            *error = "the winsim tool that runs programs is not found (set WINSIM_TOOL)";
        return std::nullopt;
    }
    const TaskStore store(machine);
    std::optional<TaskRecord> started;
    // The table stays locked until the record is complete, so the task's
    // process (which reads its record first) and everybody else see it whole.
    const bool written = store.update([&](TaskTable& table) {
        TaskRecord& record = table.addTask(task);
        int alive = store.holdAlive(record.id);
        // Descriptor 3 must be a copy, so that it loses close-on-exec.
        if (alive >= 0 && alive <= kAliveDescriptor) {
            const int moved = ::fcntl(alive, F_DUPFD_CLOEXEC, kAliveDescriptor + 1);
            io::hostCalls().close(alive);
            alive = moved;
        }
        if (alive < 0) {
            reason = "cannot lock " + store.aliveFile(record.id).string();
            return false;
        }
        record.pid = spawnTaskHost(host, machine.folder(), record.id, alive, &reason);
        io::hostCalls().close(alive);
        if (record.pid <= 0) {
            io::hostCalls().unlink(store.aliveFile(record.id).c_str());
            return false;
        }
        started = record;
        return true;
    });
    if (started && !written) {
        // Nobody would know of the task: it must not run unknown. (Without
        // its record it ends by itself anyway, once it has looked.)
        if (store.alive(started->id)) {
            ::kill(static_cast<pid_t>(started->pid), SIGKILL);
            ::kill(-static_cast<pid_t>(started->pid), SIGKILL);
        }
        io::hostCalls().unlink(store.aliveFile(started->id).c_str());
        reason = "cannot write the task table";
        started.reset();
    }
    if (!started && error)
        *error = reason;
    return started;
}

} // namespace winsim
