#include <lha/archive.h>
#include <lha/extract.h>

#include "entry_safety.h"
#include "win_path.h"

#include <algorithm>

namespace lha {
namespace {

// Creates `folder` and any missing parents.
void makeFolders(Volume& volume, const std::string& folder) {
    const int codePage = volume.codePage();
    std::string prefix;
    for (const std::string& piece : detail::splitPath(folder, codePage)) {
        prefix = prefix.empty() ? piece : detail::joinPath(prefix, piece, codePage);
        volume.makeFolder(prefix);
    }
}

bool selected(const ExtractOptions& options, const ArchiveEntry& entry, int codePage) {
    if (options.patterns.empty()) return true;
    const std::string path = entry.path();
    const std::string name = entry.components.empty() ? std::string() : entry.components.back();
    return std::any_of(options.patterns.begin(), options.patterns.end(), [&](const std::string& pattern) {
        return detail::matchWildcard(pattern, path, codePage) || detail::matchWildcard(pattern, name, codePage);
    });
}

class Extractor {
public:
    Extractor(Volume& volume, std::span<const std::uint8_t> image, std::string dest, const ExtractOptions& options)
        : volume_(volume), codePage_(volume.codePage()), image_(image), dest_(std::move(dest)), options_(options) {}

    ExtractReport run() {
        const Listing listing = listArchive(image_, codePage_);
        if (!listing.error.empty()) {
            report_.archiveDamaged = true;
            report_.problems.push_back(listing.error);
        }
        if (!options_.testOnly && !listing.entries.empty()) makeFolders(volume_, dest_);
        for (const ArchiveEntry& entry : listing.entries) {
            if (!selected(options_, entry, codePage_)) continue;
            try {
                handle(entry);
            } catch (const FormatError& e) {
                report_.problems.push_back(e.what());
            } catch (const IoError& e) {
                report_.problems.push_back("entry '" + entry.path() + "': " + e.what());
            }
        }
        // Folder times last, deepest first: writing files inside a folder
        // would otherwise move its time again.
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
            try {
                volume_.setInfo(it->first, static_cast<std::uint8_t>(it->second->attributes | attr::Folder),
                                it->second->modified);
            } catch (const IoError& e) {
                report_.problems.push_back(e.what());
            }
        }
        return report_;
    }

private:
    void handle(const ArchiveEntry& entry) {
        const std::string reason = detail::unsafeReason(entry, codePage_);
        if (!reason.empty()) {
            report_.problems.push_back("refused entry '" + entry.path() + "': " + reason);
            return;
        }
        if (entry.isFolder && !options_.keepPaths) return;
        std::string target = dest_;
        if (options_.keepPaths) {
            for (const std::string& piece : entry.components) target = detail::joinPath(target, piece, codePage_);
        } else {
            target = detail::joinPath(target, entry.components.back(), codePage_);
        }
        if (entry.isFolder) {
            if (!options_.testOnly) {
                makeFolders(volume_, target);
                folders_.emplace_back(target, &entry);
            }
            report_.log.push_back("folder " + entry.path());
            return;
        }
        if (options_.testOnly) {
            unpackEntry(image_, entry, [](const std::uint8_t*, std::size_t) {});
            ++report_.filesChecked;
            report_.log.push_back("ok     " + entry.path());
            return;
        }
        makeFolders(volume_, detail::parentPath(target, codePage_));
        auto file = volume_.create(target);
        unpackEntry(image_, entry, [&](const std::uint8_t* data, std::size_t size) { file->write(data, size); });
        file->commit();
        volume_.setInfo(target, static_cast<std::uint8_t>(entry.attributes & ~attr::Folder), entry.modified);
        ++report_.filesWritten;
        ++report_.filesChecked;
        report_.log.push_back("file   " + entry.path());
    }

    Volume& volume_;
    int codePage_;
    std::span<const std::uint8_t> image_;
    std::string dest_;
    const ExtractOptions& options_;
    ExtractReport report_;
    std::vector<std::pair<std::string, const ArchiveEntry*>> folders_;
};

}  // namespace

ExtractReport extractImage(Volume& volume, std::span<const std::uint8_t> image, std::string_view destFolder,
                           const ExtractOptions& options) {
    return Extractor(volume, image, detail::normalizePath(destFolder, volume.codePage()), options).run();
}

ExtractReport extractArchive(Volume& volume, std::string_view archivePath, std::string_view destFolder,
                             const ExtractOptions& options) {
    const Bytes image = volume.readAll(archivePath);
    return extractImage(volume, image, destFolder, options);
}

}  // namespace lha
