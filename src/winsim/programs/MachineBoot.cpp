/*
 * Simulates a machine restart. Boot::run ends all tasks and files the restart requests. It then
 * runs either the MS-DOS phase or, on NT, builds the environment from the registry. It saves the
 * environment and starts the registry Run entries. Each step passes through say(), which appends
 * to boot.log and forwards to the optional report callback. problem() also clears result_.clean.
 * stop() leaves the final place in boot.stop, which lastBootStop reads back. Strings taken from
 * the machine are in its code page and pass through u() before they are logged.
 */
#include "winsim/programs/MachineBoot.h"

#include "winsim/api/Win32Types.h"
#include "winsim/io/HostFile.h"
#include "winsim/machine/Machine.h"
#include "winsim/machine/SystemColours.h"
#include "winsim/profile/ProfileStore.h"
#include "winsim/programs/CommandInterpreter.h"
#include "winsim/programs/TaskControl.h"
#include "winsim/programs/Tasks.h"
#include "winsim/registry/Registry.h"
#include "winsim/text/CodePage.h"

#include <set>

namespace winsim {
namespace {

// Both file names are relative to the machine's state folder; the log is deleted when a Boot is
// constructed, so it holds only the latest restart.
constexpr const char* kLog = "boot.log";
constexpr const char* kStop = "boot.stop";
// The leading backslash lets runEntries append these keys directly to a root name such as
// "HKEY_LOCAL_MACHINE".
constexpr const char* kRunKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunOnceKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// The directives CONFIG.SYS of Windows 95/98 knows.
const std::set<std::string>& configDirectives()
{
    // Built once on first use; readConfigSys compares upper-cased directive names against it.
    static const std::set<std::string> names = {
        "ACCDATE", "BREAK",       "BUFFERS",   "BUFFERSHIGH",   "COUNTRY",    "DEVICE",      "DEVICEHIGH",
        "DOS",     "DRIVPARM",    "FCBS",      "FCBSHIGH",      "FILES",      "FILESHIGH",   "INCLUDE",
        "INSTALL", "INSTALLHIGH", "LASTDRIVE", "LASTDRIVEHIGH", "MENUCOLOR",  "MENUDEFAULT", "MENUITEM",
        "NUMLOCK", "SET",         "SHELL",     "STACKS",        "STACKSHIGH", "SUBMENU",     "SWITCHES",
    };
    return names;
}

class Boot {
public:
    Boot(Machine& machine, const BootOptions& options) : machine_(machine), options_(options), cp_(machine.codePage())
    {
        std::error_code ec;
        // The error_code form makes a missing log harmless instead of throwing.
        std::filesystem::remove(machine.stateFolder() / kLog, ec);
    }

    BootResult run()
    {
        // Tasks end before any start-up step, so nothing from the previous session is still
        // running when Run entries start.
        endPrograms();
        DosEnvironment environment;
        if (!machine_.isWindowsNT()) {
            if (!dosPhase(environment)) {
                stop("at the MS-DOS prompt (C:\\>): BootGUI=0 and AUTOEXEC.BAT did not start Windows");
                // The environment is saved even when Windows does not start, so the DOS prompt
                // keeps what CONFIG.SYS and AUTOEXEC.BAT set.
                environment.save(machine_);
                result_.stop = BootStop::DosPrompt;
                return result_;
            }
        } else {
            ntEnvironment(environment);
        }
        environment.save(machine_);
        windowsPhase();
        stop("Windows is running");
        return result_;
    }

private:
    void say(const std::string& utf8)
    {
        machine_.record(kLog, utf8);
        if (options_.report)
            options_.report(utf8);
    }
    void problem(const std::string& utf8)
    {
        result_.clean = false;
        say(utf8);
    }
    std::string u(const std::string& bytes) const { return text::toUtf8(bytes, cp_); }
    void stop(const std::string& where)
    {
        say("stopped: " + where);
        // Written atomically, so a reader of boot.stop sees a whole line, never a partly written
        // one.
        io::writeFileAtomically(machine_.stateFolder() / kStop, where + "\n");
    }

