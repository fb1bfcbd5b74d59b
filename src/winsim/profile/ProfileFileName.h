#pragma once
// Which file a profile call means. Windows looks for a name without a full
// path in the Windows directory; winsim has no current directory, so every
// relative name (".\a.ini" and "sub\a.ini" included) is taken from there,
// and a name rooted without a drive ("\a.ini") is on the Windows drive.
// A null name is WIN.INI, as for the GetProfileString family.
#include <optional>
#include <string>
#include <string_view>

namespace winsim::profile {

// The full Windows path for `fileName` (nullptr for WIN.INI), or nullopt
// for an empty name. `windowsDir` is the machine's Windows directory.
std::optional<std::string> profilePath(const char* fileName, std::string_view windowsDir, int codePage);

} // namespace winsim::profile
