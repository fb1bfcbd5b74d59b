/*
 * Opens a machine folder into a Machine: it reads machine.txt, requires a host folder for each
 * listed drive letter, then builds the file system and the registry that work on that machine. A
 * process-wide pointer names the machine that the Windows surface uses, and the destructor clears
 * it only if it still points at the machine being destroyed.
 */
#include "winsim/machine/Machine.h"

#include "winsim/io/HostFile.h"
#include "winsim/registry/Registry.h"

namespace fs = std::filesystem;

namespace winsim {
namespace {
Machine* current = nullptr;
}

Machine* currentMachine() { return current; }
void setCurrentMachine(Machine* machine) { current = machine; }

std::unique_ptr<Machine> Machine::open(const fs::path& folder, std::string* error)
{
    auto facts = Facts::load(folder / "machine.txt", error);
    if (!facts)
        return nullptr;
    std::unique_ptr<Machine> machine(new Machine());
    machine->folder_ = fs::absolute(folder);
    machine->facts_ = *facts;
    io::makeFolders(machine->stateFolder());
    std::map<char, fs::path> drives;
    for (char letter : facts->drives) {
        auto host = machine->driveFolder(letter);
        if (!fs::is_directory(host)) {
            if (error)
                *error = "drive " + std::string(1, letter) + ": missing folder " + host.string();
            return nullptr;
        }
        // Each drive is mapped to its resolved host folder, and a single missing folder fails the
        // whole open.
        drives[letter] = fs::canonical(host);
    }
    // The lambda captures a pointer to this machine's own clock, so file times follow that clock
    // for as long as the machine lives.
    const Clock* clock = &machine->clock_;
    machine->files_ = std::make_unique<FileSystem>(drives, facts->codePage, machine->stateFolder() / "files.lock",
                                                   [clock] { return clock->now(); });
    // The registry is built after files_ because it is handed the whole machine.
    machine->registry_ = std::make_unique<Registry>(*machine);
    return machine;
}

Machine::~Machine()
{
    if (current == this)
        current = nullptr;
}

fs::path Machine::driveFolder(char letter) const { return folder_ / "drives" / std::string(1, letter); }

Registry& Machine::registry() { return *registry_; }

void Machine::record(const std::string& file, const std::string& line) const
{
    // The lock is held for the whole append, so writers that share the same record file do not
    // interleave their lines.
    io::FileLock lock(stateFolder() / (file + ".lock"));
    io::appendLine(stateFolder() / file, line);
}

} // namespace winsim