    void endPrograms()
    {
        say("restart: " + std::to_string(endAllTasks(machine_)) + " task(s) ended");
        // The requests that asked for this restart are carried out: they move
        // from the pending list to the list of those done.
        const auto requests = machine_.stateFolder() / "restart.log";
        // A missing or empty restart.log leaves the count at 0 and moves nothing.
        const auto pending = io::readFile(requests);
        std::size_t count = 0;
        if (pending && !pending->empty()) {
            std::size_t start = 0;
            while (start < pending->size()) {
                const auto end = pending->find('\n', start);
                // For the last line, end is npos and substr clamps the length, so a file without a
                // trailing newline still yields its last line.
                const std::string line = pending->substr(start, end - start);
                // Every line is moved to restart.done, but only lines beginning with
                // "ExitWindowsEx" are counted as carried out.
                if (line.rfind("ExitWindowsEx", 0) == 0)
                    ++count;
                machine_.record("restart.done", line);
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            std::error_code ec;
            // The pending list is removed only after all its lines were recorded, and only when it
            // had content.
            std::filesystem::remove(requests, ec);
        }
        say("restart requests carried out: " + std::to_string(count));
    }

    // The MS-DOS phase; true when Windows is to start.
    bool dosPhase(DosEnvironment& environment)
    {
        say("MS-DOS phase");
        const std::string root = "C:\\";
        profile::ProfileStore profiles(machine_);
        // BootGUI defaults to 1 when MSDOS.SYS or the value is absent; any value other than "0"
        // counts as 1.
        bool bootGui = true;
        if (const auto msdos = profiles.read(root + "MSDOS.SYS")) {
            if (const auto value = msdos->value("Options", "BootGUI"))
                bootGui = std::string(*value) != "0";
        }
        say(std::string("  MSDOS.SYS BootGUI=") + (bootGui ? "1" : "0"));
        // What IO.SYS sets before CONFIG.SYS and AUTOEXEC.BAT run.
        const std::string windows = machine_.facts().windowsDir;
        environment.set("TMP", windows + "\\TEMP");
        environment.set("TEMP", windows + "\\TEMP");
        environment.set("PROMPT", "$p$g");
        environment.set("winbootdir", windows);
        environment.set("COMSPEC", windows + "\\COMMAND.COM");
        environment.set("PATH", windows + ";" + windows + "\\COMMAND");
        // CONFIG.SYS runs after the IO.SYS defaults, so its SET lines can override them, and
        // before AUTOEXEC.BAT, which sees the result.
        readConfigSys(root + "CONFIG.SYS", environment);

        const std::string autoexec = root + "AUTOEXEC.BAT";
        if (!machine_.files().exists(autoexec)) {
            say("  AUTOEXEC.BAT: none");
            // Without AUTOEXEC.BAT, BootGUI alone decides whether Windows starts.
            return bootGui;
        }
        say("  AUTOEXEC.BAT (real-mode DOS)");
        DosSession session(machine_);
        session.realMode = true;
        session.folder = root;
        session.environment = environment;
        BatchRun run;
        runBatchIn(session, autoexec, "", run);
        // Copied back so SET and PATH changes made by the batch survive into the saved
        // environment.
        environment = session.environment;
        for (const auto& line : run.output)
            say("    " + u(line));
        for (const auto& failure : run.failures)
            problem("  failed: " + u(failure));
        // A WIN command in the batch starts Windows even when BootGUI=0.
        if (run.windowsStarted) {
            say("  WIN: Windows starts");
            return true;
        }
        if (bootGui)
            say("  BootGUI=1: Windows starts");
        return bootGui;
    }

    void readConfigSys(const std::string& path, DosEnvironment& environment)
    {
        const auto content = machine_.files().readFile(path);
        if (!content) {
            say("  CONFIG.SYS: none");
            return;
        }
        say("  CONFIG.SYS");
        std::size_t start = 0;
        // Counts every line, blank and comment ones included, so reported line numbers match the
        // file.
        int number = 0;
        while (start < content->size()) {
            const auto end = content->find('\n', start);
            std::string line = content->substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end == std::string::npos ? content->size() : end + 1;
            ++number;
            // Trailing CR is stripped along with blanks, so CRLF files parse like LF ones.
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
                line.pop_back();
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos)
                continue;
            line = line.substr(first);
            const std::string upperLine = text::toUpper(line, cp_);
            // Lines starting with ';', menu section headers in '[' and REM lines are skipped
            // without a report.
            if (line[0] == ';' || line[0] == '[' || upperLine.rfind("REM", 0) == 0)
                continue;
            // The name ends at the first '=', blank or tab: "FILES=40" and "FILES 40" both give
            // "FILES". A line with none of these is reported as unrecognized even when it is a
            // directive name alone.
            const auto eq = line.find_first_of("= \t");
            std::string name = text::toUpper(line.substr(0, eq), cp_);
            if (eq == std::string::npos || !configDirectives().count(name)) {
                problem("    Unrecognized command in CONFIG.SYS");
                problem("    Error in CONFIG.SYS line " + std::to_string(number) + ": " + u(line));
                continue;
            }
            std::string value = line.substr(eq + 1);
            // Leading blanks and '=' are dropped, so "FILES = 40" yields the value "40".
            value.erase(0, value.find_first_not_of(" =\t"));
            say("    " + name + "=" + u(value));
            if (name == "SET") {
                // "SET X=1" sets X to "1"; a SET value without '=' changes nothing.
                if (const auto assign = value.find('='); assign != std::string::npos)
                    environment.set(value.substr(0, assign), value.substr(assign + 1));
            } else if (name == "DEVICE" || name == "DEVICEHIGH" || name == "INSTALL" || name == "INSTALLHIGH") {
                // The driver is the value up to its first blank: "C:\DOS\HIMEM.SYS /TESTMEM:OFF"
                // checks "C:\DOS\HIMEM.SYS". A missing driver goes through say, not problem, so it
                // does not make the boot unclean.
                const std::string driver = value.substr(0, value.find(' '));
                if (!machine_.files().exists(driver))
                    say("    Bad or missing " + u(driver));
            }
        }
    }

