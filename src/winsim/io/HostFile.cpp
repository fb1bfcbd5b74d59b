#include "winsim/io/HostFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace winsim::io {
namespace {

std::atomic<long long> armedFault{-1};

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::filesystem::path temporaryNameFor(const std::filesystem::path& path)
{
    // Unique per process and call, also between threads of one process.
    static std::atomic<unsigned long> counter{0};
    // A ':' keeps the name out of the machine's listings: no Windows name has one.
    auto name = "." + path.filename().string() + ":tmp" + std::to_string(::getpid()) + "-" +
                std::to_string(counter.fetch_add(1));
    return path.parent_path() / name;
}

std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return data;
}

void armWriteFault(std::size_t bytesBeforeFailure) { armedFault = static_cast<long long>(bytesBeforeFailure); }
void disarmWriteFault() { armedFault = -1; }

std::size_t bytesAllowedBeforeFault(std::size_t size, bool& faulted)
{
    long long armed = armedFault.exchange(-1);
    faulted = armed >= 0;
    if (!faulted)
        return size;
    return std::min<std::size_t>(size, static_cast<std::size_t>(armed));
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view data)
{
    const auto temp = temporaryNameFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool faulted = false;
    std::size_t allowed = bytesAllowedBeforeFault(data.size(), faulted);
    bool ok = writeAll(fd, data.data(), allowed);
    if (faulted) {
        // Simulated crash: the partial temporary file stays, the target is untouched.
        ::close(fd);
        return false;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
    return true;
}

bool syncFile(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

FileLock::FileLock(const std::filesystem::path& lockFile)
{
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0) {
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                break;
            }
        }
    }
}

FileLock::~FileLock()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

} // namespace winsim::io
