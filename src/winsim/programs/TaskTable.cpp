/*
 * Turns the machine's task table into its tab-separated text form and back, and edits it in
 * memory. Tasks and windows get ids from two counters that only grow, and `windows_` is kept front
 * to back, with `activate` rotating the foreground window to the front. `parse` skips any line it
 * cannot read, then raises the counters above every id it saw and drops a foreground that names no
 * window. `removeWindow` also removes the windows owned by the one it removes and hands the
 * foreground on; `endTask` uses it to close all of a task's windows. TaskStore runs `parse`, an
 * edit, then `serialize` under its lock.
 */
#include "winsim/programs/TaskTable.h"

#include <algorithm>
#include <charconv>

namespace winsim {
namespace {

// The text form: one record a line, fields separated by tabs. Texts keep
// their code-page bytes; a tab, a line break, a backslash and the other
// control bytes are written as \t, \n, \r, \\ and \xHH so that a field
// never breaks the line it stands on.
//
//   winsim-tasks 1
//   next TASK WINDOW
//   foreground WINDOW
//   task ID PID running|ended EXITCODE FLAGS SHOW KIND PROGRAM PARAMETERS KEYS
//   window HANDLE TASK OWNER FLAGS TITLE TEXT
//
// FLAGS are letters: w waiting, e end requested (tasks); v visible,
// m minimised (windows).
constexpr std::string_view kHeader = "winsim-tasks 1";

// The backslash is escaped too, so a literal backslash followed by t in a title is written as a
// double backslash and t, and is read back as those two bytes, not as a tab. Bytes 0x80 and up
// pass through unchanged, so double-byte code-page characters stay whole.
std::string escape(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (byte < 0x20 || byte == 0x7f) {
            // The high nibble comes first, then the low one: byte 0x1b is written as \x1b.
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else
            out += c;
    }
    return out;
}

// Accepts either case, though `escape` writes only lowercase; -1 tells `unescape` that the \x
// sequence is not valid.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that is the last byte is kept as it is, rather than reading past the end.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // After a backslash, t, n and r become control bytes and \xHH becomes that byte. Any other
        // byte, the backslash included, stands for itself, so a bad sequence such as \xg1 comes
        // back as xg1.
        const char next = text[++i];
        if (next == 't')
            out += '\t';
        else if (next == 'n')
            out += '\n';
        else if (next == 'r')
            out += '\r';
        else if (next == 'x' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else
            out += next;
    }
    return out;
}

// Splits on every tab and keeps empty fields: "a", tab, tab, "b" gives "a", "", "b". An empty line
// gives one empty field, so `f[0]` always exists in `parse`.
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));
    return out;
}

// Succeeds only when the whole text is a number: "12x" and "" both fail. `from_chars` leaves
// `value` as it was when it fails.
template <typename Number>
bool number(std::string_view text, Number& value)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool hasFlag(std::string_view flags, char flag) { return flags.find(flag) != std::string_view::npos; }

} // namespace

