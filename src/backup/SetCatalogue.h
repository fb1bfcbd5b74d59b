#pragma once
// The two text files a set holds beside its copies: the catalogue
// (yymmdd.txt: a header of seven lines, then one full path per saved file)
// and RESTOR.BAT (two lines per saved file that put it back). Both are
// byte strings in the machine's code page with CR LF line ends.
#include <ctime>
#include <string>
#include <vector>

namespace kivora::backup {

inline constexpr const char* kRestoreBatchName = "RESTOR.BAT";
// The sub-folder of a Windows NT set that holds the repair files.
inline constexpr const char* kRepairFolderName = "repair";
inline constexpr const char* kLineEnd = "\r\n";

// "yymmdd.txt" of the day of `machineTime`.
std::string CatalogueName(std::time_t machineTime);

// Lines 1 to 7. `madeAt` is the general date text of the run; `texts` are
// the string table's texts 3001 to 3004 in the language of the run.
std::vector<std::string> CatalogueHeader(const std::string& madeAt, const std::vector<std::string>& texts);
// The Windows NT form: lines 1 to 8, with "**  " and text 3005 (texts[4],
// where the repair files are and what they serve for) as line 6.
std::vector<std::string> CatalogueHeaderNT(const std::string& madeAt, const std::vector<std::string>& texts);

// The two RESTOR.BAT lines of one saved file: clear its attributes, copy
// the set's copy (named without a folder) back to its full path.
std::vector<std::string> RestoreLines(const std::string& fullPath, const std::string& copyName);

// Lines joined with CR LF after each.
std::string JoinLines(const std::vector<std::string>& lines);

} // namespace kivora::backup
