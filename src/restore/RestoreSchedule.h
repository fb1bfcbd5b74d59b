#pragma once
// Making the next start run a restore batch once: `autorest.bat` written
// into the set folder, AUTOEXEC.BAT saved as "autoexec.rst" in the boot
// directory, and two lines appended to AUTOEXEC.BAT that hand over to the
// batch (named without CALL, so AUTOEXEC.BAT does not go on after it).
#include <optional>
#include <string>

namespace kivora {

// Every step is checked; when one fails, AUTOEXEC.BAT is left (or put back)
// as it was and the reason returned. A restore already pending (an
// "autoexec.rst" exists) is replaced, not stacked: the saved AUTOEXEC.BAT is
// the user's own and stays, and the new AUTOEXEC.BAT is that file with the
// new lines. nullopt when the restore is prepared.
std::optional<std::string> ScheduleRestore(const std::string& setFolder, const std::string& batchText,
                                           const std::string& bootDir);

} // namespace kivora
