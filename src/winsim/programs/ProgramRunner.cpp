/*
 * Runs the programs that finish in one go, chosen by task.kind. A "batch" task goes through the
 * command interpreter and a "scanreg" task through the registry checker. An "sfx" task unpacks
 * itself through a MachineVolume. Any other kind returns false, so the caller treats it as a task
 * that stays open. Each handled kind sets exitCode to 0 on success and 1 otherwise, and fills
 * task.problems.
 */
#include "winsim/programs/ProgramRunner.h"

#include "winsim/programs/CommandInterpreter.h"
#include "winsim/programs/MachineVolume.h"
#include "winsim/programs/RegistryChecker.h"

#include "winsim/text/CodePage.h"

#include <lha/sfx.h>

namespace winsim {

bool isSelfExtractingProgram(const std::string& bytes)
{
    // The span views the string's bytes as unsigned bytes without copying them.
    return lha::isSelfExtracting(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool runProgramToEnd(Machine& machine, Task& task)
{
    const int cp = machine.codePage();
    if (task.kind == "batch") {
        auto run = runBatchFile(machine, task.program, task.commandLine);
        machine.record("tasks.log", "batch " + text::toUtf8(task.program, cp) + (run.ok ? " ran" : " ran with errors"));
        for (const auto& line : run.output)
            machine.record("tasks.log", "  " + text::toUtf8(line, cp));
        for (const auto& failure : run.failures)
            task.problems.push_back(text::toUtf8(failure, cp));
        task.exitCode = run.ok ? 0 : 1;
        return true;
    }
    if (task.kind == "scanreg") {
        const auto check = runRegistryChecker(machine, task.commandLine);
        // The checker's problems replace any the task already had, whereas the batch and sfx paths
        // append.
        task.problems = check.problems;
        task.exitCode = check.ok ? 0 : 1;
        return true;
    }
    if (task.kind != "sfx")
        return false;
    // A self-extracting archive unpacks into its own folder and ends.
    MachineVolume volume(machine);
    const std::string name = text::toUtf8(task.program, machine.codePage());
    try {
        // Extraction runs through the MachineVolume, so every file it writes goes through the
        // machine's file system.
        auto report = lha::extractSelf(volume, task.program);
        machine.record("tasks.log", "sfx " + name + (report.ok() ? " extracted" : " extracted with problems"));
        for (const auto& problem : report.problems) {
            machine.record("tasks.log", "  " + text::toUtf8(problem, cp));
            task.problems.push_back(text::toUtf8(problem, cp));
        }
        task.exitCode = report.ok() ? 0 : 1;
    } catch (const lha::IoError& e) {
        machine.record("tasks.log", "sfx " + name + " failed: " + e.what());
        task.problems.push_back(std::string("failed: ") + e.what());
        task.exitCode = 1;
    }
    return true;
}

} // namespace winsim
