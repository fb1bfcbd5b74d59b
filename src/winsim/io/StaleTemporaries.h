#pragma once
// Temporary files of writes that never finished. A write goes to a
// temporary file beside its target (".NAME:tmpPID-N", ".copy:PID.tmp") and
// is renamed over it at the end; a process killed in between leaves its
// temporary file behind. Such a file belongs to nobody once its process is
// gone, and the next write to the same folder removes it.
#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

namespace winsim::io {

// The process that wrote a temporary file of one of the two forms; nullopt
// for any other name.
std::optional<pid_t> temporaryFileOwner(const std::string& hostName);

// Removes the temporary files in `folder` whose process has ended.
void removeStaleTemporaries(const std::filesystem::path& folder);

} // namespace winsim::io
