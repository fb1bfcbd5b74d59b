/*
 * Extracts or tests the entries of an archive onto a Volume. The public functions normalize the
 * destination and hand an InputStream to Extractor. Extractor pulls headers one at a time from
 * ArchiveReader, filters them by pattern, refuses unsafe paths, and unpacks each file through the
 * reader into a file created on the volume. Folder entries are created as they come, but their
 * attributes and times are set only after the whole archive has been read. FormatError and IoError
 * are collected in the report instead of ending the run.
 */
#include <lha/archive.h>
#include <lha/extract.h>

#include "archive_stream.h"
#include "entry_safety.h"
#include "win_path.h"

#include <algorithm>

namespace lha {
namespace {

// Creates `folder` and any missing parents.
void makeFolders(Volume& volume, const std::string& folder) {
    // Each growing prefix is made in turn: "a\b\c" makes "a", then "a\b", then "a\b\c".
    const int codePage = volume.codePage();
    std::string prefix;
    for (const std::string& piece : detail::splitPath(folder, codePage)) {
        prefix = prefix.empty() ? piece : detail::joinPath(prefix, piece, codePage);
        volume.makeFolder(prefix);
    }
}

// An entry is picked when any pattern matches either its full path or its last name. "*.txt" thus
// picks "docs\a.txt" through the name. No patterns picks every entry.
bool selected(const ExtractOptions& options, const ArchiveEntry& entry, int codePage) {
    if (options.patterns.empty()) return true;
    const std::string path = entry.path();
    const std::string name = entry.components.empty() ? std::string() : entry.components.back();
    return std::any_of(options.patterns.begin(), options.patterns.end(), [&](const std::string& pattern) {
        return detail::matchWildcard(pattern, path, codePage) || detail::matchWildcard(pattern, name, codePage);
    });
}

// Reads the archive once, front to back, handling each entry as it comes:
// nothing but the current header is held.
class Extractor {
public:
    Extractor(Volume& volume, InputStream& archive, std::string dest, const ExtractOptions& options)
        : volume_(volume),
          codePage_(volume.codePage()),
          reader_(archive, codePage_),
          dest_(std::move(dest)),
          options_(options) {}

    ExtractReport run() {
        for (;;) {
            std::optional<ArchiveEntry> entry;
            try {
                entry = reader_.next();
            } catch (const FormatError& e) {
                report_.problems.push_back(e.what());
                break;
            }
            if (!entry) break;
            // The destination is made at the first entry, even when that entry is unselected or
            // refused. An empty archive and a test run create nothing.
            if (!options_.testOnly) makeDestination();
            if (!selected(options_, *entry, codePage_)) continue;
            // Errors from one entry are recorded, and the walk goes on with the next header.
            try {
                handle(*entry);
            } catch (const FormatError& e) {
                report_.problems.push_back(e.what());
            } catch (const IoError& e) {
                report_.problems.push_back("entry '" + entry->path() + "': " + e.what());
            }
        }
        report_.archiveDamaged = reader_.damaged();
        // Folder times last, deepest first: writing files inside a folder
        // would otherwise move its time again.
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
            try {
                volume_.setInfo(it->path, static_cast<std::uint8_t>(it->attributes | attr::Folder), it->modified);
            } catch (const IoError& e) {
                report_.problems.push_back(e.what());
            }
        }
        return report_;
    }

private:
    // A refused entry is only logged, and its data is not unpacked. Without keepPaths, folder
    // entries are skipped and files land directly in dest under their last name.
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
                folders_.push_back({target, entry.attributes, entry.modified});
            }
            report_.log.push_back("folder " + entry.path());
            return;
        }
        if (options_.testOnly) {
            // In a test run the data is still decoded through unpack, and the bytes are dropped.
            reader_.unpack([](const std::uint8_t*, std::size_t) {});
            ++report_.filesChecked;
            report_.log.push_back("ok     " + entry.path());
            return;
        }
        // The parent is made here because a file's folder entry may come after the file, or not at
        // all.
        makeFolders(volume_, detail::parentPath(target, codePage_));
        auto file = volume_.create(target);
        reader_.unpack([&](const std::uint8_t* data, std::size_t size) { file->write(data, size); });
        // Attributes and time are set only after commit, with the Folder bit cleared.
        file->commit();
        volume_.setInfo(target, static_cast<std::uint8_t>(entry.attributes & ~attr::Folder), entry.modified);
        ++report_.filesWritten;
        ++report_.filesChecked;
        report_.log.push_back("file   " + entry.path());
    }

    // The destination is made once the archive turns out to hold entries.
    void makeDestination() {
        if (destMade_) return;
        makeFolders(volume_, dest_);
        destMade_ = true;
    }

    struct Folder {
        std::string path;
        std::uint8_t attributes;
        LocalTime modified;
    };

    Volume& volume_;
    int codePage_;
    ArchiveReader reader_;
    std::string dest_;
    // A reference: the caller's options must outlive the Extractor. extractStream meets this,
    // since its Extractor is a temporary that lives only until run returns.
    const ExtractOptions& options_;
    ExtractReport report_;
    bool destMade_ = false;
    std::vector<Folder> folders_;
};

}  // namespace

ExtractReport extractStream(Volume& volume, InputStream& archive, std::string_view destFolder,
                            const ExtractOptions& options) {
    return Extractor(volume, archive, detail::normalizePath(destFolder, volume.codePage()), options).run();
}

ExtractReport extractImage(Volume& volume, std::span<const std::uint8_t> image, std::string_view destFolder,
                           const ExtractOptions& options) {
    // SpanInput reads straight from image, which must stay alive until extraction ends.
    detail::SpanInput input(image);
    return extractStream(volume, input, destFolder, options);
}

ExtractReport extractArchive(Volume& volume, std::string_view archivePath, std::string_view destFolder,
                             const ExtractOptions& options) {
    // The archive is read through the same Volume, and is closed when archive goes out of scope at
    // return.
    const std::unique_ptr<InputStream> archive = volume.openRead(archivePath);
    return extractStream(volume, *archive, destFolder, options);
}

}  // namespace lha
