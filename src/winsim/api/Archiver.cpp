#include "winsim/api/Archiver.h"

#include "winsim/api/Host.h"
#include "winsim/machine/Machine.h"
#include "winsim/programs/MachineVolume.h"

#include <lha/unlha.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace winapi {

static_assert(UNLHA_OK == lha::exitcode::Ok && UNLHA_SOME_ENTRIES_FAILED == lha::exitcode::SomeEntriesFailed &&
              UNLHA_ARCHIVE_DAMAGED == lha::exitcode::ArchiveDamaged && UNLHA_IO_FAILURE == lha::exitcode::IoFailure &&
              UNLHA_BAD_COMMAND_LINE == lha::exitcode::BadCommandLine);

namespace {

// The commands that write an archive from files (add, update, move, and the
// self-extracting archive made from an archive).
bool packs(LPCSTR commandLine)
{
    if (!commandLine)
        return false;
    std::string_view line(commandLine);
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    const std::string_view command = line.substr(0, line.find(' '));
    return command == "a" || command == "u" || command == "m" || command == "s";
}

} // namespace

int Unlha(HWND, LPCSTR commandLine, LPSTR output, DWORD outputSize)
{
    auto* machine = winsim::currentMachine();
    if (!machine)
        return UNLHA_NO_MACHINE;
    winsim::MachineVolume volume(*machine);
    // A file the archiver reads again (stored when packing did not make it
    // smaller) is told on its first reading only.
    std::set<std::string> told;
    bool telling = false;
    if (packs(commandLine)) {
        volume.observeReads([&told, &telling](std::string_view path, std::uint64_t size, std::uint64_t read) {
            if (read == 0)
                telling = told.insert(std::string(path)).second;
            if (telling)
                ReportHostProgress({HostProgress::Kind::FilePacked, std::string(path), size, read});
        });
    }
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
