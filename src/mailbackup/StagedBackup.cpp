/*
 * Writes a backup's files under temporary ".new" names and puts them in place only on commit, so
 * an earlier backup in the same folder stays whole until the new one is complete. stage returns a
 * temporary path and records the name, while scratch returns a plain path for helper files that
 * the destructor always deletes. commit deletes the old date file, renames each staged file over
 * its final name, and writes the date file last. When commit has not succeeded, the destructor
 * deletes the temporary files.
 */
#include "mailbackup/StagedBackup.h"

#include "platform/CodePageText.h"
#include "winsim/api/Files.h"

namespace kivora::mailbackup {
namespace {

constexpr const char* kPassing = ".new";

} // namespace

// Needs a drive-letter path; for C:\a\b it makes C:\a, then C:\a\b, each only when missing, and
// succeeds only if the whole path is a directory at the end.
bool MakeFolders(const std::string& path)
{
    if (path.size() < 3 || path[1] != ':')
        return false;
    // Searching from index 3 skips the drive root C:\, which is never created.
    for (std::size_t at = FindText(path, "\\", 3);; at = FindText(path, "\\", at + 1)) {
        const std::string part = path.substr(0, at);
        if (!part.empty() && winapi::GetFileAttributesA(part.c_str()) == winapi::INVALID_FILE_ATTRIBUTES &&
            !winapi::CreateDirectoryA(part.c_str(), nullptr))
            return false;
        if (at == std::string::npos)
            break;
    }
    const winapi::DWORD attributes = winapi::GetFileAttributesA(path.c_str());
    return attributes != winapi::INVALID_FILE_ATTRIBUTES && (attributes & winapi::FILE_ATTRIBUTE_DIRECTORY);
}

StagedBackup::StagedBackup(std::string folder) : folder_(std::move(folder))
{
    // One level, as a user names it; a folder below a missing one is a mistake.
    if (!winapi::FileExists(folder_))
        winapi::CreateDirectoryA(folder_.c_str(), nullptr);
    const winapi::DWORD attributes = winapi::GetFileAttributesA(folder_.c_str());
    ready_ = attributes != winapi::INVALID_FILE_ATTRIBUTES && (attributes & winapi::FILE_ATTRIBUTE_DIRECTORY);
}

StagedBackup::~StagedBackup()
{
    // Scratch files go whether or not the backup was committed.
    for (const std::string& name : scratch_)
        winapi::DeleteFileA((folder_ + "\\" + name).c_str());
    if (committed_)
        return;
    for (const std::string& name : staged_)
        winapi::DeleteFileA((folder_ + "\\" + name + kPassing).c_str());
}

std::string StagedBackup::stage(const std::string& name)
{
    staged_.push_back(name);
    const std::string path = folder_ + "\\" + name + kPassing;
    winapi::DeleteFileA(path.c_str()); // left by a run that was cut short
    return path;
}

std::string StagedBackup::scratch(const std::string& name)
{
    scratch_.push_back(name);
    const std::string path = folder_ + "\\" + name;
    winapi::DeleteFileA(path.c_str());
    return path;
}

bool StagedBackup::commit(const std::string& dateFileName, const std::string& dateFileText)
{
    const std::string dateFile = folder_ + "\\" + dateFileName;
    // The date file goes first, so a commit cut short leaves a folder without it, the mark of an
    // unfinished backup.
    if (winapi::FileExists(dateFile) && !winapi::DeleteFileA(dateFile.c_str()))
        return false;
    for (const std::string& name : staged_) {
        const std::string target = folder_ + "\\" + name;
        if (winapi::FileExists(target) && !winapi::DeleteFileA(target.c_str()))
            return false;
        // The rename that publishes a staged file; a failure stops the commit, and the date file
        // is not written.
        if (!winapi::MoveFileA((target + kPassing).c_str(), target.c_str()))
            return false;
    }
    // committed_ is true only once the date file is written, so a failed write lets the destructor
    // clean up any temporary files still present.
    committed_ = winapi::WriteTextFile(dateFile, dateFileText);
    return committed_;
}

} // namespace kivora::mailbackup
