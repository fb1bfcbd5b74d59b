#pragma once
// Windows paths of the machine as code-page bytes: a trailing backslash is
// found only where a character starts (in Shift-JIS the second byte of a
// character can be 0x5C), and drive roots keep their backslash.
#include <string>
#include <string_view>

namespace kivora {

// "C:\..." (a drive letter, a colon and a backslash).
bool IsAbsolutePath(std::string_view path);
// "C:" or "C:\".
bool IsDriveRoot(std::string_view path);
// True when the last character is a backslash of its own.
bool EndsWithBackslash(std::string_view path);
// The path with one trailing backslash removed ("C:\TEMP\" -> "C:\TEMP",
// "C:\" -> "C:").
std::string WithoutTrailingBackslash(std::string path);
// folder + "\" + name, without doubling a backslash the folder ends with.
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder that holds `path` ("C:\A\B" -> "C:\A", "C:\A" -> "C:\"); ""
// for a drive root or a path without a folder.
std::string ParentFolder(const std::string& path);
// An absolute path with its "." and ".." pieces resolved ("C:\A\..\B" ->
// "C:\B"; ".." stops at the root); other paths as they are.
std::string ResolveDots(const std::string& path);
// The last piece of a path ("C:\A\B.TXT" -> "B.TXT").
std::string LastPathPiece(const std::string& path);

} // namespace kivora
