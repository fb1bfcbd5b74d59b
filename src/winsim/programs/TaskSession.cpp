#include "winsim/programs/TaskSession.h"

#include "winsim/io/HostCalls.h"
#include "winsim/machine/Machine.h"
#include "winsim/programs/TaskStore.h"
#include "winsim/text/CodePage.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace winsim {
namespace {

std::atomic<bool> endSignalled{false};

// How often a waiting task looks for keys: quickly at first, so that an
// answer typed right after a question is taken at once, then less often.
std::chrono::milliseconds pollInterval(std::chrono::steady_clock::duration idle)
{
    return idle < std::chrono::seconds(2) ? std::chrono::milliseconds(20) : std::chrono::milliseconds(100);
}

// SW_* values that leave the foreground where it is.
bool takesFocus(int show) { return show != 0 && show != 4 && show != 6 && show != 7 && show != 8; }
bool minimised(int show) { return show == 2 || show == 6 || show == 7; }

// A task whose machine outlives its users must not run for ever: tests set
// WINSIM_TASK_LIFETIME (seconds) so that what a failed test left behind ends.
std::optional<std::chrono::seconds> lifetimeLimit()
{
    const char* value = std::getenv("WINSIM_TASK_LIFETIME");
    if (!value || std::atol(value) <= 0)
        return std::nullopt;
    return std::chrono::seconds(std::atol(value));
}

} // namespace

void requestTaskEnd() { endSignalled = true; }

TaskSession::TaskSession(Machine& machine, TaskRecord self)
    : machine_(machine), self_(std::move(self)), started_(std::chrono::steady_clock::now()), lastActivity_(started_)
{
}

bool TaskSession::japanese() const { return machine_.facts().language == "ja"; }

WindowHandle TaskSession::openWindow(const std::string& title, const std::string& text, WindowHandle owner)
{
    WindowHandle handle = 0;
    const bool first = firstWindow_;
    firstWindow_ = false;
    TaskStore(machine_).update([&](TaskTable& table) {
        WindowRecord window;
        window.task = self_.id;
        window.owner = owner;
        window.title = title;
        window.text = text;
        bool activate = true;
        if (first) {
            window.visible = self_.show != 0;
            window.minimized = minimised(self_.show);
            activate = window.visible && takesFocus(self_.show);
        } else {
            // A later window comes to the front when its task has the
            // foreground (or nobody has); it does not steal it from others.
            const WindowRecord* front = table.window(table.foreground());
            activate = !front || front->task == self_.id;
        }
        handle = table.addWindow(std::move(window), activate);
        return true;
    });
    return handle;
}

void TaskSession::closeWindow(WindowHandle window)
{
    TaskStore(machine_).update([&](TaskTable& table) {
        table.removeWindow(window);
        return true;
    });
}

std::string TaskSession::takeKeys(bool markWaiting)
{
    std::string keys;
    TaskStore(machine_).update([&](TaskTable& table) {
        TaskRecord* t = table.task(self_.id);
        if (!t || t->ended || t->endRequested) {
            ending_ = true;
            return false;
        }
        keys.swap(t->keys);
        bool changed = !keys.empty();
        const bool waiting = markWaiting && keys.empty() && pending_.empty();
        if (t->waiting != waiting) {
            t->waiting = waiting;
            changed = true;
        }
        return changed;
    });
    return keys;
}

bool TaskSession::endRequested()
{
    if (ending_ || endSignalled)
        return ending_ = true;
    std::error_code ec;
    if (!std::filesystem::is_directory(machine_.stateFolder(), ec))
        return ending_ = true; // the machine was removed
    static const auto limit = lifetimeLimit();
    if (limit && std::chrono::steady_clock::now() - started_ > *limit)
        return ending_ = true;
    return false;
}

std::optional<std::string> TaskSession::nextKey(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (!pending_.empty()) {
            const std::size_t length = text::charLength(pending_, 0, machine_.codePage());
            std::string key = pending_.substr(0, length);
            pending_.erase(0, length);
            lastActivity_ = std::chrono::steady_clock::now();
            return key;
        }
        if (endRequested())
            return std::nullopt;
        pending_ += takeKeys(true);
        if (!pending_.empty() || ending_)
            continue;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pollInterval(now - lastActivity_), deadline - now));
    }
}

bool TaskSession::pause(std::chrono::milliseconds time)
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    for (;;) {
        pending_ += takeKeys(false);
        if (endRequested())
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return true;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(50), deadline - now));
    }
}

void TaskSession::finish(std::uint32_t exitCode)
{
    const TaskStore store(machine_);
    store.update([&](TaskTable& table) {
        table.endTask(self_.id, exitCode);
        // The alive lock goes with the record's end; the process lets go of
        // the lock itself when it exits a moment later.
        io::hostCalls().unlink(store.aliveFile(self_.id).c_str());
        return true;
    });
}

} // namespace winsim
