/*
 * Reads and writes registry values as a raw type and byte string through the winapi calls
 * directly, so tests can plant values of any type and length and compare exactly what a write
 * stored. Each helper opens or creates its own key handle and closes it before returning, so no
 * handle outlives a call. The two setters ignore failures, and the readers report them as nullopt
 * or false.
 */
#pragma once
// Direct access to the machine's registry for test set-up and checks,
// beside the platform operations under test.
#include "winsim/api/Registry.h"

#include <optional>
#include <string>
#include <vector>

namespace kivora::testing {

using Bytes = std::vector<unsigned char>;

// The defaulted comparison holds only when the type and every byte match, so a whole stored value
// is checked in one expectation.
struct RawValue {
    winapi::DWORD type = 0;
    Bytes data;
    bool operator==(const RawValue&) const = default;
};

inline void createKey(winapi::HKEY root, const std::string& subKey)
{
    winapi::HKEY key = 0;
    if (winapi::RegCreateKeyA(root, subKey.c_str(), &key) == winapi::ERROR_SUCCESS)
        winapi::RegCloseKey(key);
}

// Creates the key when needed and stores the value as given.
inline void putRaw(winapi::HKEY root, const std::string& subKey, const std::string& name, winapi::DWORD type,
                   const Bytes& data)
{
    winapi::HKEY key = 0;
    if (winapi::RegCreateKeyA(root, subKey.c_str(), &key) != winapi::ERROR_SUCCESS)
        return;
    winapi::RegSetValueExA(key, name.c_str(), 0, type, data.data(), static_cast<winapi::DWORD>(data.size()));
    winapi::RegCloseKey(key);
}

inline std::optional<RawValue> getRaw(winapi::HKEY root, const std::string& subKey, const std::string& name)
{
    winapi::HKEY key = 0;
    if (winapi::RegOpenKeyA(root, subKey.c_str(), &key) != winapi::ERROR_SUCCESS)
        return std::nullopt;
    RawValue value;
    // The 65536-byte buffer bounds the values this can read. On success the query puts the stored
    // length into size, and the resize trims the buffer to exactly those bytes.
    value.data.resize(65536);
    winapi::DWORD size = static_cast<winapi::DWORD>(value.data.size());
    const auto status = winapi::RegQueryValueExA(key, name.c_str(), nullptr, &value.type, value.data.data(), &size);
    winapi::RegCloseKey(key);
    if (status != winapi::ERROR_SUCCESS)
        return std::nullopt;
    value.data.resize(size);
    return value;
}

inline bool keyExists(winapi::HKEY root, const std::string& subKey)
{
    winapi::HKEY key = 0;
    if (winapi::RegOpenKeyA(root, subKey.c_str(), &key) != winapi::ERROR_SUCCESS)
        return false;
    winapi::RegCloseKey(key);
    return true;
}

inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

} // namespace kivora::testing
