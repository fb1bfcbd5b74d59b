#pragma once
// The text work of the mail and browser backups, apart from any window:
// finding the Netscape folder, rewriting paths in registry exports and in
// Netscape's binary registry file, joining exports and leaving out the
// values that belong to the machine. Texts are code-page bytes; letters are
// compared without regard to case, as Windows compares paths.
#include <string>
#include <string_view>
#include <vector>

namespace kivora::mailbackup {

// The Netscape folder of the "Install Directory" value: the path up to the
// end of its first folder whose name holds "netscape" (any case). So
// C:\PROGRAM FILES\NETSCAPE\Communicator\Program gives C:\PROGRAM
// FILES\NETSCAPE. "" when no folder of the value names Netscape, or the
// value is no full path.
std::string NetscapeFolder(std::string_view installDirectory);

// The path as it stands inside a quoted text of a registry export: every
// backslash doubled.
std::string DoubledBackslashes(std::string_view path);

// Replaces `from` by `to` where it stands as a whole path or as the start of
// one: followed by the end, a backslash, a double quote, a NUL, ";" or ",".
// So C:\Netscape is replaced in C:\Netscape\Users but not in C:\Netscape2.
// An empty `from` replaces nothing. Matches begin where a character begins.
std::string ReplacePathPrefix(std::string_view text, std::string_view from, std::string_view to);

// Replaces every occurrence of `from` (any case) by `to`; an empty `from`
// replaces nothing. Matches begin where a character begins.
std::string ReplaceIgnoringCase(std::string_view text, std::string_view from, std::string_view to);

// Netscape's own registry file (nsreg.dat) with the old folder rewritten as
// the new one, wherever it stands as a whole path or path start, at any
// byte offset. The file holds offsets to its texts, so a replacement of
// another length would move every byte after it and break the file: then
// nothing is rewritten and `structureKept` is false.
struct RegistryFileRewrite {
    std::string bytes; // the file to write: rewritten, or as it was
    int replaced = 0;  // occurrences found
    bool structureKept = true;
};
RegistryFileRewrite RewriteRegistryFile(std::string_view bytes, std::string_view oldFolder, std::string_view newFolder);

// The lines of a text file (CR LF or LF ends), without their ends.
std::vector<std::string> SplitLines(std::string_view text);
// The lines, each ended by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// Two registry exports as one: the first whole, then the second without its
// "REGEDIT4" header line, so that the result has one header.
std::string JoinExports(std::string_view first, std::string_view second);

// The export without its "Store Root" values: each such value line and the
// continuation lines of its data (after a line ending in a backslash).
// Every other line stays, key lines and blank lines included.
std::vector<std::string> WithoutStoreRoot(const std::vector<std::string>& lines);

// The user's profile folder from the Application Data folder
// (C:\WINDOWS\Profiles\taro\Application Data gives C:\WINDOWS\Profiles\taro),
// and a Store Root whose %UserProfile% (any case) is replaced by it.
std::string ProfileFolder(std::string_view applicationData);
std::string ExpandUserProfile(std::string_view storeRoot, std::string_view applicationData);

} // namespace kivora::mailbackup
