// What a profile write must never do: leave half a file after a crash, lose
// another writer's key, write a read-only file, drop the file's attributes,
// or let a reader see a stale copy of a file that changed.
#include "ProfileFixture.h"

#include "FaultyHost.h"
#include "winsim/api/Profile.h"
#include "winsim/io/HostFile.h"
#include "winsim/profile/ProfileStore.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <thread>

namespace winsim::testing {
namespace {

class ProfileSafety : public ProfileFixture {
protected:
    std::string read(const char* section, const char* key)
    {
        char buffer[64];
        winapi::GetPrivateProfileStringA(section, key, "no ent", buffer, sizeof buffer, kFile);
        return buffer;
    }
};

// The write dies after `cut` bytes of the new file: the old file must be
// there, whole, and readers must still get the old value.
TEST_F(ProfileSafety, CrashDuringWriteLeavesTheOldFile)
{
    const std::string before = "; settings\r\n[s]\r\nk=old\r\n\r\n[t]\r\nx=1\r\n";
    const std::size_t newSize = before.size() + 2; // "newer" is two bytes longer than "old"
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, newSize / 2, newSize - 1}) {
        SCOPED_TRACE(cut);
        put(before);
        ASSERT_EQ(read("s", "k"), "old"); // now cached
        FaultyHost disk;
        disk.cutWriteAfter(cut);
        {
            HostCallsInPlace inPlace(disk);
            EXPECT_FALSE(winapi::WritePrivateProfileStringA("s", "k", "newer", kFile));
        }
        EXPECT_EQ(visible(contents()), visible(before));
        EXPECT_EQ(read("s", "k"), "old");
    }
    EXPECT_TRUE(winapi::WritePrivateProfileStringA("s", "k", "newer", kFile));
    EXPECT_EQ(read("s", "k"), "newer");
}

TEST_F(ProfileSafety, CrashWhileCreatingLeavesNoFile)
{
    put(std::nullopt);
    FaultyHost disk;
    disk.cutWriteAfter(3);
    {
        HostCallsInPlace inPlace(disk);
        EXPECT_FALSE(winapi::WritePrivateProfileStringA("s", "k", "v", kFile));
    }
    EXPECT_EQ(contents(), std::nullopt);
    EXPECT_EQ(read("s", "k"), "no ent");
}

// Two machines opened on one folder stand for two processes. Each writes
// its own keys into the same file at the same time; none may be lost.
TEST_F(ProfileSafety, TwoWritersKeepEachOthersKeys)
{
    put("[shared]\r\n");
    auto first = machine_.reopen();
    auto second = machine_.reopen();
    ASSERT_TRUE(first && second);
    constexpr int kKeys = 40;
    auto writeKeys = [&](Machine& machine, const std::string& prefix) {
        profile::ProfileStore store(machine);
        for (int i = 0; i < kKeys; ++i)
            store.setValue(kFile, "shared", prefix + std::to_string(i), std::to_string(i));
    };
    std::thread a(writeKeys, std::ref(*first), "a");
    std::thread b(writeKeys, std::ref(*second), "b");
    a.join();
    b.join();
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(read("shared", ("a" + std::to_string(i)).c_str()), std::to_string(i));
        EXPECT_EQ(read("shared", ("b" + std::to_string(i)).c_str()), std::to_string(i));
    }
}

TEST_F(ProfileSafety, ReadOnlyFileIsRefused)
{
    const std::string before = "[s]\r\nk=v\r\n";
    put(before);
    ASSERT_EQ(machine_->files().setAttributes(kFile, kReadOnly), ERROR_SUCCESS);
    EXPECT_FALSE(winapi::WritePrivateProfileStringA("s", "k", "changed", kFile));
    EXPECT_FALSE(winapi::WritePrivateProfileStringA("s", "k", "v", kFile)); // even with nothing to change
    EXPECT_FALSE(winapi::WritePrivateProfileStringA("s", "k", nullptr, kFile));
    EXPECT_FALSE(winapi::WritePrivateProfileStringA("s", nullptr, nullptr, kFile));
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(read("s", "k"), "v");
}

TEST_F(ProfileSafety, WriteKeepsTheFileAttributes)
{
    put("[s]\r\nk=v\r\n");
    const std::uint32_t attributes = kHidden | kSystem | kArchive;
    ASSERT_EQ(machine_->files().setAttributes(kFile, attributes), ERROR_SUCCESS);
    ASSERT_TRUE(winapi::WritePrivateProfileStringA("s", "k", "changed", kFile));
    EXPECT_EQ(machine_->files().attributes(kFile), attributes);
    EXPECT_EQ(machine_.reopen()->files().attributes(kFile), attributes);
}

// The file is rewritten in place behind the reader's back: same inode, same
// size, and its modification time put back. The reader must not be fooled.
TEST_F(ProfileSafety, ReaderSeesAFileChangedInPlace)
{
    put("[s]\r\nk=1\r\n");
    ASSERT_EQ(read("s", "k"), "1");
    struct stat before {};
    ASSERT_EQ(::stat(hostFile().c_str(), &before), 0);
    {
        std::ofstream out(hostFile(), std::ios::binary | std::ios::in);
        out << "[s]\r\nk=2\r\n";
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, hostFile().c_str(), times, 0), 0);
    EXPECT_EQ(read("s", "k"), "2");
}

TEST_F(ProfileSafety, ReaderSeesAnotherMachinesWrite)
{
    put("[s]\r\nk=1\r\n");
    ASSERT_EQ(read("s", "k"), "1");
    auto other = machine_.reopen();
    ASSERT_EQ(profile::ProfileStore(*other).setValue(kFile, "s", "k", "2"), profile::WriteOutcome::written);
    EXPECT_EQ(read("s", "k"), "2");
}

} // namespace
} // namespace winsim::testing
