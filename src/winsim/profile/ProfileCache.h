#pragma once
// Parsed profile files kept between calls, so that a program reading many
// keys of one file does not read and parse it again for each of them.
//
// An entry is trusted while the host file keeps its identity and times
// (device, inode, size, modification and change time). Times on the host are
// coarse (the change time ticks every few milliseconds, the modification time
// is set to the machine's clock in whole seconds), so a file rewritten in
// place within one tick could look unchanged: for a file changed in the last
// couple of seconds the bytes are read again and compared before the parsed
// form is reused. Correct first, then cheap.
//
// Shared by every machine of the process (keyed by host path) and safe to use
// from several threads.
#include "winsim/profile/ProfileDocument.h"

#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

namespace winsim::profile {

class ProfileCache {
public:
    static ProfileCache& instance();

    // The parsed file at `hostPath`, or nullptr when there is no such file.
    std::shared_ptr<const ProfileDocument> load(const std::filesystem::path& hostPath, int codePage);

    // Records bytes just written to `hostPath`, so that the next load need
    // not read them back.
    void store(const std::filesystem::path& hostPath, std::shared_ptr<const ProfileDocument> document);

    void clear();

private:
    struct Stamp {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modifiedNs = 0, changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        std::filesystem::path hostPath;
        Stamp stamp;
        std::shared_ptr<const ProfileDocument> document;
        // False for bytes this process wrote: the stamp was taken after the
        // write and could belong to another writer's file, so the next load
        // compares the bytes once.
        bool verified = true;
    };

    static std::optional<Stamp> stampOf(const std::filesystem::path& hostPath);
    static bool changedRecently(const Stamp& stamp);
    void remember(Entry entry);

    static constexpr std::size_t kCapacity = 16;
    std::mutex mutex_;
    std::list<Entry> entries_; // most recently used first
};

} // namespace winsim::profile