    // Windows NT has no MS-DOS phase; the user's environment comes from the registry.
    void ntEnvironment(DosEnvironment& environment)
    {
        const std::string windows = machine_.facts().windowsDir;
        environment.set("SystemRoot", windows);
        environment.set("windir", windows);
        environment.set("COMSPEC", machine_.facts().systemDir + "\\cmd.exe");
        environment.set("PATH", machine_.facts().systemDir + ";" + windows);
        std::vector<RegValue> values;
        // If the key cannot be read, only the defaults above apply; values read here come after
        // them and so can replace PATH or COMSPEC.
        if (machine_.registry().values("HKEY_CURRENT_USER\\Environment", &values) == winapi::ERROR_SUCCESS)
            for (const auto& v : values) {
                // Registry string data may carry a terminating NUL, so it is cut at the first one.
                environment.set(v.name, v.data.substr(0, v.data.find('\0')));
                say("HKCU Environment: " + u(v.name) + "=" + u(v.data.substr(0, v.data.find('\0'))));
            }
    }

    void windowsPhase()
    {
        say("Windows phase");
        // Windows takes the screen's colours from the registry as it starts.
        SystemColours::forget(machine_);
        SystemColours(machine_).set({});
        // Only HKLM RunOnce entries are waited for; the remaining three groups start their
        // commands and move on.
        runEntries("HKEY_LOCAL_MACHINE", kRunOnceKey, true, true);
        runEntries("HKEY_LOCAL_MACHINE", kRunKey, false, false);
        runEntries("HKEY_CURRENT_USER", kRunKey, false, false);
        runEntries("HKEY_CURRENT_USER", kRunOnceKey, true, false);
    }

