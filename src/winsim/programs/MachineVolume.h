#pragma once
// The machine's drives as the archiver sees them: every read and write of
// the LHA library goes through winsim's file system, so archives hold the
// DOS attributes and Windows names of the machine and never reach outside it.
#include "winsim/machine/Machine.h"

#include <lha/volume.h>

#include <cstdint>
#include <functional>

namespace winsim {

class MachineVolume : public lha::Volume {
public:
    explicit MachineVolume(Machine& machine) : machine_(machine) {}

    std::optional<lha::FileInfo> stat(std::string_view path) override;
    std::vector<lha::FileInfo> list(std::string_view folder) override;
    std::unique_ptr<lha::InputStream> openRead(std::string_view path) override;
    std::unique_ptr<lha::OutputFile> create(std::string_view path) override;
    void makeFolder(std::string_view path) override;
    void setInfo(std::string_view path, std::uint8_t attributes, const lha::LocalTime& modified) override;
    // Names are split where characters of the machine's code page start.
    int codePage() const override { return machine_.codePage(); }

    // Each file opened for reading, with its size, is told to `observer`.
    void observeReads(std::function<void(std::string_view path, std::uint64_t size)> observer)
    {
        readObserver_ = std::move(observer);
    }

private:
    Machine& machine_;
    std::function<void(std::string_view, std::uint64_t)> readObserver_;
};

} // namespace winsim
