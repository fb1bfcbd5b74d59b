#pragma once
// The copying phase of a run: every file of the backup list into the set
// folder, without its read-only, hidden and system attributes, with the
// catalogue and RESTOR.BAT beside the copies. How copies are named and when
// a set counts as complete: SetContents.h.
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
    // Every file found was saved, at least one was, and the catalogue that
    // marks the set complete was written.
    bool complete() const { return notSaved.empty() && !saved.empty() && listsWritten; }
};

// Copies the files, then writes RESTOR.BAT and, last, the catalogue, each
// whole or not at all, and records "backup"/"last" in the settings file.
// A file that does not exist is passed over silently; a file that cannot be
// copied gets its attributes back and counts as not saved. When a file was
// not saved, or none was, neither list is written: the set is not complete.
// RESTOR.BAT names files in their short (8.3) form, which DOS can reach.
SetWriteResult DoBackup(const std::string& setPath, const std::vector<std::string>& backupList,
                        const SetWriteContext& context);

// DoBackup with the catalogue's header lines given: the form both the
// Windows 95/98 and the Windows NT sets share (an NT repair file's copy goes
// into the set's sub-folder "repair", SetContents.h). `alsoNotSaved` are
// files the caller already knows were not saved; the set is then incomplete.
SetWriteResult WriteSet(const std::string& setPath, const std::vector<std::string>& backupList,
                        const SetWriteContext& context, const std::vector<std::string>& catalogueHeader,
                        const std::vector<std::string>& alsoNotSaved = {});

// The 8.3 form of an existing path (the path itself when it has none).
std::string ShortForm(const std::string& path);
// The 8.3 name of a copy in a set ("notes (2).txt" may be "NOTES(~1.TXT"),
// its sub-folder kept as given ("repair\SYSTEM._").
std::string ShortCopyName(const std::string& setPath, const std::string& copyName);

} // namespace kivora::backup
