#include "platform/AppInfo.h"

#include "platform/CodePageText.h"
#include "winsim/api/System.h"

#include <array>

namespace kivora {

namespace {

// The program file's Windows path, e.g. "C:\KIVORA\Kivora.exe", as the
// system names the running program; the default place when it names none.
std::string programFile()
{
    std::array<char, 260> buffer{}; // MAX_PATH
    const winapi::DWORD length = winapi::GetModuleFileNameA(nullptr, buffer.data(), buffer.size());
    if (length == 0 || length >= buffer.size())
        return "C:\\KIVORA\\Kivora.exe";
    return std::string(buffer.data(), length);
}

} // namespace

std::string AppPath()
{
    const std::string file = programFile();
    const auto slash = FindLastSeparator(file, '\\');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string AppExeName()
{
    const std::string file = programFile();
    const auto slash = FindLastSeparator(file, '\\');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const auto dot = FindLastSeparator(name, '.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

int AppCodePage() { return static_cast<int>(winapi::GetACP()); }

int TwipsPerPixelX() { return winapi::TwipsPerPixel(); }

int TwipsPerPixelY() { return winapi::TwipsPerPixel(); }

} // namespace kivora
