#pragma once
// Saving one function of the current function file as a snapshot: a .reg
// file that, imported again, gives back the settings as they were saved.
//
// Each entry goes into a part file of its own in the snapshot's folder
// ("2Desktop.reg" for entry 2 of "Desktop.reg"): a value entry is written
// here (mekereg), a key entry is exported by the registry editor, which is
// waited for. Then the parts that were saved whole are joined under one
// "REGEDIT4" line into the snapshot, and every part file is deleted. An
// entry that could not be saved is left out and named in the result; the
// snapshot is written when at least one entry was saved, and an older file
// of that name stays as it was when none was.
#include <string>
#include <vector>

namespace kivora::snapshots {

// A function-file entry longer than this is refused: the profile read that
// the format is made for would have cut it.
inline constexpr std::size_t kMaxEntryLength = 255;

struct SnapshotRequest {
    std::string functionName; // the function's section in the current function file
    std::string folder;       // where the part files go, with its trailing "\"
    std::string fileName;     // the snapshot's file name; part files are named after it
    std::string target;       // the snapshot's full path
};

struct SnapshotResult {
    bool written = false;              // the snapshot file was (re)written
    std::vector<std::string> notSaved; // one line per entry left out, and why (code-page text)
    bool complete() const { return written && notSaved.empty(); }
};

SnapshotResult SaveSnapshot(const SnapshotRequest& request);

// One value entry: key path `keyPath` (root name, "\", sub-key; double
// quotes are dropped) and value `valueName`, written to `file` as a
// REGEDIT4 file of one key and one value. "" when done, else why not.
std::string mekereg(const std::string& keyPath, const std::string& valueName, const std::string& file);

} // namespace kivora::snapshots
