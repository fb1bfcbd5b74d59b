#pragma once
// One copy of the program per machine, as a Windows program keeps to one:
// a copy opens the named mutex of the program and holds it for as long as it
// runs. A second copy finds the name taken and ends before it shows or
// writes anything.
#include <memory>

namespace kivora {

class InstanceLock {
public:
    // The lock of the current machine; nullptr only when another copy holds
    // it (a machine that cannot hold the mutex does not stop the program).
    static std::unique_ptr<InstanceLock> acquire();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(void* mutex) : mutex_(mutex) {}
    void* mutex_;
};

} // namespace kivora
