#include "core/InstanceLock.h"

#include "winsim/machine/Machine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kivora {

std::unique_ptr<InstanceLock> InstanceLock::acquire()
{
    winsim::Machine* machine = winsim::currentMachine();
    if (!machine)
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    return acquire(machine->stateFolder() / "kivora.lock");
}

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::filesystem::path& lockFile)
{
    // The lock file is the one thing a second copy may touch: opening it
    // (creating it when the state folder has none) changes nothing the user sees.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1)); // no lock to be had: nothing to say another copy runs
    // flock belongs to the open file, so even a second window in the same
    // process is refused, and the lock goes when the holder ends or crashes.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace kivora
