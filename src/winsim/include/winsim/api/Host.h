#pragma once
// The process and the machine it runs on, seen from the host: which machine
// a program started on Linux runs on, and where a Windows path of that
// machine lives among the host's files. These belong to winsim alone (a
// program on real Windows has neither question); only the program's start
// (app/) asks them.
#include "winsim/api/Win32Types.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace winapi {

// Makes this process run on a machine: `folder`, else $WINSIM_MACHINE, else
// the default machine (created on first use). It stays the process's machine
// until the process ends. False, with the reason in *error, when the machine
// cannot be opened.
bool AttachMachine(const std::optional<std::filesystem::path>& folder, std::string* error);

// The host file of a Windows path (bytes in the code page), existing or
// not; nullopt when the path has no place on the machine's drives.
std::optional<std::filesystem::path> HostPathOf(LPCSTR winPath);

// Makes starting `winPath` on the machine run `hostProgram` (with
// "--machine DIR" and the rest of the Windows command line), as
// `winsim link` does: this is how the machine's restart can start a program
// that lives on the host. False when the path has no place on the machine.
bool LinkHostProgram(LPCSTR winPath, const std::filesystem::path& hostProgram);

// What a long run does, told to whoever watches the process from the host
// (the program's start shows it on a terminal). Windows has no such call:
// programs on the machine never see it.
struct HostProgress {
    enum class Kind { FileCopied, FilePacked };
    Kind kind;
    std::string path;    // the Windows path copied or packed (code-page bytes)
    std::uint64_t bytes; // its size
    // How much of it is done: a copy is told once, whole; a file being packed
    // is told when the archiver opens it (0) and again as it reads it (every
    // few megabytes, and at its end), so a long packing is seen to move.
    std::uint64_t done = bytes;
};

// Every file that CopyFileA copies, and every file that the archiver reads
// while it packs, is told to `observer` (none: nothing is told).
void SetHostProgressObserver(std::function<void(const HostProgress&)> observer);
// Tells the observer, if there is one.
void ReportHostProgress(const HostProgress& progress);

} // namespace winapi