TaskTable TaskTable::parse(std::string_view text)
{
    TaskTable table;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const auto f = fields(text.substr(start, end - start));
        // `start` moves past the line before any branch runs, so the `continue` statements below
        // go on to the next line instead of reading this one again.
        start = end + 1;
        // Lines are told apart by their first field and their field count. The header, blank lines
        // and lines with the wrong count match no branch and are passed over.
        if (f[0] == "next" && f.size() == 3) {
            number(f[1], table.nextTask_);
            number(f[2], table.nextWindow_);
        } else if (f[0] == "foreground" && f.size() == 2) {
            number(f[1], table.foreground_);
        } else if (f[0] == "task" && f.size() == 11) {
            TaskRecord t;
            // A task line whose numbers do not parse is dropped whole. Its text fields need no
            // check, since `unescape` accepts any bytes.
            if (!number(f[1], t.id) || !number(f[2], t.pid) || !number(f[4], t.exitCode) || !number(f[6], t.show))
                continue;
            // Any state word other than "ended" counts as running.
            t.ended = f[3] == "ended";
            t.waiting = hasFlag(f[5], 'w');
            t.endRequested = hasFlag(f[5], 'e');
            t.kind = unescape(f[7]);
            t.program = unescape(f[8]);
            t.parameters = unescape(f[9]);
            t.keys = unescape(f[10]);
            table.tasks_.push_back(std::move(t));
        } else if (f[0] == "window" && f.size() == 7) {
            WindowRecord w;
            if (!number(f[1], w.handle) || !number(f[2], w.task) || !number(f[3], w.owner))
                continue;
            w.visible = hasFlag(f[4], 'v');
            w.minimized = hasFlag(f[4], 'm');
            w.title = unescape(f[5]);
            w.text = unescape(f[6]);
            table.windows_.push_back(std::move(w));
        }
    }
    // Ids stay fresh even when the "next" line was lost.
    for (const auto& t : table.tasks_)
        table.nextTask_ = std::max(table.nextTask_, t.id + 1);
    for (const auto& w : table.windows_)
        table.nextWindow_ = std::max(table.nextWindow_, w.handle + 1);
    // Also clears a foreground of 0, or one naming a window that was dropped, because `window`
    // returns null for both.
    if (!table.window(table.foreground_))
        table.foreground_ = 0;
    return table;
}

// Tasks and windows are written in vector order, so the front-to-back order of windows survives a
// round trip. An empty flags field is written as "-", which holds no flag letter.
std::string TaskTable::serialize() const
{
    std::string out(kHeader);
    out += "\nnext\t" + std::to_string(nextTask_) + "\t" + std::to_string(nextWindow_) + "\n";
    out += "foreground\t" + std::to_string(foreground_) + "\n";
    for (const auto& t : tasks_) {
        std::string flags = std::string(t.waiting ? "w" : "") + (t.endRequested ? "e" : "");
        out += "task\t" + std::to_string(t.id) + "\t" + std::to_string(t.pid) + "\t" + (t.ended ? "ended" : "running") +
               "\t" + std::to_string(t.exitCode) + "\t" + (flags.empty() ? "-" : flags) + "\t" +
               std::to_string(t.show) + "\t" + escape(t.kind) + "\t" + escape(t.program) + "\t" + escape(t.parameters) +
               "\t" + escape(t.keys) + "\n";
    }
    for (const auto& w : windows_) {
        std::string flags = std::string(w.visible ? "v" : "") + (w.minimized ? "m" : "");
        out += "window\t" + std::to_string(w.handle) + "\t" + std::to_string(w.task) + "\t" + std::to_string(w.owner) +
               "\t" + (flags.empty() ? "-" : flags) + "\t" + escape(w.title) + "\t" + escape(w.text) + "\n";
    }
    return out;
}

TaskRecord* TaskTable::task(TaskId id)
{
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [id](const TaskRecord& t) { return t.id == id; });
    return it == tasks_.end() ? nullptr : &*it;
}

const TaskRecord* TaskTable::task(TaskId id) const { return const_cast<TaskTable*>(this)->task(id); }

WindowRecord* TaskTable::window(WindowHandle handle)
{
    // Handle 0 stands for "no window" as owner and as foreground, so it never matches a record.
    if (handle == 0)
        return nullptr;
    auto it =
        std::find_if(windows_.begin(), windows_.end(), [handle](const WindowRecord& w) { return w.handle == handle; });
    return it == windows_.end() ? nullptr : &*it;
}

const WindowRecord* TaskTable::window(WindowHandle handle) const
{
    return const_cast<TaskTable*>(this)->window(handle);
}

// Any id the record carried is replaced. The reference returned points into `tasks_` and is
// invalidated by the next push_back.
TaskRecord& TaskTable::addTask(TaskRecord record)
{
    record.id = nextTask_++;
    tasks_.push_back(std::move(record));
    return tasks_.back();
}

