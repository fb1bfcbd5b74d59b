#pragma once
// The batch file that puts chosen files of a backup set back at the next
// start, before Windows runs (`autorest.bat` in the set folder). It runs in
// real-mode DOS, where long names do not exist and a blank ends a word, so
// every path in it is a short 8.3 form.
#include <cstdint>
#include <string>
#include <vector>

namespace kivora {

struct RestoreBatch {
    std::string text;                 // CR LF lines, code-page bytes
    int files = 0;                    // files it puts back
    std::vector<std::string> leftOut; // live paths it cannot put back, each with the reason
};

// The restore of `livePaths` (the set catalogue's entries, in list order)
// from the set in `setFolder`, finishing by putting "autoexec.rst" of
// `bootDir` ("C:\") back as AUTOEXEC.BAT. For each file: its attributes are
// cleared, the copy goes over it with verification, and the read-only,
// hidden and system attributes the live file has now are set again. A live
// file that no longer exists goes into its folder's short path when its
// name is a valid 8.3 name; otherwise, and when the set's copy has a long
// name that only unpacking will give a short form, it is left out.
// AUTOEXEC.BAT itself is restored into "autoexec.rst", which the last lines
// rename back. A packed set not yet unpacked ("kivorasfx.exe" there, "user.dat" not)
// unpacks first.
RestoreBatch MakeRestoreBatch(const std::string& setFolder, const std::vector<std::string>& livePaths,
                              const std::string& bootDir);

} // namespace kivora
