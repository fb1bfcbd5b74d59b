#pragma once
// The copying phase of a run: every file of the backup list into the set
// folder, without its read-only, hidden and system attributes, with the
// catalogue and RESTOR.BAT beside the copies.
#include "platform/MachineDateFormat.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace kivora::backup {

struct SetWriteContext {
    std::time_t now = 0;            // the run's minute on the machine's clock
    DateFormats formats;            // for the catalogue's date line
    std::vector<std::string> texts; // the catalogue's texts 3001 to 3005
};

struct SetWriteResult {
    std::vector<std::string> saved;    // in the order of the backup list
    std::vector<std::string> notSaved; // found, but no complete copy could be made
    bool listsWritten = false;         // the catalogue and RESTOR.BAT were written
    bool complete() const { return notSaved.empty() && listsWritten; }
};

// Copies the files, writes the catalogue and RESTOR.BAT, and records
// "backup"/"last" in the settings file when nothing failed. A file that
// does not exist is passed over silently; a file that cannot be copied gets
// its attributes back and stays out of the catalogue and RESTOR.BAT.
SetWriteResult DoBackup(const std::string& setPath, const std::vector<std::string>& backupList,
                        const SetWriteContext& context);

// Where a file's copy goes inside the set, given its full path and its
// name: the name itself, or a sub-folder and the name ("repair\system._").
using CopyPlace = std::function<std::string(const std::string& fullPath, const std::string& name)>;

// DoBackup with the catalogue's header lines and the places of the copies
// given: the form both the Windows 95/98 and the Windows NT sets share.
// `alsoNotSaved` are files the caller already knows were not saved; they
// keep "backup"/"last" from being written.
SetWriteResult WriteSet(const std::string& setPath, const std::vector<std::string>& backupList,
                        const SetWriteContext& context, const std::vector<std::string>& catalogueHeader,
                        const CopyPlace& placeOf, const std::vector<std::string>& alsoNotSaved = {});

} // namespace kivora::backup