    void runEntries(const std::string& root, const char* key, bool once, bool wait)
    {
        const std::string fullKey = root + key;
        const std::string shown =
            (root == "HKEY_LOCAL_MACHINE" ? "HKLM" : "HKCU") + std::string(once ? " RunOnce" : " Run");
        std::vector<RegValue> values;
        // An unreadable key and a key without values are both reported as "none".
        if (machine_.registry().values(fullKey, &values) != winapi::ERROR_SUCCESS || values.empty()) {
            say("  " + shown + ": none");
            return;
        }
        for (const auto& value : values) {
            const std::string command = value.data.substr(0, value.data.find('\0'));
            // A run-once value goes before its command starts, so that a
            // command that stops the start does not run again and again.
            if (once)
                machine_.registry().deleteValue(fullKey, value.name);
            say("  " + shown + " " + u(value.name) + ": " + u(command));
            startEntry(command, wait);
        }
    }

    void startEntry(const std::string& command, bool wait)
    {
        // Windows takes an unquoted command up to its first blank as the
        // program: "C:\Program Files\X\x.exe /a" names "C:\Program".
        StartFailure failure = StartFailure::None;
        std::string error;
        const auto task = startCommandLine(machine_, command, 1, &failure, &error);
        if (!task) {
            // The program named in the message is the first word of the command as
            // splitCommandLine parses it, not the whole line.
            const std::string program = splitCommandLine(command).first;
            // Failures other than a missing program or command are reported with the text
            // startCommandLine put in error.
            if (failure == StartFailure::NoSuchProgram || failure == StartFailure::NoCommand)
                problem("    Cannot find the file \"" + u(program) + "\" (or one of its components).");
            else
                problem("    " + error);
            return;
        }
        const std::string path = task->program;
        // A program that ran to its end during the start reports its exit code, and its problems
        // make the boot unclean.
        if (task->ended) {
            say("    ran " + u(path) + " (" + task->kind + "), exit code " + std::to_string(task->exitCode));
            for (const auto& p : task->problems)
                problem("      " + p);
            return;
        }
        say("    started task " + std::to_string(task->id) + " (" + task->kind + ")");
        if (!wait)
            return;
        const auto started = std::chrono::steady_clock::now();
        // A timeout is a problem, but the boot continues with the next entry.
        if (!waitForTask(machine_, static_cast<TaskId>(task->id), options_.runOnceLimit)) {
            // The limit is shown in whole seconds by integer division: 120000 ms shows "120 s",
            // 1500 ms shows "1 s".
            problem("    still running after " + std::to_string(options_.runOnceLimit.count() / 1000) +
                    " s: the start goes on without it");
            return;
        }
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        // The task may no longer be found after it ended; the exit code is then left out of the
        // line.
        const auto ended = findTask(machine_, static_cast<TaskId>(task->id));
        say("    task " + std::to_string(task->id) + " ended" +
            (ended ? " (exit code " + std::to_string(ended->exitCode) + ")" : std::string()) + " after " +
            std::to_string(took.count()) + " ms");
    }

    Machine& machine_;
    // Held by reference, so the options must outlive the Boot; bootMachine keeps Boot a temporary
    // within the call.
    const BootOptions& options_;
    int cp_;
    // Starts as stop Windows and clean; run sets DosPrompt, and problem clears clean.
    BootResult result_;
};

} // namespace

BootResult bootMachine(Machine& machine, const BootOptions& options) { return Boot(machine, options).run(); }

std::string lastBootStop(const Machine& machine)
{
    // Before any boot there is no file, which gives ""; the newline that stop() appends is
    // trimmed.
    auto content = io::readFile(machine.stateFolder() / kStop).value_or("");
    while (!content.empty() && content.back() == '\n')
        content.pop_back();
    return content;
}

} // namespace winsim
