#include "app/ProgramStart.h"

#include "app/RunProgress.h"
#include "app/StartHelp.h"

#include "core/CommandLine.h"
#include "core/kivoraMain.h"
#include "platform/QtText.h"
#include "winsim/api/Host.h"
#include "winsim/api/System.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace kivora {
namespace {

bool envSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// No screen to show the window on: the offscreen platform, or no display at all.
bool hostHasNoDisplay()
{
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform)
        return std::string(platform) == "offscreen" || std::string(platform) == "minimal";
    return !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY");
}

std::string hostNote(const QString& setPath)
{
    if (auto path = winapi::HostPathOf(FromQt(setPath).c_str()))
        return " (" + path->string() + ")";
    return {};
}

// Where a backup set went, for a run that nobody can watch.
void reportSet(const QString& setPath)
{
    std::cerr << "kivora: backup set written to " << setPath.toStdString() << hostNote(setPath) << "\n";
}

// A backup that was not made whole, and why, whether or not anybody watches.
void reportFailure(const QString& setPath, const QStringList& problems)
{
    std::cerr << "kivora: backup failed: " << setPath.toStdString() << hostNote(setPath) << "\n";
    for (const QString& problem : problems)
        for (const QString& line : problem.split(u'\n'))
            std::cerr << "kivora:   " << line.toStdString() << "\n";
}

// The machine's installed program file (C:\KIVORA\Kivora.exe) starts this
// host program from now on, so that a restart of the machine (its Run and
// RunOnce entries) can start it again.
void linkInstalledProgram()
{
    char installed[260] = {};
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || winapi::GetModuleFileNameA(nullptr, installed, sizeof installed) == 0)
        return;
    if (!winapi::LinkHostProgram(installed, self))
        std::cerr << "kivora: the machine's " << installed << " could not be linked to " << self.string() << "\n";
}

} // namespace

StartOptions parseStartOptions(const std::vector<std::string>& args)
{
    StartOptions options;
    std::size_t i = 0;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        const std::string& word = args[i];
        if (word == "--") {
            ++i;
            break;
        }
        const StartOptionInfo* option = findStartOption(word);
        if (!option) {
            options.error = "unknown option " + word;
            return options;
        }
        if (*option->argument) {
            if (i + 1 >= args.size()) {
                options.error = word + " needs " + option->argument;
                return options;
            }
            options.machine = args[++i];
        } else if (word == "--help") {
            options.help = true;
        } else if (word == "--version") {
            options.version = true;
        }
    }
    for (; i < args.size(); ++i)
        options.commandLine += (options.commandLine.empty() ? "" : " ") + args[i];
    return options;
}

int runProgram(int argc, char** argv)
{
    auto options = parseStartOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::cerr << "kivora: " << options.error << "\n"
                  << "usage: kivora [OPTION...] [WINDOWS COMMAND LINE...]  (kivora --help tells more)\n";
        return 2;
    }
    if (options.help || options.version) {
        std::cout << (options.help ? startHelpText() : versionText() + "\n");
        return 0;
    }
    std::string error;
    if (!winapi::AttachMachine(options.machine, &error)) {
        std::cerr << "kivora: " << error << "\n";
        return 2;
    }
    SetProgramCommandLine(FromQt(QString::fromStdString(options.commandLine)));
    linkInstalledProgram();

    // Without a display the program can still do the jobs that need nobody
    // at the screen: an automatic backup that ends the program, and the end
    // of a registry rebuild (its message box closes by itself).
    const bool headless = hostHasNoDisplay();
    if (headless) {
        const std::string& commandLine = ProgramCommandLine();
        if (!WantsRegfix(commandLine) && !(WantsAuto(commandLine) && WantsClose(commandLine))) {
            std::cerr << "kivora: no display to show the window on; without one only \"/auto /close\" "
                         "(or a rebuild's \"/regfix\") can run\n";
            return 2;
        }
        if (!envSet("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    QApplication app(argc, argv);
    kivoraMain window;
    // An automatic run started from a terminal tells its progress there;
    // otherwise (and always for the wait cursor) nothing is written.
    const bool progressOnTerminal = WantsAuto(ProgramCommandLine()) && ::isatty(STDERR_FILENO);
    RunProgress progress(progressOnTerminal ? &std::cerr : nullptr);
    progress.watch();
    // First in line, so that the progress line ends before a report follows it.
    progress.followRunsOf(window);
    QObject::connect(&window, &kivoraMain::backupSetWritten, [headless](const QString& path) {
        if (headless)
            reportSet(path);
    });
    // A failure is told whether or not anybody watches.
    QObject::connect(&window, &kivoraMain::backupFailed,
                     [](const QString& path, const QStringList& problems) { reportFailure(path, problems); });
    if (window.load() == kivoraMain::LoadOutcome::End) {
        if (window.exitStatus() != 0)
            std::cerr << "kivora: another copy of the program is running; no backup was made\n";
        return window.exitStatus();
    }
    QObject::connect(&window, &kivoraMain::programEnd, &app,
                     [&window] { QCoreApplication::exit(window.exitStatus()); });
    window.show();
    return app.exec();
}

} // namespace kivora
