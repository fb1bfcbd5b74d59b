#pragma once
// A machine made once and a fresh copy of it for each round of a test that
// runs the same work many times (a fault loop): copying the folder costs a
// fraction of making a machine.
#include "winsim/TestMachine.h"

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace winsim::testing {

class MachineRounds {
public:
    // `now` pins the clock of every round's machine ("YYYY-MM-DD HH:MM").
    MachineRounds(const std::string& os, const std::string& language, std::optional<std::string> now = std::nullopt)
        : template_(os, language), now_(std::move(now))
    {
        setCurrentMachine(nullptr);
    }
    ~MachineRounds()
    {
        machine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(roundFolder(), ec);
    }

    // The template, to be set up before the first round (make it current
    // with setCurrentMachine while working on it).
    Machine& original() { return *template_; }
    const std::filesystem::path& originalFolder() const { return template_.folder(); }

    // A fresh copy of the template, opened and made the current machine.
    Machine& next()
    {
        machine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(roundFolder(), ec);
        std::filesystem::copy(template_.folder(), roundFolder(), std::filesystem::copy_options::recursive, ec);
        if (ec)
            throw std::runtime_error("cannot copy the machine: " + ec.message());
        if (now_)
            ::setenv("WINSIM_NOW", now_->c_str(), 1); // the clock reads it when the machine opens
        std::string error;
        machine_ = Machine::open(roundFolder(), &error);
        if (now_)
            ::unsetenv("WINSIM_NOW");
        if (!machine_)
            throw std::runtime_error("cannot open the copy: " + error);
        setCurrentMachine(machine_.get());
        return *machine_;
    }
    std::filesystem::path drive(char letter = 'C') const { return roundFolder() / "drives" / std::string(1, letter); }
    // The round's machine opened once more, as another process sees it: what
    // it reads warms none of the round machine's caches.
    std::unique_ptr<Machine> observer() const
    {
        std::string error;
        return Machine::open(roundFolder(), &error);
    }

private:
    // In memory where the host has a memory file system: a round writes and
    // removes many small files, which a journalling disk makes slow.
    std::filesystem::path roundFolder() const
    {
        std::error_code ec;
        const std::filesystem::path memory = "/dev/shm";
        const auto base = std::filesystem::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0
                              ? memory
                              : template_.folder().parent_path();
        return base / (template_.folder().filename().string() + "-round");
    }

    TestMachine template_;
    std::optional<std::string> now_;
    std::unique_ptr<Machine> machine_;
};

} // namespace winsim::testing