WindowHandle TaskTable::addWindow(WindowRecord window, bool activate)
{
    window.handle = nextWindow_++;
    const WindowHandle handle = window.handle;
    // Behind the foreground window unless it takes the foreground itself.
    auto place = windows_.begin();
    // The foreground window is the one at index 0, so a window that does not activate goes in at
    // index 1. With no foreground, it goes to the front without taking it.
    if (!activate && foreground_ != 0 && !windows_.empty())
        ++place;
    windows_.insert(place, std::move(window));
    if (activate)
        this->activate(handle);
    return handle;
}

void TaskTable::removeWindow(WindowHandle handle)
{
    auto it =
        std::find_if(windows_.begin(), windows_.end(), [handle](const WindowRecord& w) { return w.handle == handle; });
    if (it == windows_.end())
        return;
    // Copied because `erase` invalidates the iterator, and its owner and task are still needed
    // below.
    const WindowRecord gone = *it;
    windows_.erase(it);
    // Windows modal over this one go with it.
    std::vector<WindowHandle> owned;
    for (const auto& w : windows_)
        if (w.owner == handle)
            owned.push_back(w.handle);
    for (WindowHandle h : owned)
        removeWindow(h);
    if (foreground_ != handle && window(foreground_))
        return;
    foreground_ = 0;
    // Example: dialog 7 is owned by window 5 and holds the foreground. Removing 7 activates 5. Had
    // 5 been hidden, the front-most window of the same task that can be activated would take the
    // foreground, and otherwise nobody gets it.
    if (gone.owner && activate(gone.owner))
        return;
    for (const auto& w : windows_)
        if (w.task == gone.task && activate(w.handle))
            return;
}

bool TaskTable::canActivate(WindowHandle handle) const
{
    const WindowRecord* w = window(handle);
    if (!w || !w->visible)
        return false;
    // Only a visible owned window blocks; a hidden one owned by this window does not.
    return std::none_of(windows_.begin(), windows_.end(),
                        [handle](const WindowRecord& other) { return other.owner == handle && other.visible; });
}

bool TaskTable::activate(WindowHandle handle)
{
    if (!canActivate(handle))
        return false;
    auto it =
        std::find_if(windows_.begin(), windows_.end(), [handle](const WindowRecord& w) { return w.handle == handle; });
    // `rotate` moves the window to index 0 and keeps the others in order: [3, 8, 5] with 5
    // activated gives [5, 3, 8].
    std::rotate(windows_.begin(), it, it + 1);
    foreground_ = handle;
    return true;
}

std::optional<WindowHandle> TaskTable::mainWindowOf(TaskId task) const
{
    // The oldest window without an owner: the one the task opened first.
    std::optional<WindowHandle> main;
    // Handles only grow, so the smallest handle is the oldest window.
    for (const auto& w : windows_)
        if (w.task == task && w.owner == 0 && (!main || w.handle < *main))
            main = w.handle;
    return main;
}

void TaskTable::endTask(TaskId id, std::uint32_t exitCode)
{
    TaskRecord* t = task(id);
    if (!t)
        return;
    t->ended = true;
    // An ended task must not report 259, which readers take as still running; it gets
    // `kEndedFromOutside` (1) instead.
    t->exitCode = exitCode == kStillActive ? kEndedFromOutside : exitCode;
    t->waiting = false;
    t->keys.clear();
    // Collected first because `removeWindow` also erases owned windows and shifts the vector.
    std::vector<WindowHandle> gone;
    for (const auto& w : windows_)
        if (w.task == id)
            gone.push_back(w.handle);
    for (WindowHandle h : gone)
        removeWindow(h);
}

void TaskTable::forgetEndedTasks(std::size_t keep)
{
    std::size_t ended = std::count_if(tasks_.begin(), tasks_.end(), [](const TaskRecord& t) { return t.ended; });
    // `tasks_` holds records in the order they were added, so the oldest ended ones go first. With
    // 66 ended and `keep` 64, the first two ended records are erased and running tasks stay.
    for (auto it = tasks_.begin(); it != tasks_.end() && ended > keep;) {
        if (it->ended) {
            it = tasks_.erase(it);
            --ended;
        } else
            ++it;
    }
}

} // namespace winsim
