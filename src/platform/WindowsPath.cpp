/*
 * Works on backslash paths held as code-page bytes. It finds separators through FindLastSeparator
 * and steps with CharLength, so a trail byte equal to a backslash is never taken for one.
 * ParentFolder and ResolveDots keep the "X:\" root whole.
 */
#include "platform/WindowsPath.h"

#include "platform/CodePageText.h"

#include <vector>

namespace kivora {
namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

bool IsAbsolutePath(std::string_view path)
{
    return path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && path[2] == '\\';
}

bool IsDriveRoot(std::string_view path)
{
    return (path.size() == 2 || (path.size() == 3 && path[2] == '\\')) && isLetter(path[0]) && path[1] == ':';
}

bool EndsWithBackslash(std::string_view path)
{
    // True only when the last backslash found at a character start is the final byte; "" is false.
    return !path.empty() && FindLastSeparator(path, '\\') == path.size() - 1;
}

std::string WithoutTrailingBackslash(std::string path)
{
    if (EndsWithBackslash(path))
        path.pop_back();
    return path;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return EndsWithBackslash(folder) ? folder + name : folder + "\\" + name;
}

std::string ParentFolder(const std::string& path)
{
    const std::string trimmed = WithoutTrailingBackslash(path);
    // "C:\" trims to "C:", which is a root, so it has no parent.
    if (IsDriveRoot(trimmed))
        return {};
    // A bare name such as "FILE.TXT" has no backslash and so no parent.
    const std::size_t separator = FindLastSeparator(trimmed, '\\');
    if (separator == std::string::npos)
        return {};
    // The parent of "C:\A" is the root, which keeps its backslash.
    return separator == 2 && IsDriveRoot(trimmed.substr(0, 3)) ? trimmed.substr(0, 3) : trimmed.substr(0, separator);
}

std::string ResolveDots(const std::string& path)
{
    if (!IsAbsolutePath(path))
        return path;
    std::vector<std::string> pieces;
    std::size_t start = 3;
    // Steps a whole character at a time from just after the root; at == size acts as a closing
    // separator so the last piece is flushed. For "C:\A\.\..\B\", A is pushed, "." is skipped,
    // ".." pops A, B is pushed and the empty tail is skipped, giving "C:\B".
    for (std::size_t at = start; at <= path.size(); at += at < path.size() ? CharLength(path, at) : 1) {
        if (at < path.size() && path[at] != '\\')
            continue;
        const std::string piece = path.substr(start, at - start);
        // A ".." with no pieces left is dropped, so the path cannot climb above the root.
        if (piece == "..") {
            if (!pieces.empty())
                pieces.pop_back();
        } else if (!piece.empty() && piece != ".") {
            pieces.push_back(piece);
        }
        start = at + 1;
    }
    std::string resolved = path.substr(0, 3);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        resolved += (i ? "\\" : "") + pieces[i];
    return resolved;
}

std::string LastPathPiece(const std::string& path)
{
    const std::size_t separator = FindLastSeparator(path, '\\');
    // With no backslash the whole path is the piece; "C:\A\" gives "".
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

} // namespace kivora
