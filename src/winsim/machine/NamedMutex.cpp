#include "winsim/machine/NamedMutex.h"

#include "winsim/io/HostCalls.h"
#include "winsim/machine/Machine.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>

namespace winsim {
namespace {

// Mutex names are bytes and case-sensitive; the file name keeps letters,
// digits and "._-" and writes every other byte as %XX.
std::string fileNameOf(std::string_view name)
{
    std::string out;
    for (unsigned char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
            c == '-') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

std::unique_ptr<NamedMutex> NamedMutex::open(const Machine& machine, std::string_view name, bool* existed,
                                             WinError* error)
{
    auto& host = io::hostCalls();
    const auto folder = machine.stateFolder() / "mutexes";
    if (host.mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        *error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    const auto file = folder / (fileNameOf(name) + ".lock");
    const int fd = host.open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    std::unique_ptr<NamedMutex> mutex(new NamedMutex(fd));
    // An exclusive lock is to be had only when no handle is open anywhere.
    // flock belongs to the open file, so a second handle in this very
    // process counts as well. The lock then becomes shared like every other.
    if (host.flock(fd, LOCK_EX | LOCK_NB) == 0) {
        *existed = false;
    } else if (errno == EWOULDBLOCK) {
        *existed = true;
    } else {
        *error = ERROR_ACCESS_DENIED; // a file system without locks cannot hold the mutex
        return nullptr;
    }
    while (host.flock(fd, LOCK_SH) != 0) {
        if (errno != EINTR) {
            *error = ERROR_ACCESS_DENIED;
            return nullptr;
        }
    }
    *error = ERROR_SUCCESS;
    return mutex;
}

NamedMutex::~NamedMutex() { io::hostCalls().close(fd_); }

} // namespace winsim
