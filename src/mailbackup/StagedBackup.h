#pragma once
// The files of one backup, written under passing names in the backup folder
// and put in place together when every one of them was made, the date file
// last: the date file says that a whole backup is there. Until then the
// folder keeps the previous backup as it was; a backup that fails leaves
// nothing of itself behind.
#include <string>
#include <vector>

namespace kivora::mailbackup {

// Every missing folder of a full path, from the drive down; false when one
// cannot be made.
bool MakeFolders(const std::string& path);

class StagedBackup {
public:
    // `folder`: the backup folder (no trailing backslash); it is made when
    // missing.
    explicit StagedBackup(std::string folder);
    // Removes the passing files of a backup that was not committed.
    ~StagedBackup();
    StagedBackup(const StagedBackup&) = delete;
    StagedBackup& operator=(const StagedBackup&) = delete;

    // Whether the folder exists (or could be made).
    bool ready() const { return ready_; }
    const std::string& folder() const { return folder_; }
    // Where the file `name` is written until the backup is committed.
    std::string stage(const std::string& name);
    // Where a helper file that goes at the end is written (a second export).
    std::string scratch(const std::string& name);

    // Takes away the present date file, moves every staged file over its
    // name, and writes the date file; false when a step fails (there is
    // then no date file, so no backup claims to be whole).
    bool commit(const std::string& dateFileName, const std::string& dateFileText);

private:
    std::string folder_;
    bool ready_ = false;
    bool committed_ = false;
    std::vector<std::string> staged_; // final names
    std::vector<std::string> scratch_;
};

} // namespace kivora::mailbackup
