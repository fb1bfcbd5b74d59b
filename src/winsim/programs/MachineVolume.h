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

    // Each file opened for reading is told to `observer` with its size and
    // how much of it has been read: 0 when it opens, then again after every
    // kReadStep bytes and when all of it has been read, so that a watcher
    // sees a long packing move.
    using ReadObserver = std::function<void(std::string_view path, std::uint64_t size, std::uint64_t read)>;
    static constexpr std::uint64_t kReadStep = 4 << 20;
    void observeReads(ReadObserver observer) { readObserver_ = std::move(observer); }

private:
    Machine& machine_;
    ReadObserver readObserver_;
};

} // namespace winsim
