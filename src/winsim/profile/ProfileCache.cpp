#include "winsim/profile/ProfileCache.h"

#include "winsim/io/HostFile.h"

#include <ctime>
#include <sys/stat.h>

namespace winsim::profile {
namespace {

// How long after a change a file's times cannot be relied on to show the
// next change. Far above the host's timestamp granularity.
constexpr long long kSettleNs = 2'000'000'000LL;

long long nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

} // namespace

ProfileCache& ProfileCache::instance()
{
    static ProfileCache cache;
    return cache;
}

std::optional<ProfileCache::Stamp> ProfileCache::stampOf(const std::filesystem::path& hostPath)
{
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    Stamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.modifiedNs = nanoseconds(st.st_mtim);
    stamp.changedNs = nanoseconds(st.st_ctim);
    return stamp;
}

bool ProfileCache::changedRecently(const Stamp& stamp)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now) - stamp.changedNs < kSettleNs;
}

std::shared_ptr<const ProfileDocument> ProfileCache::load(const std::filesystem::path& hostPath, int codePage)
{
    auto stamp = stampOf(hostPath);
    if (!stamp)
        return nullptr;

    std::shared_ptr<const ProfileDocument> cached;
    bool verified = false;
    {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->hostPath != hostPath)
                continue;
            if (it->stamp == *stamp && it->document->codePage() == codePage) {
                entries_.splice(entries_.begin(), entries_, it);
                cached = it->document;
                verified = it->verified;
            }
            break;
        }
    }
    if (cached && verified && !changedRecently(*stamp))
        return cached;

    auto bytes = io::readFile(hostPath);
    if (!bytes)
        return nullptr;
    // The file may have changed between the stat and the read; a stamp taken
    // now that differs from the first means the bytes cannot be matched to
    // either, so the entry is not kept.
    auto after = stampOf(hostPath);
    std::shared_ptr<const ProfileDocument> document;
    if (cached && cached->bytes() == *bytes)
        document = cached;
    else
        document = std::make_shared<const ProfileDocument>(std::move(*bytes), codePage);
    if (after && *after == *stamp)
        remember({hostPath, *stamp, document, true});
    return document;
}

void ProfileCache::store(const std::filesystem::path& hostPath, std::shared_ptr<const ProfileDocument> document)
{
    auto stamp = stampOf(hostPath);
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
