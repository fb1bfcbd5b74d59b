// The current INI file and the reads and writes of its entries.
#include "platform/Module_ini.h"

#include "winsim/api/Profile.h"

#include <array>
#include <cstring>

namespace kivora {

namespace {

std::string& currentIniFile()
{
    static std::string file;
    return file;
}

// The read buffer holds 256 bytes with the terminating NUL.
constexpr winapi::DWORD kReadBufferSize = 256;

} // namespace

std::string CurrentIniFile() { return currentIniFile(); }

void SetCurrentIniFile(const std::string& file) { currentIniFile() = file; }

std::string ReadIni(const std::string& section, const std::string& key)
{
    std::array<char, kReadBufferSize> buffer{};
    winapi::GetPrivateProfileStringA(section.c_str(), key.c_str(), kNoEntry, buffer.data(), kReadBufferSize,
                                     currentIniFile().c_str());
    return std::string(buffer.data(), ::strnlen(buffer.data(), buffer.size()));
}

void WriteIni(const std::string& section, const std::string& key, const std::string& value)
{
    winapi::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), currentIniFile().c_str());
}

} // namespace kivora
