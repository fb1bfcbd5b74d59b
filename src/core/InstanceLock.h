#pragma once
// One copy of the program per machine: a copy holds an exclusive lock on a
// file in the machine's state folder for as long as it runs. A second copy
// cannot take it and ends before it shows or writes anything.
#include <filesystem>
#include <memory>

namespace kivora {

class InstanceLock {
public:
    // The lock of the current machine; nullptr only when another copy holds
    // it (a state folder that cannot hold a lock file does not stop the program).
    static std::unique_ptr<InstanceLock> acquire();
    static std::unique_ptr<InstanceLock> acquire(const std::filesystem::path& lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace kivora
