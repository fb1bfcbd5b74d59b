#include "platform/LhaArchiver.h"

#include "winsim/api/Archiver.h"

#include <cstdint>

namespace kivora {

int RunUnlha(const std::string& command)
{
    // The archiver's messages are not read: what it made is what counts.
    const int answer = winapi::Unlha(nullptr, command.c_str(), nullptr, 0);
    return static_cast<std::int16_t>(answer & 0xFFFF);
}

void LhaArchive(const std::string& folder, const std::string& archive)
{
    const char q = '"';
    RunUnlha(std::string("a -r2 -x1 -a2 -jss ") + q + archive + q + " " + q + folder + "\\" + q);
}

void LhaExtract(const std::string& archive, const std::string& folder)
{
    const char q = '"';
    RunUnlha(std::string("e -x1m1 ") + q + archive + q + " " + q + folder + q + "\\ *");
}

} // namespace kivora
