#pragma once
// Pieces the two halves of FileSystem share: how a Windows path resolved
// on the host, and small questions asked of host entries without following
// symbolic links.
#include "winsim/fs/FileSystem.h"

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace winsim {

struct FileSystem::Resolution {
    WinPath path;
    std::filesystem::path host;
    bool exists = false;
    bool parentExists = false;
    bool isDirectory = false;
};

namespace host {

inline bool isSymlink(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec));
}

inline bool isHostDirectory(const std::filesystem::path& p)
{
    std::error_code ec;
    auto st = std::filesystem::symlink_status(p, ec);
    return !ec && std::filesystem::is_directory(st);
}

inline bool hostExists(const std::filesystem::path& p)
{
    std::error_code ec;
    auto st = std::filesystem::symlink_status(p, ec);
    return !ec && std::filesystem::exists(st);
}

inline void setHostTime(const std::filesystem::path& p, std::time_t t)
{
    struct timespec times[2];
    times[0].tv_sec = t;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

inline std::time_t hostTime(const std::filesystem::path& p)
{
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return 0;
    return st.st_mtim.tv_sec;
}

} // namespace host

} // namespace winsim
