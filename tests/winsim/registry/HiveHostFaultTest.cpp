// A hive is read and written a piece at a time through the host calls; when
// one of them fails, the change is refused, the hive file stays as it was,
// nothing is left beside it, and a hive that cannot be read is reported as
// unreadable, not as damaged.
#include "winsim/TestMachine.h"
#include "winsim/api/Win32Types.h"
#include "winsim/io/HostCalls.h"
#include "winsim/io/HostFile.h"
#include "winsim/registry/Registry.h"
#include "winsim/registry/RegistryFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace winsim {
namespace {

using namespace winapi;
using testing::sz;
using testing::TestMachine;

// The system's calls, except that the one named fails with EIO; a read
// fails only after some bytes of the file came through.
class FailingCalls : public io::HostCalls {
public:
    explicit FailingCalls(std::string failing) : failing_(std::move(failing)) {}
    ssize_t read(int fd, void* buffer, std::size_t size) override
    {
        if (failing_ == "read" && readSoFar_ > 0)
            return fail();
        const ssize_t n = io::HostCalls::read(fd, buffer, std::min<std::size_t>(size, 4096));
        readSoFar_ += n > 0 ? static_cast<std::size_t>(n) : 0;
        return n;
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        return failing_ == "write" ? fail() : io::HostCalls::write(fd, data, size);
    }
    int fsync(int fd) override { return failing_ == "fsync" ? fail() : io::HostCalls::fsync(fd); }
    int rename(const char* from, const char* to) override
    {
        return failing_ == "rename" ? fail() : io::HostCalls::rename(from, to);
    }

private:
    static int fail()
    {
        errno = EIO;
        return -1;
    }
    std::string failing_;
    std::size_t readSoFar_ = 0;
};

// Puts calls in place for one scope.
class CallsInPlace {
public:
    explicit CallsInPlace(io::HostCalls& calls) : before_(io::setHostCalls(&calls)) {}
    ~CallsInPlace() { io::setHostCalls(before_); }

private:
    io::HostCalls* before_;
};

std::size_t filesIn(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(HiveHostFaultTest, AFailedWriteLeavesTheHiveAndNoTemporaryFile)
{
    const std::string key = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    for (const char* failing : {"write", "fsync", "rename"}) {
        SCOPED_TRACE(failing);
        TestMachine machine("win98", "en");
        const auto windows = machine.drive() / "WINDOWS";
        const std::string before = io::readFile(windows / "SYSTEM.DAT").value();
        const std::size_t files = filesIn(windows);
        {
            FailingCalls calls(failing);
            CallsInPlace inPlace(calls);
            EXPECT_EQ(machine->registry().setValue(key, "Version", REG_SZ, sz("Changed")), ERROR_REGISTRY_IO_FAILED);
        }
        EXPECT_EQ(io::readFile(windows / "SYSTEM.DAT").value(), before);
        EXPECT_EQ(filesIn(windows), files) << "the temporary file is gone";
        RegValue value;
        ASSERT_EQ(machine->registry().queryValue(key, "Version", &value), ERROR_SUCCESS);
        EXPECT_EQ(value.data, sz("Windows 98")) << "the tree was dropped and read again from the file";
    }
}

TEST(HiveHostFaultTest, AHiveThatCannotBeReadIsNotCalledDamaged)
{
    TestMachine machine("win98", "en");
    auto again = machine.reopen(); // its facts read before the calls fail
    FailingCalls calls("read");
    CallsInPlace inPlace(calls);
    EXPECT_EQ(again->registry().openKey("HKLM\\SOFTWARE"), ERROR_REGISTRY_IO_FAILED);
    EXPECT_NE(again->registry().problem().find("cannot read"), std::string::npos) << again->registry().problem();
}

} // namespace
} // namespace winsim
