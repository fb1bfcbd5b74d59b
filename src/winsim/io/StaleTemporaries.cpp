/*
 * Recognises the two forms of temporary name and pulls the writer's process id out of them. It
 * then removes from a folder each such file whose process no longer exists.
 */
#include "winsim/io/StaleTemporaries.h"

#include <cerrno>
#include <csignal>

namespace winsim::io {
namespace {

// The decimal number that starts at `pos` and ends at `end` (npos: the end).
std::optional<pid_t> numberAt(const std::string& text, std::size_t pos, std::size_t end)
{
    if (end == std::string::npos)
        end = text.size();
    // At most nine digits, so value stays at or below 999999999 and fits a pid_t; empty ranges and
    // 0 give nullopt.
    if (pos >= end || end - pos > 9)
        return std::nullopt;
    pid_t value = 0;
    for (std::size_t i = pos; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value > 0 ? std::optional<pid_t>(value) : std::nullopt;
}

// Only ESRCH counts as gone, so a pid now used by another process, or one the caller may not
// signal (EPERM), keeps its file.
bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

} // namespace

std::optional<pid_t> temporaryFileOwner(const std::string& hostName)
{
    if (hostName.empty() || hostName.front() != '.')
        return std::nullopt;
    static const std::string copyPrefix = ".copy:", copySuffix = ".tmp";
    if (hostName.starts_with(copyPrefix) && hostName.ends_with(copySuffix))
        return numberAt(hostName, copyPrefix.size(), hostName.size() - copySuffix.size());
    const auto tmp = hostName.rfind(":tmp");
    if (tmp == std::string::npos)
        return std::nullopt;
    // For ".a.txt:tmp1234-7", ":tmp" is at 6, so the number runs from 10 to the dash at 14 and
    // gives 1234; the counter after the dash must be all digits.
    const auto dash = hostName.find('-', tmp);
    if (dash == std::string::npos || dash + 1 == hostName.size() ||
        hostName.find_first_not_of("0123456789", dash + 1) != std::string::npos)
        return std::nullopt;
    return numberAt(hostName, tmp + 4, dash);
}

void removeStaleTemporaries(const std::filesystem::path& folder)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto owner = temporaryFileOwner(entry.path().filename().string());
        if (owner && processGone(*owner) && !entry.is_directory(ec))
            std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace winsim::io
