// Registry reads and writes by root, sub-key and value name: each opens the
// existing key, makes one request and closes the key again.
#include "platform/Module_ini.h"

#include "winsim/api/Registry.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

namespace kivora {

namespace {

constexpr winapi::DWORD kDataBufferSize = 1024;

// An opened sub-key, closed when it goes out of scope. Never creates a key.
class OpenedKey {
public:
    OpenedKey(HKEY root, const std::string& subKey) : status_(winapi::RegOpenKeyA(root, subKey.c_str(), &key_)) {}
    ~OpenedKey()
    {
        if (status_ == winapi::ERROR_SUCCESS)
            winapi::RegCloseKey(key_);
    }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

    bool isOpen() const { return status_ == winapi::ERROR_SUCCESS; }
    long status() const { return status_; }
    HKEY handle() const { return key_; }

private:
    HKEY key_ = 0;
    long status_;
};

// Reads a value's data into a zeroed buffer of the given size; the number of
// bytes read, or nullopt when the value is missing or does not fit.
template <std::size_t Size>
std::optional<winapi::DWORD> queryData(const OpenedKey& key, const std::string& valueName,
                                       std::array<winapi::BYTE, Size>& data)
{
    winapi::DWORD type = 0;
    winapi::DWORD size = Size;
    if (winapi::RegQueryValueExA(key.handle(), valueName.c_str(), nullptr, &type, data.data(), &size) !=
        winapi::ERROR_SUCCESS)
        return std::nullopt;
    return size;
}

std::string untilNul(const char* text, std::size_t size) { return std::string(text, ::strnlen(text, size)); }

long setValue(HKEY root, const std::string& subKey, const std::string& valueName, winapi::DWORD type,
              const winapi::BYTE* data, winapi::DWORD size)
{
    OpenedKey key(root, subKey);
    if (!key.isOpen())
        return key.status();
    return winapi::RegSetValueExA(key.handle(), valueName.c_str(), 0, type, data, size);
}

std::array<winapi::BYTE, 4> littleEndian(std::int32_t number)
{
    const auto bits = static_cast<std::uint32_t>(number);
    return {static_cast<winapi::BYTE>(bits), static_cast<winapi::BYTE>(bits >> 8),
            static_cast<winapi::BYTE>(bits >> 16), static_cast<winapi::BYTE>(bits >> 24)};
}

} // namespace

std::string RegGetType(HKEY root, const std::string& subKey, const std::string& valueName)
{
    OpenedKey key(root, subKey);
    if (!key.isOpen())
        return kRegError;
    // A 4-byte buffer: the type is reported even when the data is longer,
    // and stays 0 for a value that does not exist.
    winapi::DWORD type = 0;
    std::array<winapi::BYTE, 4> data{};
    winapi::DWORD size = data.size();
    winapi::RegQueryValueExA(key.handle(), valueName.c_str(), nullptr, &type, data.data(), &size);
    return std::to_string(type);
}

std::string RegGetDword(HKEY root, const std::string& subKey, const std::string& valueName)
{
    OpenedKey key(root, subKey);
    if (!key.isOpen())
        return kRegError;
    std::array<winapi::BYTE, 4> data{};
    if (!queryData(key, valueName, data))
        return kRegError;
    // Shorter data fills the low bytes; the rest stays zero.
    const std::uint32_t bits = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
    return std::to_string(static_cast<std::int32_t>(bits));
}

std::string RegGetString(HKEY root, const std::string& subKey, const std::string& valueName)
{
    OpenedKey key(root, subKey);
    if (!key.isOpen())
        return kRegError;
    std::array<winapi::BYTE, kDataBufferSize> data{};
    if (!queryData(key, valueName, data))
        return kRegError;
    // Data without a NUL in all 1024 bytes comes back whole.
    return untilNul(reinterpret_cast<const char*>(data.data()), data.size());
}

std::string RegGetBinary(HKEY root, const std::string& subKey, const std::string& valueName)
{
    OpenedKey key(root, subKey);
    if (!key.isOpen())
        return kRegError;
    std::array<winapi::BYTE, kDataBufferSize> data{};
    const auto size = queryData(key, valueName, data);
    if (!size)
        return kRegError;
    std::string text = "hex:";
    for (winapi::DWORD i = 0; i < *size; ++i) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X,", data[i]);
        text += digits;
    }
    if (text.back() == ',')
        text.pop_back();
    return text;
}

long RegSetString(HKEY root, const std::string& subKey, const std::string& valueName, const std::string& text)
{
    // The stored length counts the one terminating NUL.
    return setValue(root, subKey, valueName, winapi::REG_SZ, reinterpret_cast<const winapi::BYTE*>(text.c_str()),
                    static_cast<winapi::DWORD>(text.size() + 1));
}

long RegSetDword(HKEY root, const std::string& subKey, const std::string& valueName, std::int32_t number)
{
    const auto bytes = littleEndian(number);
    return setValue(root, subKey, valueName, winapi::REG_DWORD, bytes.data(), bytes.size());
}

long RegSetDword5(HKEY root, const std::string& subKey, const std::string& valueName, std::int32_t number)
{
    // Least significant byte first, under the big-endian type code: the file
    // system's template values are kept this way.
    const auto bytes = littleEndian(number);
    return setValue(root, subKey, valueName, winapi::REG_DWORD_BIG_ENDIAN, bytes.data(), bytes.size());
}

long RegDeleteValue(HKEY root, const std::string& subKey, const std::string& valueName)
{
    OpenedKey key(root, subKey);
    if (!key.isOpen())
        return key.status();
    return winapi::RegDeleteValueA(key.handle(), valueName.c_str());
}

std::string RegEnumSubKeys(HKEY root, const std::string& subKey, int index)
{
    OpenedKey key(root, subKey);
    if (!key.isOpen() || index < 0)
        return kRegError;
    std::array<char, kDataBufferSize> name{};
    if (winapi::RegEnumKeyA(key.handle(), static_cast<winapi::DWORD>(index), name.data(), name.size()) !=
        winapi::ERROR_SUCCESS)
        return kRegError;
    return untilNul(name.data(), name.size());
}

} // namespace kivora
