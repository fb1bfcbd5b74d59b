#include "platform/AppInfo.h"

#include "winsim/api/System.h"
#include "winsim/machine/Machine.h"

namespace kivora {

namespace {

// The program file's Windows path, e.g. "C:\KIVORA\Kivora.exe".
std::string programFile()
{
    const winsim::Machine* machine = winsim::currentMachine();
    return machine ? machine->facts().programPath : std::string("C:\\KIVORA\\Kivora.exe");
}

} // namespace

std::string AppPath()
{
    const std::string file = programFile();
    const auto slash = file.find_last_of('\\');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string AppExeName()
{
    const std::string file = programFile();
    const auto slash = file.find_last_of('\\');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

int AppCodePage()
{
    const winsim::Machine* machine = winsim::currentMachine();
    return machine ? machine->codePage() : 1252;
}

int TwipsPerPixelX()
{
    return winapi::TwipsPerPixel();
}

int TwipsPerPixelY()
{
    return winapi::TwipsPerPixel();
}

} // namespace kivora
