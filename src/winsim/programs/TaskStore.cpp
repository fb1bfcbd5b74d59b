#include "winsim/programs/TaskStore.h"

#include "winsim/io/HostCalls.h"
#include "winsim/io/HostFile.h"
#include "winsim/machine/Machine.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace winsim {
namespace {

// Ended tasks are kept this long (by count) so that a caller that waited for
// one can still read its exit code.
constexpr std::size_t kEndedTasksKept = 64;

} // namespace

TaskStore::TaskStore(const Machine& machine) : state_(machine.stateFolder()) {}

std::filesystem::path TaskStore::tableFile() const { return state_ / "tasks.txt"; }
std::filesystem::path TaskStore::lockFile() const { return state_ / "tasks.lock"; }
std::filesystem::path TaskStore::aliveFile(TaskId id) const
{
    return state_ / "tasks" / (std::to_string(id) + ".alive");
}

int TaskStore::holdAlive(TaskId id) const
{
    io::makeFolders(state_ / "tasks");
    auto& host = io::hostCalls();
    const int fd = host.open(aliveFile(id).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    if (host.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        host.close(fd);
        return -1;
    }
    return fd;
}

bool TaskStore::alive(TaskId id) const
{
    auto& host = io::hostCalls();
    const int fd = host.open(aliveFile(id).c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return false; // no lock file: no process ever held it, or it was swept
    const bool held = host.flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    host.close(fd); // closing lets go of the probe's own lock
    return held;
}

bool TaskStore::sweep(TaskTable& table) const
{
    bool changed = false;
    for (const auto& t : std::vector<TaskRecord>(table.tasks())) {
        if (t.ended || alive(t.id))
            continue;
        table.endTask(t.id, kEndedFromOutside);
        io::hostCalls().unlink(aliveFile(t.id).c_str());
        changed = true;
    }
    return changed;
}

TaskTable TaskStore::read() const
{
    TaskTable table;
    update([&](TaskTable& current) {
        table = current;
        return false;
    });
    return table;
}

bool TaskStore::update(const std::function<bool(TaskTable&)>& change) const
{
    io::FileLock lock(lockFile());
    // Something other than a file in the table's place can be neither read
    // nor replaced: nothing is done then.
    std::error_code ec;
    if (std::filesystem::exists(tableFile(), ec) && !std::filesystem::is_regular_file(tableFile(), ec))
        return false;
    auto table = TaskTable::parse(io::readFile(tableFile()).value_or(""));
    bool changed = sweep(table);
    changed = change(table) || changed;
    if (!changed)
        return true;
    table.forgetEndedTasks(kEndedTasksKept);
    return io::writeFileAtomically(tableFile(), table.serialize());
}

} // namespace winsim
