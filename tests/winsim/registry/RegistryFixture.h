#pragma once
// Helpers for the registry tests: value bytes, and a machine with nothing on
// its drive, for the Windows NT hive layout (whose files it starts without).
#include "winsim/machine/Facts.h"
#include "winsim/registry/KeyNode.h"
#include "winsim/machine/Machine.h"

#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>

namespace winsim {

// How gtest shows a value in a failure: name, type and the bytes in hex.
inline void PrintTo(const RegValue& v, std::ostream* os)
{
    *os << "{\"" << v.name << "\" type " << v.type << ":";
    for (unsigned char c : v.data)
        *os << ' ' << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(c) << std::dec;
    *os << "}";
}

} // namespace winsim

namespace winsim::testing {

// A REG_SZ value's bytes: the text and its terminating NUL.
inline std::string sz(std::string_view text) { return std::string(text) + '\0'; }

// A 32-bit number's bytes, least significant first.
inline std::string le32(std::uint32_t n)
{
    std::string b;
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    return b;
}

// Forgets the stamps of the hive files the machine in `machineFolder` wrote,
// as when another program has written them since: the registry then reads
// and checks each hive file whole before it changes it.
inline void forgetWrittenHives(const std::filesystem::path& machineFolder)
{
    for (const auto& entry : std::filesystem::directory_iterator(machineFolder / "state"))
        if (entry.path().extension() == ".written")
            std::filesystem::remove(entry.path());
}

class BareMachine {
public:
    explicit BareMachine(const std::string& os, const std::string& language = "en")
    {
        std::random_device rd;
        folder_ =
            std::filesystem::temp_directory_path() / ("winsim-bare-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(folder_ / "drives" / "C");
        if (!Facts::forKind(os, language).save(folder_ / "machine.txt"))
            throw std::runtime_error("cannot write machine.txt");
        std::string error;
        machine_ = Machine::open(folder_, &error);
        if (!machine_)
            throw std::runtime_error("cannot open bare machine: " + error);
        setCurrentMachine(machine_.get());
    }
    ~BareMachine()
    {
        setCurrentMachine(nullptr);
        machine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    BareMachine(const BareMachine&) = delete;
    BareMachine& operator=(const BareMachine&) = delete;

    Machine* operator->() { return machine_.get(); }
    Machine& operator*() { return *machine_; }
    std::filesystem::path drive() const { return folder_ / "drives" / "C"; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Machine> machine_;
};

} // namespace winsim::testing
