#include "winsim/profile/ProfileCache.h"

#include "winsim/io/HostFile.h"

#include <ctime>
#include <sys/stat.h>

namespace winsim::profile {
namespace {

long long nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

std::optional<ProfileCache::Stamp> hostStamp(const std::filesystem::path& hostPath)
{
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    ProfileCache::Stamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.modifiedNs = nanoseconds(st.st_mtim);
    stamp.changedNs = nanoseconds(st.st_ctim);
    return stamp;
}

long long hostNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

} // namespace

ProfileCache& ProfileCache::instance()
{
    static ProfileCache cache;
    return cache;
}

ProfileCache::ProfileCache() : ProfileCache(hostStamp, hostNow) {}

ProfileCache::ProfileCache(StampReader stampOf, WallClock now) : stampOf_(std::move(stampOf)), now_(std::move(now)) {}

std::shared_ptr<const ProfileDocument> ProfileCache::load(const std::filesystem::path& hostPath, int codePage)
{
    // Taken before the file is looked at: whatever replaces the file after
    // this moment gets a change time of about this moment or later.
    const long long readStart = now_();
    auto stamp = stampOf_(hostPath);
    if (!stamp)
        return nullptr;

    std::shared_ptr<const ProfileDocument> cached;
    {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->hostPath != hostPath)
                continue;
            if (it->stamp == *stamp && it->document->codePage() == codePage) {
                entries_.splice(entries_.begin(), entries_, it);
                if (it->settled)
                    return it->document;
                cached = it->document;
            }
            break;
        }
    }

    auto bytes = io::readFile(hostPath);
    if (!bytes)
        return nullptr;
    std::shared_ptr<const ProfileDocument> document;
    if (cached && cached->bytes() == *bytes)
        document = cached;
    else
        document = std::make_shared<const ProfileDocument>(std::move(*bytes), codePage);
    // The file may have changed between the stat and the read; a stamp taken
    // now that differs from the first means the bytes cannot be matched to
    // either, so the entry is not kept.
    auto after = stampOf_(hostPath);
    if (after && *after == *stamp)
        remember({hostPath, *stamp, document, readStart - stamp->changedNs >= kSettleNs});
    return document;
}

void ProfileCache::store(const std::filesystem::path& hostPath, std::shared_ptr<const ProfileDocument> document)
{
    // The stamp is taken after the write and could already be another
    // writer's file: the entry is compared with the file before it is used.
    auto stamp = stampOf_(hostPath);
    if (!stamp || stamp->size != document->bytes().size()) {
        std::lock_guard lock(mutex_);
        entries_.remove_if([&](const Entry& e) { return e.hostPath == hostPath; });
        return;
    }
    remember({hostPath, *stamp, std::move(document), false});
}

void ProfileCache::remember(Entry entry)
{
    std::lock_guard lock(mutex_);
    entries_.remove_if([&](const Entry& e) { return e.hostPath == entry.hostPath; });
    entries_.push_front(std::move(entry));
    if (entries_.size() > kCapacity)
        entries_.pop_back();
}

void ProfileCache::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

} // namespace winsim::profile
