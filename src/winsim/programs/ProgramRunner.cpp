#include "winsim/programs/ProgramRunner.h"

#include "winsim/programs/CommandInterpreter.h"
#include "winsim/programs/MachineVolume.h"

#include "winsim/text/CodePage.h"

#include <lha/sfx.h>

namespace winsim {

bool isSelfExtractingProgram(const std::string& bytes)
{
    return lha::isSelfExtracting(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                               bytes.size()));
}

bool runProgramToEnd(Machine& machine, const Task& task)
{
    if (task.kind == "batch") {
        auto run = runBatchFile(machine, task.program, task.commandLine);
        machine.record("tasks.log", "batch " + text::toUtf8(task.program, machine.codePage()) + (run.ok ? " ran" : " ran with errors"));
        for (const auto& line : run.output)
            machine.record("tasks.log", "  " + text::toUtf8(line, machine.codePage()));
        return true;
    }
    if (task.kind != "sfx")
        return false;
    // A self-extracting archive unpacks into its own folder and ends.
    MachineVolume volume(machine);
    const std::string name = text::toUtf8(task.program, machine.codePage());
    try {
        auto report = lha::extractSelf(volume, task.program);
        machine.record("tasks.log", "sfx " + name + (report.ok() ? " extracted" : " extracted with problems"));
        for (const auto& problem : report.problems)
            machine.record("tasks.log", "  " + text::toUtf8(problem, machine.codePage()));
    } catch (const lha::IoError& e) {
        machine.record("tasks.log", "sfx " + name + " failed: " + e.what());
    }
    return true;
}

} // namespace winsim
