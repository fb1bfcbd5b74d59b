#pragma once
// The machine's task table as all its processes share it: state/tasks.txt,
// read and rewritten whole (atomically) under the task lock
// state/tasks.lock, so that two processes that change it at once both keep
// their changes.
//
// Whether a task's host process lives is told by a lock, not by its pid:
// each task's process holds an exclusive lock on state/tasks/ID.alive for
// as long as it runs, and the kernel lets go of it when the process ends,
// however it ends (killed included, and pid reuse cannot fool it). Every
// reading of the table first sweeps the records of running tasks whose
// lock nobody holds: they are marked ended and their windows go.
#include "winsim/programs/TaskTable.h"

#include <filesystem>
#include <functional>

namespace winsim {

class Machine;

class TaskStore {
public:
    explicit TaskStore(const Machine& machine);

    // The table as it stands now, swept.
    TaskTable read() const;
    // Reads the table (swept), lets `change` edit it and writes it back
    // when `change` returns true; all under the task lock. False when the
    // table had to be written and could not be.
    bool update(const std::function<bool(TaskTable&)>& change) const;

    // The lock file a task's process holds while it lives.
    std::filesystem::path aliveFile(TaskId id) const;
    // Opens and locks a task's alive file (close-on-exec); -1 when it cannot.
    int holdAlive(TaskId id) const;
    // True while some process holds the task's alive lock.
    bool alive(TaskId id) const;

private:
    // Marks ended every running task whose process is gone; true when it did.
    bool sweep(TaskTable& table) const;
    std::filesystem::path tableFile() const;
    std::filesystem::path lockFile() const;

    std::filesystem::path state_;
};

} // namespace winsim
