#include "platform/LhaArchiver.h"

#include "winsim/machine/Machine.h"
#include "winsim/programs/MachineVolume.h"

#include <lha/unlha.h>

namespace kivora {

int RunUnlha(const std::string& command)
{
    auto* machine = winsim::currentMachine();
    if (!machine)
        return -1;
    winsim::MachineVolume volume(*machine);
    std::string output; // the library's messages; the program never reads them
    int answer = lha::Unlha(volume, command, output);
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
