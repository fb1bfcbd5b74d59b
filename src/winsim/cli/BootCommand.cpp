/*
 * Runs the `boot` and `link` commands against an open machine, returning 0 on success and 2 on a
 * usage or validation error. `boot` turns an optional wait from the environment into a limit on
 * each RunOnce command and prints each reported line as it arrives. `link` checks that the host
 * program can be executed, then ties a machine path to it.
 */
#include "winsim/cli/BootCommand.h"

#include "winsim/programs/HostLinks.h"
#include "winsim/programs/MachineBoot.h"
#include "winsim/text/CodePage.h"

#include <cstdlib>
#include <unistd.h>

namespace winsim::cli {

int runBootCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (!args.empty()) {
        err << "winsim boot: takes no arguments\n";
        return 2;
    }
    BootOptions options;
    // An unset or empty variable leaves the default limit in BootOptions.
    if (const char* wait = std::getenv("WINSIM_RUNONCE_WAIT"); wait && *wait) {
        char* end = nullptr;
        const double seconds = std::strtod(wait, &end);
        // Trailing text or a negative value is refused; "1.5" becomes 1500 ms, with fractions of a
        // millisecond dropped.
        if (*end || seconds < 0) {
            err << "winsim boot: WINSIM_RUNONCE_WAIT is no number of seconds: " << wait << "\n";
            return 2;
        }
        options.runOnceLimit = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    }
    // Flushing each line lets a watcher see phases while the restart is still running.
    options.report = [&](const std::string& line) { out << line << "\n" << std::flush; };
    bootMachine(machine, options);
    return 0;
}

int runLinkCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2) {
        err << "winsim link: expects WINPATH HOSTPROGRAM\n";
        return 2;
    }
    std::error_code ec;
    const auto host = std::filesystem::absolute(args[1], ec);
    // The host path must be executable by this user and must not be a directory, which would also
    // pass the X_OK test.
    if (ec || ::access(host.c_str(), X_OK) != 0 || std::filesystem::is_directory(host)) {
        err << "winsim link: not a program on the host: " << args[1] << "\n";
        return 2;
    }
    // The Windows path arrives as UTF-8 and is converted to the machine's code page before
    // linking.
    const std::string winPath = text::fromUtf8(args[0], machine.codePage());
    if (!linkHostProgram(machine, winPath, host)) {
        err << "winsim link: no place on the machine for " << args[0] << "\n";
        return 2;
    }
    out << "linked " << args[0] << " to " << host.string() << "\n";
    return 0;
}

} // namespace winsim::cli
