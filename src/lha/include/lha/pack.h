// Adding files and folders of a Volume to an archive.
#pragma once

#include <lha/codec.h>
#include <lha/volume.h>

#include <string>
#include <vector>

namespace lha {

struct PackOptions {
    Method method = Method::Lh7;
    int headerLevel = 2;
    bool recurse = true;              // descend into sub-folders
    bool keepPaths = true;            // store paths relative to the source folder
    bool includeHiddenSystem = true;  // false: skip hidden and system files
};

struct PackReport {
    int filesAdded = 0;
    int foldersAdded = 0;
    std::vector<std::string> log;
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
};

// Adds each source to the archive at `archivePath`. A source is a folder
// (its contents are added, paths relative to it), a file, or a folder
// followed by a wildcard name such as "C:\\X\\*.INI". When the archive
// exists its other entries are kept and entries with the same path are
// replaced. The archive is written under a temporary name and moved into
// place at the end. The archive never packs itself.
PackReport addToArchive(Volume& volume, std::string_view archivePath, const std::vector<std::string>& sources,
                        const PackOptions& options);

}  // namespace lha
