/*
 * Creates a registry key if needed and closes the handle at once, ignoring a failure without any
 * report.
 */
#include "tuning/RegistryKeys.h"

#include "winsim/api/Registry.h"

namespace kivora::tuning {

void CreateRegistryKey(winapi::HKEY root, const std::string& subKey)
{
    winapi::HKEY key = 0;
    if (winapi::RegCreateKeyA(root, subKey.c_str(), &key) == winapi::ERROR_SUCCESS)
        winapi::RegCloseKey(key);
}

} // namespace kivora::tuning
