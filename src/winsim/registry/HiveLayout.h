#pragma once
// Where each part of a machine's registry lives, as on the real systems:
//
//   Windows 95/98  SYSTEM.DAT in the Windows folder  HKEY_LOCAL_MACHINE
//                  USER.DAT in the Windows folder    HKEY_USERS\.DEFAULT
//   Windows NT     system32\config\SOFTWARE          HKEY_LOCAL_MACHINE\SOFTWARE
//                  system32\config\SYSTEM            HKEY_LOCAL_MACHINE\SYSTEM
//                  system32\config\SAM, SECURITY     HKEY_LOCAL_MACHINE\SAM, \SECURITY
//                  system32\config\DEFAULT           HKEY_USERS\.DEFAULT
//                  Profiles\USER\NTUSER.DAT          HKEY_USERS\USER
//
// The other roots are other names for keys inside those: HKEY_CURRENT_USER
// is the user's key under HKEY_USERS (.DEFAULT on Windows 95/98, which keeps
// one user), HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\SOFTWARE\Classes and
// HKEY_CURRENT_CONFIG the current hardware profile.
#include "winsim/machine/Facts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winsim::reg {

struct HiveMount {
    std::vector<std::string> key; // the key the hive holds, a path from a real root
    std::string file;             // the hive file, a Windows path
};

class HiveLayout {
public:
    static HiveLayout forMachine(const Facts& facts);

    const std::vector<HiveMount>& hives() const { return hives_; }
    int codePage() const { return codePage_; }

    // The names of a full path ("HKCU\Software", "HKEY_CLASSES_ROOT\.reg")
    // with the root made one of the two real ones, HKEY_LOCAL_MACHINE or
    // HKEY_USERS, and the alias roots replaced by what they stand for.
    // nullopt when the path does not begin with a root name.
    std::optional<std::vector<std::string>> canonical(std::string_view path) const;

    // Splits a full path into its long root name and the names below it;
    // nullopt when it does not begin with a root name.
    std::optional<std::pair<std::string, std::vector<std::string>>> split(std::string_view path) const;

private:
    struct Alias {
        std::string root;                // a long root name
        std::vector<std::string> target; // the canonical names it stands for
    };
    int codePage_ = 1252;
    std::vector<HiveMount> hives_;
    std::vector<Alias> aliases_;
};

// True when the names of `prefix` begin `path`, compared without regard to case.
bool startsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix, int codePage);

} // namespace winsim::reg
