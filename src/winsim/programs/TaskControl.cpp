/*
 * Carries out the calls of TaskControl.h on the shared task table. Each change runs inside one
 * TaskStore::update, whose lambda reports whether it changed the table, and a call succeeds only
 * when both the change and the write did. Waiting polls the table with a growing sleep and gets no
 * notice from the task. Ending a task first sets endRequested in the table, then sends SIGTERM to
 * its process group, and sends SIGKILL only once the grace period has passed.
 */
#include "winsim/programs/TaskControl.h"

#include "winsim/programs/TaskStore.h"

#include <csignal>
#include <thread>
#include <vector>

namespace winsim {
namespace {

// Polls `done` until it holds or `limit` has passed; checks once more at the end.
template <typename Done>
bool pollUntil(Done done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The sleep doubles from 5 ms up to a cap of 50 ms: 5, 10, 20, 40, 50, 50, and so on.
    auto interval = std::chrono::milliseconds(5);
    for (;;) {
        if (done())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // The sleep never runs past the deadline, so after the last sleep the loop calls done()
        // once more before it returns false.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(interval, deadline - now));
        interval = std::min(interval * 2, std::chrono::milliseconds(50));
    }
}

bool ended(const Machine& machine, TaskId task)
{
    auto record = findTask(machine, task);
    // A task missing from the table counts as ended, just like one marked ended.
    return !record || record->ended;
}

// Sends a signal to the task's process group, only while the task's alive
// lock is held: the lock proves the pid is still the task's.
void signalTask(const TaskStore& store, const TaskRecord& task, int signal)
{
    // The pid must be positive, because -0 is 0, and kill with 0 would signal the caller's own
    // process group.
    if (task.pid > 0 && store.alive(task.id))
        ::kill(-static_cast<pid_t>(task.pid), signal);
}

} // namespace

TaskTable taskTable(const Machine& machine) { return TaskStore(machine).read(); }

std::optional<TaskRecord> findTask(const Machine& machine, TaskId id)
{
    auto table = taskTable(machine);
    const TaskRecord* record = table.task(id);
    return record ? std::optional<TaskRecord>(*record) : std::nullopt;
}

bool activateWindow(const Machine& machine, WindowHandle window)
{
    bool done = false;
    // done is set inside the update, so the result is true only if the window was activated and
    // the table was written.
    const bool written = TaskStore(machine).update([&](TaskTable& table) { return done = table.activate(window); });
    return done && written;
}

bool activateTask(const Machine& machine, TaskId task)
{
    bool done = false;
    const bool written = TaskStore(machine).update([&](TaskTable& table) {
        auto main = table.mainWindowOf(task);
        return done = main && table.activate(*main);
    });
    return done && written;
}

std::optional<WindowHandle> activateTitle(const Machine& machine, std::string_view title, TaskId task)
{
    std::optional<WindowHandle> found;
    const bool written = TaskStore(machine).update([&](TaskTable& table) {
        for (const auto& w : table.windows()) {
            if (w.title == title && (task == 0 || w.task == task) && table.canActivate(w.handle)) {
                found = w.handle;
                return table.activate(w.handle);
            }
        }
        return false;
    });
    // A match is dropped when the table could not be written, so the caller never gets a window
    // that was not made foreground.
    return written ? found : std::nullopt;
}

TaskId typeKeys(const Machine& machine, std::string_view keys)
{
    TaskId to = 0;
    const bool written = TaskStore(machine).update([&](TaskTable& table) {
        const WindowRecord* front = table.window(table.foreground());
        TaskRecord* task = front ? table.task(front->task) : nullptr;
        if (!task || task->ended)
            return false;
        task->keys += keys;
        // Clearing waiting stops waitUntilSettled from taking the task as settled before it has
        // read these keys.
        task->waiting = false; // it has something to read now
        to = task->id;
        return true;
    });
    return written ? to : 0;
}

bool waitForTask(const Machine& machine, TaskId task, std::chrono::milliseconds limit)
{
    return pollUntil([&] { return ended(machine, task); }, limit);
}

bool waitUntilSettled(const Machine& machine, TaskId task, std::chrono::milliseconds limit)
{
    return pollUntil(
        [&] {
            auto record = findTask(machine, task);
            return !record || record->ended || (record->waiting && record->keys.empty());
        },
        limit);
}

bool endTask(const Machine& machine, TaskId task, std::chrono::milliseconds grace)
{
    const TaskStore store(machine);
    std::optional<TaskRecord> record;
    store.update([&](TaskTable& table) {
        TaskRecord* t = table.task(task);
        if (!t || t->ended)
            return false;
        t->endRequested = true;
        // The record is copied while the lock is held, so its pid can still be used for signals
        // after the update returns.
        record = *t;
        return true;
    });
    // A task that is unknown or already ended counts as ended, and no signal is sent to it.
    if (!record)
        return true;
    signalTask(store, *record, SIGTERM);
    if (waitForTask(machine, task, grace))
        return true;
    signalTask(store, *record, SIGKILL);
    return waitForTask(machine, task, std::chrono::seconds(2));
}

std::size_t endAllTasks(const Machine& machine, std::chrono::milliseconds grace)
{
    const TaskStore store(machine);
    std::vector<TaskRecord> running;
    store.update([&](TaskTable& table) {
        for (const auto& t : table.tasks())
            if (!t.ended)
                running.push_back(t);
        for (const auto& t : running)
            table.task(t.id)->endRequested = true;
        // Both collecting and flagging happen in one locked update, so no task is flagged twice
        // and none starts between the two steps.
        return !running.empty();
    });
    for (const auto& t : running)
        signalTask(store, t, SIGTERM);
    auto allEnded = [&] {
        for (const auto& t : running)
            if (!ended(machine, t.id))
                return false;
        return true;
    };
    if (!pollUntil(allEnded, grace)) {
        for (const auto& t : running)
            signalTask(store, t, SIGKILL);
        // The result of this last wait is ignored. The count returned is of the tasks that were
        // running, not of those that ended.
        pollUntil(allEnded, std::chrono::seconds(2));
    }
    return running.size();
}

} // namespace winsim
