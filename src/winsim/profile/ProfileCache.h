#pragma once
// Parsed profile files kept between calls, so that a program reading many
// keys of one file does not read and parse it again for each of them.
//
// An entry is keyed by the host file's identity and times (device, inode,
// size, modification and change time). The change time is the one part no
// program can set: every write, rename or touch sets it to the host's clock.
// But that clock is coarse (it ticks every few milliseconds), and inode
// numbers are handed out again as soon as a file is replaced, so a file
// replaced twice within one tick can come back with the stamp it had before
// and other bytes. A stamp therefore only vouches for bytes that were read
// when the file's change time lay well in the past: any later change carries
// a later change time and so a different stamp. Bytes read earlier than that,
// and bytes this process wrote itself, are compared with the file again on
// each load until such a read has been made. Correct first, then cheap.
//
// Shared by every machine of the process (keyed by host path) and safe to use
// from several threads.
#include "winsim/profile/ProfileDocument.h"

#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

namespace winsim::profile {

class ProfileCache {
public:
    struct Stamp {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modifiedNs = 0, changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    // The stamp of a regular host file, nullopt when there is none.
    using StampReader = std::function<std::optional<Stamp>(const std::filesystem::path&)>;
    // The host's wall clock, in nanoseconds since 1970 (the scale of change times).
    using WallClock = std::function<long long()>;

    // How long after its last change a file's stamp is taken to tell the
    // next change. Far above the host's timestamp granularity.
    static constexpr long long kSettleNs = 2'000'000'000LL;

    static ProfileCache& instance();

    ProfileCache(); // the host's stat and clock
    ProfileCache(StampReader stampOf, WallClock now);

    // The parsed file at `hostPath`, or nullptr when there is no such file.
    std::shared_ptr<const ProfileDocument> load(const std::filesystem::path& hostPath, int codePage);

    // Records bytes just written to `hostPath`, so that the next load need
    // not parse them again.
    void store(const std::filesystem::path& hostPath, std::shared_ptr<const ProfileDocument> document);

    void clear();

private:
    struct Entry {
        std::filesystem::path hostPath;
        Stamp stamp;
        std::shared_ptr<const ProfileDocument> document;
        // True when the bytes were read from the file, with the stamp the
        // same before and after, at least kSettleNs after the stamp's change
        // time: then no other bytes can ever show this stamp.
        bool settled = false;
    };

    void remember(Entry entry);

    StampReader stampOf_;
    WallClock now_;
    static constexpr std::size_t kCapacity = 16;
    std::mutex mutex_;
    std::list<Entry> entries_; // most recently used first
};

} // namespace winsim::profile
