#pragma once
// A simulated Windows machine kept in a folder:
//   machine.txt      the facts (which Windows, code page, user, screen ...)
//   drives/C/ ...    one host folder per drive letter
//   state/           what the machine records: started tasks, documents
//                    opened without a desktop, restart requests, locks
#include "winsim/fs/FileSystem.h"
#include "winsim/machine/Clock.h"
#include "winsim/machine/Facts.h"

#include <filesystem>
#include <memory>
#include <string>

namespace winsim {

class Registry;

class Machine {
public:
    static std::unique_ptr<Machine> open(const std::filesystem::path& folder, std::string* error);
    ~Machine();

    const std::filesystem::path& folder() const { return folder_; }
    const Facts& facts() const { return facts_; }
    int codePage() const { return facts_.codePage; }
    bool isWindowsNT() const { return facts_.platformId == 2; }
    std::filesystem::path stateFolder() const { return folder_ / "state"; }
    std::filesystem::path driveFolder(char letter) const;

    FileSystem& files() { return *files_; }
    const FileSystem& files() const { return *files_; }
    Registry& registry();
    const Clock& clock() const { return clock_; }

    // Appends one line (UTF-8) to a record file in the state folder, such as
    // "opened.log"; the records are what tests and `winsim status` read.
    void record(const std::string& file, const std::string& line) const;

private:
    Machine() = default;
    std::filesystem::path folder_;
    Facts facts_;
    Clock clock_;
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<Registry> registry_;
};

// The machine the Windows surface (winsim/api) works on in this process.
Machine* currentMachine();
void setCurrentMachine(Machine* machine);

} // namespace winsim
