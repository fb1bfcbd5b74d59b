#pragma once
// A restart of the machine (`winsim boot`), in the order Windows goes:
//
//  1. every task ends; the restart requests programs made are carried out;
//  2. Windows 95/98 only, the MS-DOS phase: MSDOS.SYS [Options] BootGUI,
//     CONFIG.SYS line by line, AUTOEXEC.BAT in real-mode DOS (8.3 names
//     only); WIN, or BootGUI=1 once the batch has ended, starts Windows;
//     with BootGUI=0 and no WIN the machine stays at the DOS prompt;
//  3. the Windows phase: HKLM RunOnce (each value deleted before its
//     command starts, each waited for), HKLM Run, HKCU Run, HKCU RunOnce.
//     On Windows NT the user's HKCU\Environment is applied first.
//
// Every step is reported as a line (UTF-8) and logged in state/boot.log;
// state/boot.stop says where the machine stopped.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace winsim {

class Machine;

struct BootOptions {
    // How long each HKLM RunOnce command is waited for.
    std::chrono::milliseconds runOnceLimit = std::chrono::seconds(120);
    std::function<void(const std::string&)> report; // each line as it happens
};

enum class BootStop { Windows, DosPrompt };

struct BootResult {
    BootStop stop = BootStop::Windows;
    bool clean = true; // no line failed, no command missing, no wait exceeded
};

BootResult bootMachine(Machine& machine, const BootOptions& options);

// Where the last restart left the machine ("" before the first one).
std::string lastBootStop(const Machine& machine);

} // namespace winsim
