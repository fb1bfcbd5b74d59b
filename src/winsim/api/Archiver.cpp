#include "winsim/api/Archiver.h"

#include "winsim/machine/Machine.h"
#include "winsim/programs/MachineVolume.h"

#include <lha/unlha.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace winapi {

static_assert(UNLHA_OK == lha::exitcode::Ok && UNLHA_SOME_ENTRIES_FAILED == lha::exitcode::SomeEntriesFailed &&
              UNLHA_ARCHIVE_DAMAGED == lha::exitcode::ArchiveDamaged && UNLHA_IO_FAILURE == lha::exitcode::IoFailure &&
              UNLHA_BAD_COMMAND_LINE == lha::exitcode::BadCommandLine);

int Unlha(HWND, LPCSTR commandLine, LPSTR output, DWORD outputSize)
{
    auto* machine = winsim::currentMachine();
    if (!machine)
        return UNLHA_NO_MACHINE;
    winsim::MachineVolume volume(*machine);
    std::string messages;
    const int answer = lha::Unlha(volume, commandLine ? commandLine : "", messages);
    if (output && outputSize > 0) {
        const std::size_t size = std::min<std::size_t>(messages.size(), outputSize - 1);
        std::memcpy(output, messages.data(), size);
        output[size] = '\0';
    }
    return answer;
}

} // namespace winapi
