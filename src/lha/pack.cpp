/*
 * Builds an archive from source paths, merged with any existing archive at the same path. run
 * first collects candidates by expanding wildcards and folders in name order, then creates the
 * output, copies over the old entries that no candidate replaces, and adds each candidate. A
 * failure on a single candidate is recorded in the report and the run goes on. The output is
 * committed only after the writer finishes, so an early return leaves it uncommitted.
 */
#include <lha/archive.h>
#include <lha/pack.h>

#include "win_path.h"

#include <algorithm>

namespace lha {
namespace {

// One entry to add: the path to read it from, the path stored in the archive as components, and
// the listing info that supplies attributes and time.
struct Candidate {
    std::string sourcePath;
    std::vector<std::string> components;
    FileInfo info;
};

class Packer {
public:
    Packer(Volume& volume, std::string archivePath, const PackOptions& options)
        : volume_(volume), codePage_(volume.codePage()), archivePath_(std::move(archivePath)), options_(options) {}

    // The sources are listed before the new archive is created, so its
    // temporary file is never among them.
    PackReport run(const std::vector<std::string>& sources) {
        for (const std::string& source : sources) collect(detail::normalizePath(source, codePage_));

        const std::unique_ptr<OutputFile> out = volume_.create(archivePath_);
        ArchiveWriter writer(*out, options_.method, options_.headerLevel);
        // A damaged existing archive ends the run before anything is added and without a commit.
        if (!keepExistingEntries(writer)) return report_;
        for (const Candidate& c : candidates_) {
            try {
                if (c.info.isFolder) {
                    writer.addFolder(c.components, c.info.attributes, c.info.modified);
                    ++report_.foldersAdded;
                } else {
                    writer.addFile(
                        c.components, [&] { return volume_.openRead(c.sourcePath); },
                        static_cast<std::uint8_t>(c.info.attributes & ~attr::Folder), c.info.modified);
                    ++report_.filesAdded;
                }
                report_.log.push_back("added " + pathOf(c.components));
            } catch (const IoError& e) {
                report_.problems.push_back("cannot add '" + c.sourcePath + "': " + e.what());
            } catch (const FormatError& e) {
                report_.problems.push_back("cannot add '" + c.sourcePath + "': " + e.what());
            }
        }
        writer.finish();
        out->commit();
        return report_;
    }

private:
    // Builds the stored path the way an archive entry does, so that candidate paths and existing
    // entry paths are compared in one form.
    static std::string pathOf(const std::vector<std::string>& components) {
        ArchiveEntry e;
        e.components = components;
        return e.path();
    }

    void collect(const std::string& source) {
        const std::string_view last = detail::lastComponent(source, codePage_);
        if (detail::hasWildcard(last)) {
            addFolderContents(detail::parentPath(source, codePage_), {}, std::string(last));
            return;
        }
        const auto info = volume_.stat(source);
        if (!info) {
            report_.problems.push_back("not found: '" + source + "'");
            return;
        }
        if (info->isFolder) {
            // A folder named directly is added through its contents with an empty prefix; the
            // folder itself never becomes an entry.
            addFolderContents(source, {}, "*");
        } else {
            addCandidate(source, {std::string(last)}, *info);
        }
    }

    void addFolderContents(const std::string& folder, const std::vector<std::string>& prefix,
                           const std::string& pattern) {
        std::vector<FileInfo> entries = volume_.list(folder);
        // Sorting by name makes the order of entries independent of the listing order.
        std::sort(entries.begin(), entries.end(), [](const FileInfo& a, const FileInfo& b) { return a.name < b.name; });
        for (const FileInfo& entry : entries) {
            if (!options_.includeHiddenSystem && (entry.attributes & (attr::Hidden | attr::System))) continue;
            const std::string path = detail::joinPath(folder, entry.name, codePage_);
            // Skips the archive being written when it lies inside a listed folder.
            if (detail::equalsIgnoreCase(path, archivePath_, codePage_)) continue;
            // Without keepPaths, every entry is stored under its bare name.
            std::vector<std::string> components = options_.keepPaths ? prefix : std::vector<std::string>{};
            components.push_back(entry.name);
            if (entry.isFolder) {
                if (!options_.recurse) continue;
                if (options_.keepPaths) addCandidate(path, components, entry);
                // The pattern applies only to files. Subfolders are always descended when recurse
                // is set, and with keepPaths the folder's name extends the prefix.
                addFolderContents(path, options_.keepPaths ? components : prefix, pattern);
            } else if (detail::matchWildcard(pattern, entry.name, codePage_)) {
                addCandidate(path, components, entry);
            }
        }
    }

    void addCandidate(const std::string& path, std::vector<std::string> components, const FileInfo& info) {
        candidates_.push_back({path, std::move(components), info});
    }

    bool replaced(const ArchiveEntry& old) const {
        const std::string oldPath = old.path();
        // Compares stored paths without regard to case, scanning all candidates for each old
        // entry.
        return std::any_of(candidates_.begin(), candidates_.end(), [&](const Candidate& c) {
            return detail::equalsIgnoreCase(pathOf(c.components), oldPath, codePage_);
        });
    }

    // Carries over entries of an existing archive that are not replaced.
    // A damaged one is left as it was: the new file is never committed.
    bool keepExistingEntries(ArchiveWriter& writer) {
        const auto info = volume_.stat(archivePath_);
        // A missing or empty archive has nothing to carry over.
        if (!info || info->size == 0) return true;
        const std::unique_ptr<InputStream> old = volume_.openRead(archivePath_);
        ArchiveReader reader(*old, codePage_);
        try {
            while (const auto entry = reader.next())
                if (!replaced(*entry)) writer.addCopy(reader);
        } catch (const FormatError& e) {
            report_.problems.push_back(std::string("existing archive is damaged, left unchanged: ") + e.what());
            return false;
        }
        return true;
    }

    Volume& volume_;
    int codePage_;
    std::string archivePath_;
    const PackOptions& options_;
    PackReport report_;
    std::vector<Candidate> candidates_;
};

}  // namespace

PackReport addToArchive(Volume& volume, std::string_view archivePath, const std::vector<std::string>& sources,
                        const PackOptions& options) {
    // The archive path is normalized once here, so the self-skip and stat checks compare against
    // the same form.
    return Packer(volume, detail::normalizePath(archivePath, volume.codePage()), options).run(sources);
}

}  // namespace lha
