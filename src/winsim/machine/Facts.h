#pragma once
// The facts of a simulated machine: which Windows it runs, its code page,
// user, directories and screen. Kept as "key=value" lines in machine.txt in
// the machine folder, readable and editable by hand.
#include <filesystem>
#include <optional>
#include <string>

namespace winsim {

struct Facts {
    std::string os = "win98"; // win98 | win95 | nt4
    std::string versionName = "Windows 98 SE";
    int platformId = 1; // 1 Windows 95/98, 2 Windows NT
    int majorVersion = 4;
    int minorVersion = 10;
    int buildNumber = 2222;
    std::string servicePack;     // " A", "Service Pack 6" ...
    std::string language = "ja"; // ja | en
    int codePage = 932;
    std::string userName = "USER"; // in the code page
    std::string windowsDir = "C:\\WINDOWS";
    std::string systemDir = "C:\\WINDOWS\\SYSTEM";
    std::string programPath = "C:\\KIVORA\\Kivora.exe";
    int screenWidth = 1024; // pixels
    int screenHeight = 768;
    int twipsPerPixel = 15;
    std::string drives = "C"; // drive letters that exist

    static std::optional<Facts> load(const std::filesystem::path& file, std::string* error);
    bool save(const std::filesystem::path& file) const;

    // Defaults for a new machine of the given kind.
    static Facts forKind(const std::string& os, const std::string& language);
};

} // namespace winsim
