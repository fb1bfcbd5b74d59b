#pragma once
// A fresh simulated machine in a temporary folder for one test, removed
// afterwards. Made by the same code as `winsim create`.
#include "winsim/machine/Machine.h"
#include "winsim/machine/MachineBuilder.h"
#include "winsim/programs/TaskControl.h"

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace winsim::testing {

class TestMachine {
public:
    explicit TestMachine(const std::string& os = "win98", const std::string& language = "ja")
    {
        // Programs a test starts are processes of their own; should the test
        // die before it ends them, they end by themselves after a while.
        ::setenv("WINSIM_TASK_LIFETIME", "600", 0);
        std::random_device rd;
        folder_ =
            std::filesystem::temp_directory_path() / ("winsim-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::string error;
        if (!MachineBuilder::create(folder_, os, language, &error))
            throw std::runtime_error("cannot create test machine: " + error);
        machine_ = Machine::open(folder_, &error);
        if (!machine_)
            throw std::runtime_error("cannot open test machine: " + error);
        setCurrentMachine(machine_.get());
    }
    ~TestMachine()
    {
        endAllTasks(*machine_);
        setCurrentMachine(nullptr);
        machine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    Machine& operator*() { return *machine_; }
    Machine* operator->() { return machine_.get(); }
    const Machine& operator*() const { return *machine_; }
    const Machine* operator->() const { return machine_.get(); }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path drive(char letter = 'C') const { return folder_ / "drives" / std::string(1, letter); }

    // Opens the machine again, as another process would see it.
    std::unique_ptr<Machine> reopen() const
    {
        std::string error;
        return Machine::open(folder_, &error);
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Machine> machine_;
};

// The names a directory search found, in its order.
inline std::vector<std::string> foundNames(const std::vector<FindData>& found)
{
    std::vector<std::string> out;
    for (const auto& f : found)
        out.push_back(f.name);
    return out;
}

} // namespace winsim::testing
