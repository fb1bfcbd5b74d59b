// Unpacking an archive onto a Volume.
//
// Entries whose names would land outside the destination (".." pieces,
// absolute paths, drive letters, symbolic links, characters Windows does
// not allow) are refused with a message and the rest is still extracted.
// Each file is written under a temporary name and only renamed into place
// after its CRC-16 matched.
#pragma once

#include <lha/volume.h>

#include <span>
#include <string>
#include <vector>

namespace lha {

struct ExtractOptions {
    bool keepPaths = true;              // false: every file goes straight into the destination
    std::vector<std::string> patterns;  // wildcards (* ?) on the entry path; empty = all
    bool testOnly = false;              // unpack and check CRCs, write nothing
};

struct ExtractReport {
    int filesWritten = 0;
    int filesChecked = 0;
    std::vector<std::string> log;       // one line per entry handled
    std::vector<std::string> problems;  // refused or damaged entries
    bool archiveDamaged = false;        // the archive itself could not be read to the end
    bool ok() const { return problems.empty() && !archiveDamaged; }
};

// Extracts the archive (a plain one or a self-extracting program) that
// `archive` reads, entry by entry as it is read.
ExtractReport extractStream(Volume& volume, InputStream& archive, std::string_view destFolder,
                            const ExtractOptions& options);
ExtractReport extractImage(Volume& volume, std::span<const std::uint8_t> image, std::string_view destFolder,
                           const ExtractOptions& options);
// Reads the archive (a plain one or a self-extracting program) and extracts it.
ExtractReport extractArchive(Volume& volume, std::string_view archivePath, std::string_view destFolder,
                             const ExtractOptions& options);

}  // namespace lha
