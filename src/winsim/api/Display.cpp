/*
 * Serves the system-colour and desktop-setting calls from the current machine, which is looked up
 * afresh on each call; with no machine every call answers 0. GetSysColor reads from SystemColours,
 * and SetSysColors writes through it. SetSysColors and SystemParametersInfoA report their effect
 * as a line in display.log rather than repainting anything.
 */
#include "winsim/api/Display.h"

#include "winsim/api/Files.h"
#include "winsim/machine/Machine.h"
#include "winsim/machine/SystemColours.h"

#include <vector>

namespace winapi {
namespace {

winsim::Machine* machine() { return winsim::currentMachine(); }

constexpr const char* kDisplayLog = "display.log";

} // namespace

COLORREF GetSysColor(int index)
{
    if (!machine())
        return 0;
    // An index the machine has no colour for reads as 0, the same as black.
    return winsim::SystemColours(*machine()).get(index).value_or(0);
}

BOOL SetSysColors(int count, const INT* elements, const COLORREF* colours)
{
    // A count of zero may come with null arrays; a positive count needs both.
    if (!machine() || count < 0 || (count > 0 && (!elements || !colours))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    winsim::SystemColours live(*machine());
    std::vector<std::pair<int, std::uint32_t>> changes;
    std::string changed;
    for (int i = 0; i < count; ++i) {
        changes.emplace_back(elements[i], colours[i]);
        // The log names only elements the machine has, with the top byte masked off: 0x02FF8000 is
        // written as the text for 0xFF8000.
        for (const auto& e : winsim::colourElements())
            if (e.index == elements[i] && live.has(e.index))
                changed += std::string(" ") + e.registryName + "=" + winsim::colourText(colours[i] & 0xFFFFFF);
    }
    if (!live.set(changes)) {
        SetLastError(ERROR_WRITE_FAULT);
        return 0;
    }
    machine()->record(kDisplayLog, "SetSysColors" + (changed.empty() ? std::string(" (no element)") : changed) +
                                       "; WM_SYSCOLORCHANGE sent");
    return 1;
}

BOOL SystemParametersInfoA(UINT action, UINT, void*, UINT winIni)
{
    if (!machine())
        return 0;
    // Only the desktop-pattern action is served, and its parameter and data are never read.
    if (action != SPI_SETDESKPATTERN) {
        SetLastError(ERROR_INVALID_SPI_VALUE);
        return 0;
    }
    machine()->record(kDisplayLog, std::string("SystemParametersInfo SPI_SETDESKPATTERN: desktop repainted") +
                                       ((winIni & SPIF_SENDCHANGE) ? "; WM_SETTINGCHANGE sent" : ""));
    return 1;
}

} // namespace winapi
