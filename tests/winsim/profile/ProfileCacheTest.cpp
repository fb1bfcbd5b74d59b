// The cache against a host whose stamps repeat: an inode number handed out
// again within one tick of the change-time clock gives a replaced file the
// stamp of the file before it. Host stamps and the clock are stand-ins here,
// so that the repeat happens every time; the bytes are real files.
#include "ProfileFixture.h"

#include "winsim/profile/ProfileCache.h"

namespace winsim::testing {
namespace {

using profile::ProfileCache;
using profile::ProfileDocument;

constexpr long long kChanged = 1'000'000'000'000'000'000LL; // the file's change time, ns
constexpr long long kSoonAfter = kChanged + 1'000'000;      // 1 ms later: within one settle window
constexpr long long kLongAfter = kChanged + 3 * ProfileCache::kSettleNs;

class ProfileCacheRepeatedStamp : public ProfileFixture {
protected:
    ProfileCacheRepeatedStamp()
        : cache_([](const std::filesystem::path&) { return std::optional(stamp()); }, [this] { return now_; })
    {
    }

    // Same inode, size and times whatever the bytes: the worst a host can do.
    static ProfileCache::Stamp stamp()
    {
        ProfileCache::Stamp s;
        s.inode = 12;
        s.size = std::string_view(kOld).size();
        s.modifiedNs = kChanged / 1'000'000'000 * 1'000'000'000;
        s.changedNs = kChanged;
        return s;
    }

    std::string valueNow()
    {
        auto document = cache_.load(hostFile(), 1252);
        auto value = document ? document->value("s", "k") : std::nullopt;
        return value ? std::string(*value) : "no ent";
    }

    static constexpr const char* kOld = "[s]\r\nk=1\r\n";
    static constexpr const char* kNew = "[s]\r\nk=2\r\n"; // same size
    long long now_ = kSoonAfter;
    ProfileCache cache_;
};

// The old bytes get into the cache by a read or by this process's own write
// at `firstAt`; the file is then replaced and read at `readAt`.
TEST_F(ProfileCacheRepeatedStamp, ReplacedFileIsNeverTakenForTheOldOne)
{
    struct Case {
        const char* how;
        bool written; // stored after a write rather than read
        long long firstAt, readAt;
    };
    const Case cases[] = {
        {"read just after a change, replaced, read much later", false, kSoonAfter, kLongAfter},
        {"read just after a change, replaced, read at once", false, kSoonAfter, kSoonAfter},
        {"written, replaced, read much later", true, kSoonAfter, kLongAfter},
        {"written, replaced, read at once", true, kSoonAfter, kSoonAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        cache_.clear();
        put(kOld);
        now_ = c.firstAt;
        if (c.written)
            cache_.store(hostFile(), std::make_shared<const ProfileDocument>(kOld, 1252));
        else
            ASSERT_EQ(valueNow(), "1");
        put(kNew);
        now_ = c.readAt;
        EXPECT_EQ(valueNow(), "2");
        EXPECT_EQ(valueNow(), "2"); // and again, from whatever the first read kept
    }
}

} // namespace
} // namespace winsim::testing
