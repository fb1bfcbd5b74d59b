#include "core/InstanceLock.h"

#include "winsim/api/Files.h"
#include "winsim/api/System.h"

namespace kivora {
namespace {

constexpr const char* kMutexName = "Kivora.OneCopy";

} // namespace

std::unique_ptr<InstanceLock> InstanceLock::acquire()
{
    winapi::HANDLE mutex = winapi::CreateMutexA(nullptr, 1, kMutexName);
    if (mutex && winapi::GetLastError() == static_cast<winapi::DWORD>(winapi::ERROR_ALREADY_EXISTS)) {
        winapi::CloseHandle(mutex);
        return nullptr;
    }
    // No mutex to be had (nullptr): nothing to say another copy runs.
    return std::unique_ptr<InstanceLock>(new InstanceLock(mutex));
}

InstanceLock::~InstanceLock()
{
    if (mutex_)
        winapi::CloseHandle(mutex_);
}

} // namespace kivora
