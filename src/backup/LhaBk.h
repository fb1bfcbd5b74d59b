#pragma once
// A compressed set: the copies, the catalogue and RESTOR.BAT are written into
// the set's temporary folder BKLZH, the catalogue moves out, the folder is
// packed into Kivorasfx.lzh, the archive becomes the program Kivorasfx.exe,
// everything else goes, and the catalogue comes in last, beside the program.
// The set then holds exactly yymmdd.txt and Kivorasfx.exe.
#include "backup/SetWriter.h"

#include <functional>
#include <string>
#include <vector>

namespace kivora::backup {

struct LhaBkResult {
    SetWriteResult written; // the copying phase, as for a plain set
    bool packed = false;    // Kivorasfx.exe was made, the copies removed, the catalogue written
};

// When the copying phase is not complete nothing is packed. When the
// archiver fails, the copies are not thrown away: they stay in BKLZH (with
// RESTOR.BAT and the catalogue) and `packed` is false, so the caller can say
// so; the set has no catalogue of its own and does not count as complete.
LhaBkResult LhaBk(const std::string& setPath, const std::vector<std::string>& backupList,
                  const SetWriteContext& context);
// The same with the copying phase given: `writeSet` writes a set into the
// folder it is handed (on Windows NT, the NT form with its repair files).
LhaBkResult LhaBk(const std::string& setPath, const SetWriteContext& context,
                  const std::function<SetWriteResult(const std::string& folder)>& writeSet);

} // namespace kivora::backup
