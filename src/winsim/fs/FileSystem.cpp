/*
 * Maps Windows paths onto host folders. Each drive letter names a host folder, and resolve walks a
 * path component by component, matching each case-insensitively in the machine's code page, by
 * long name or by short 8.3 name. Attributes and given short names live in a side file per folder
 * (FolderMeta). Reads load it without a lock; changes take the lock file, reload, change and save,
 * so processes sharing the machine do not lose each other's changes. Short names are given lazily,
 * in name order, when asked for or when a wildcard search needs them.
 */
#include "winsim/fs/FileSystem.h"

#include "winsim/fs/HostEntry.h"
#include "winsim/fs/MetaStore.h"
#include "winsim/fs/ShortName.h"
#include "winsim/fs/Wildcard.h"
#include "winsim/io/HostFile.h"
#include "winsim/text/CodePage.h"

#include <algorithm>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace winsim {

using namespace host;

FileSystem::FileSystem(std::map<char, fs::path> drives, int codePage, fs::path lockFile, Clock clock)
    : drives_(std::move(drives)), codePage_(codePage), lockFile_(std::move(lockFile)), clock_(std::move(clock))
{
}

// Host names are UTF-8, and Windows sees them in the machine's code page.
std::string FileSystem::windowsName(const fs::path& hostEntry) const
{
    return text::fromUtf8(hostEntry.filename().string(), codePage_);
}

std::string FileSystem::hostName(const std::string& windowsName) const { return text::toUtf8(windowsName, codePage_); }

// Sorts by upper-cased Windows name, with ties broken by host path, and skips internal side files
// and symbolic links. This order decides which entry is given a short name first.
std::vector<fs::path> FileSystem::entriesInNameOrder(const fs::path& folder) const
{
    std::vector<std::pair<std::string, fs::path>> keyed;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (!isInternalHostName(entry.path().filename().string()) && !isSymlink(entry.path()))
            keyed.emplace_back(text::toUpper(windowsName(entry.path()), codePage_), entry.path());
    std::sort(keyed.begin(), keyed.end());
    std::vector<fs::path> entries;
    entries.reserve(keyed.size());
    for (auto& [key, entry] : keyed)
        entries.push_back(std::move(entry));
    return entries;
}

// Tries the exact host name first, then a case-insensitive scan of the long names, then short
// names.
std::optional<fs::path> FileSystem::lookupChild(const fs::path& folder, const std::string& name) const
{
    fs::path direct = folder / hostName(name);
    if (hostExists(direct))
        return direct;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (isInternalHostName(entry.path().filename().string()))
            continue;
        if (text::equalsIgnoreCase(windowsName(entry.path()), name, codePage_))
            return entry.path();
    }
    // Not a long name: perhaps a short one. Short names are given lazily, so
    // an entry may have none yet; it is compared with the name it would get
    // if the folder's entries were named now in name order, as a directory
    // search names them. A lookup is a query: nothing is written.
    if (name.size() <= 12 && name.find('~') != std::string::npos) {
        const auto meta = FolderMeta::load(folder);
        // shortNameIn adds each name it gives to taken, so later entries in this loop avoid names
        // given to earlier ones, as a real naming pass would.
        std::set<std::string> taken = takenShortNames(folder, meta);
        for (const auto& entry : entriesInNameOrder(folder))
            if (text::equalsIgnoreCase(shortNameIn(entry, meta, taken), name, codePage_))
                return entry;
    }
    return std::nullopt;
}

// Starts at the drive root, which exists and is a folder. Once a component is missing, the rest
// are appended as host names. parentExists stays true only when the first missing component is the
// last one. For "C:\NEW\A.TXT" with NEW missing, parentExists is false; for "C:\NEW" alone, it is
// true.
std::optional<FileSystem::Resolution> FileSystem::resolve(std::string_view winPath, WinError* error) const
{
    auto fail = [&](WinError e) -> std::optional<Resolution> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    auto parsed = WinPath::parse(winPath, codePage_);
    if (!parsed)
        return fail(ERROR_INVALID_NAME);
    auto drive = drives_.find(parsed->drive);
    if (drive == drives_.end())
        return fail(ERROR_PATH_NOT_FOUND);
    Resolution r;
    r.path = *parsed;
    r.host = drive->second;
    r.exists = true;
    r.isDirectory = true;
    r.parentExists = true;
    for (std::size_t i = 0; i < parsed->components.size(); ++i) {
        const auto& name = parsed->components[i];
        const bool last = i + 1 == parsed->components.size();
        if (!r.exists) {
            if (!last)
                r.parentExists = false;
            r.host /= hostName(name);
            continue;
        }
        // A component below a file fails: "C:\A.TXT\B" gives PATH_NOT_FOUND.
        if (!r.isDirectory)
            return fail(ERROR_PATH_NOT_FOUND);
        auto child = lookupChild(r.host, name);
        if (child && isSymlink(*child))
            return fail(ERROR_ACCESS_DENIED); // links could lead outside the machine
        if (child) {
            r.host = *child;
            r.isDirectory = isHostDirectory(*child);
        } else {
            r.host /= hostName(name);
            r.exists = false;
            r.isDirectory = false;
            r.parentExists = last;
        }
    }
    if (error)
        *error = ERROR_SUCCESS;
    return r;
}

std::optional<fs::path> FileSystem::hostPath(std::string_view winPath, WinError* error) const
{
    auto r = resolve(winPath, error);
    if (!r)
        return std::nullopt;
    return r->host;
}

bool FileSystem::exists(std::string_view winPath) const
{
    auto r = resolve(winPath, nullptr);
    return r && r->exists;
}

bool FileSystem::isDirectory(std::string_view winPath) const
{
    auto r = resolve(winPath, nullptr);
    return r && r->exists && r->isDirectory;
}

namespace {

// An entry's attributes as its folder's side file holds them (archive for a
// file the side file does not know yet), kDirectory as the host tells.
std::uint32_t attributesIn(const FolderMeta& folderMeta, const fs::path& host)
{
    bool dir = isHostDirectory(host);
    auto meta = folderMeta.find(host.filename().string());
    std::uint32_t attrs = meta ? meta->attributes : (dir ? 0u : static_cast<std::uint32_t>(kArchive));
    attrs &= ~static_cast<std::uint32_t>(kDirectory);
    return dir ? attrs | kDirectory : attrs;
}

} // namespace

// Loads the parent folder's side file on every call, without the lock.
std::uint32_t FileSystem::readAttributes(const fs::path& host) const
{
    return attributesIn(FolderMeta::load(host.parent_path()), host);
}

// Only read-only, hidden, system and archive are stored, so a directory bit passed in is dropped.
// A short name already given is kept.
bool FileSystem::writeAttributes(const fs::path& host, std::uint32_t attributes)
{
    io::FileLock lock(lockFile_);
    auto meta = FolderMeta::load(host.parent_path());
    EntryMeta entry = meta.find(host.filename().string()).value_or(EntryMeta{});
    entry.attributes = attributes & (kReadOnly | kHidden | kSystem | kArchive);
    meta.set(host.filename().string(), entry);
    return meta.save();
}

// Saves only when the side file knew the entry.
void FileSystem::forgetMeta(const fs::path& host)
{
    io::FileLock lock(lockFile_);
    auto meta = FolderMeta::load(host.parent_path());
    if (meta.find(host.filename().string())) {
        meta.erase(host.filename().string());
        meta.save();
    }
}

// Carries only the attributes; the short name is dropped, so the entry is named again in its new
// folder. The source is saved before the target is loaded, so a move within one folder keeps the
// erase.
void FileSystem::moveMeta(const fs::path& from, const fs::path& to)
{
    io::FileLock lock(lockFile_);
    auto source = FolderMeta::load(from.parent_path());
    auto entry = source.find(from.filename().string());
    if (!entry)
        return;
    source.erase(from.filename().string());
    source.save();
    auto target = FolderMeta::load(to.parent_path());
    target.set(to.filename().string(), EntryMeta{entry->attributes, {}});
    target.save();
}

// The drive root is reported as a plain folder without reading a side file, since its parent is
// outside the machine.
std::optional<std::uint32_t> FileSystem::attributes(std::string_view winPath) const
{
    auto r = resolve(winPath, nullptr);
    if (!r || !r->exists)
        return std::nullopt;
    if (r->path.isRoot())
        return kDirectory;
    return readAttributes(r->host);
}

WinError FileSystem::setAttributes(std::string_view winPath, std::uint32_t attributes)
{
    WinError err = ERROR_SUCCESS;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->exists)
        return ERROR_FILE_NOT_FOUND;
    if (r->path.isRoot())
        return ERROR_ACCESS_DENIED;
    return writeAttributes(r->host, attributes) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

std::optional<std::uint64_t> FileSystem::fileSize(std::string_view winPath) const
{
    auto r = resolve(winPath, nullptr);
    if (!r || !r->exists || r->isDirectory)
        return std::nullopt;
    std::error_code ec;
    auto size = fs::file_size(r->host, ec);
    if (ec)
        return std::nullopt;
    return size;
}

// A long name that fits 8.3 is its own short name, upper-cased. Otherwise a stored name is looked
// for first without the lock. Only when none exists is the side file reloaded under the lock,
// checked again, and a name given and saved.
std::string FileSystem::shortNameOf(const fs::path& host)
{
    const std::string key = host.filename().string();
    const std::string longName = windowsName(host);
    if (fitsEightDotThree(longName, codePage_))
        return text::toUpper(longName, codePage_);
    {
        auto meta = FolderMeta::load(host.parent_path());
        auto entry = meta.find(key);
        if (entry && !entry->shortName.empty())
            return entry->shortName;
    }
    io::FileLock lock(lockFile_);
    auto meta = FolderMeta::load(host.parent_path());
    auto entry = meta.find(key);
    if (entry && !entry->shortName.empty())
        return entry->shortName; // given meanwhile by another process
    std::set<std::string> taken = takenShortNames(host.parent_path(), meta);
    EntryMeta updated =
        entry.value_or(EntryMeta{isHostDirectory(host) ? 0u : static_cast<std::uint32_t>(kArchive), {}});
    updated.shortName = shortNameIn(host, meta, taken);
    meta.set(key, updated);
    meta.save();
    return updated.shortName;
}

// Taken names are the upper-cased long names of siblings that fit 8.3, plus every short name
// already stored in the side file.
std::set<std::string> FileSystem::takenShortNames(const fs::path& folder, const FolderMeta& meta) const
{
    std::set<std::string> taken;
    std::error_code ec;
    for (const auto& sibling : fs::directory_iterator(folder, ec)) {
        auto name = windowsName(sibling.path());
        if (fitsEightDotThree(name, codePage_))
            taken.insert(text::toUpper(name, codePage_));
    }
    for (const auto& [name, e] : meta.entries())
        if (!e.shortName.empty())
            taken.insert(text::toUpper(e.shortName, codePage_));
    return taken;
}

// Gives a name without saving it. The caller stores it, and adding it to taken keeps the next
// entry of the same pass from getting it too.
std::string FileSystem::shortNameIn(const fs::path& host, const FolderMeta& meta, std::set<std::string>& taken) const
{
    const std::string longName = windowsName(host);
    if (fitsEightDotThree(longName, codePage_))
        return text::toUpper(longName, codePage_);
    if (auto entry = meta.find(host.filename().string()); entry && !entry->shortName.empty())
        return entry->shortName;
    std::string given = makeShortName(longName, codePage_, [&](const std::string& c) { return taken.count(c) > 0; });
    taken.insert(text::toUpper(given, codePage_));
    return given;
}

// Answers an empty string for a path that is unparsable or missing. The drive letter and colon are
// copied as typed, and each component is replaced by its short name, which may give and save one.
// The drive root ends with a backslash, as in "C:\".
std::string FileSystem::shortPath(std::string_view winPath)
{
    auto r = resolve(winPath, nullptr);
    if (!r || !r->exists)
        return {};
    auto drive = drives_.find(r->path.drive);
    std::string out{winPath.substr(0, 2)};
    fs::path host = drive->second;
    for (const auto& component : r->path.components) {
        // Each component was just found by resolve, so lookupChild is expected to find it again.
        host = *lookupChild(host, component);
        out += "\\" + shortNameOf(host);
    }
    return r->path.isRoot() ? out + "\\" : out;
}

FindData FileSystem::findData(const fs::path& host, std::uint32_t attributes, std::string shortName) const
{
    FindData data;
    data.name = windowsName(host);
    data.shortName = std::move(shortName);
    data.attributes = attributes;
    std::error_code ec;
    // Folders report size 0.
    data.size = (data.attributes & kDirectory) ? 0 : fs::file_size(host, ec);
    data.writeTime = hostTime(host);
    return data;
}

// Gives short names, in the order of entries, to every entry whose long name does not fit 8.3 and
// that has none stored. A check without the lock returns early when nothing is missing, so
// searching a folder that is already named writes nothing. The check is repeated under the lock,
// since another process may have given some names meanwhile.
void FileSystem::nameUnnamedEntries(const fs::path& folder, const std::vector<fs::path>& entries)
{
    auto unnamed = [&](const FolderMeta& meta, const fs::path& entry) {
        if (fitsEightDotThree(windowsName(entry), codePage_))
            return false;
        const auto stored = meta.find(entry.filename().string());
        return !stored || stored->shortName.empty();
    };
    {
        const auto meta = FolderMeta::load(folder);
        if (std::none_of(entries.begin(), entries.end(), [&](const fs::path& e) { return unnamed(meta, e); }))
            return;
    }
    io::FileLock lock(lockFile_);
    auto meta = FolderMeta::load(folder);
    std::set<std::string> taken = takenShortNames(folder, meta);
    for (const auto& entry : entries) {
        if (!unnamed(meta, entry))
            continue;
        EntryMeta updated =
            meta.find(entry.filename().string())
                .value_or(EntryMeta{isHostDirectory(entry) ? 0u : static_cast<std::uint32_t>(kArchive), {}});
        updated.shortName = shortNameIn(entry, meta, taken);
        meta.set(entry.filename().string(), updated);
    }
    meta.save();
}

std::vector<FindData> FileSystem::find(std::string_view pattern, std::uint32_t attributeMask, WinError* error)
{
    std::vector<FindData> found;
    auto finish = [&](WinError e) {
        if (error)
            *error = e;
        return std::move(found);
    };
    // The last component may hold '*' and '?', which a path may not: split
    // first, at the last separator that is a character of its own.
    const std::string path(pattern);
    const std::size_t cut = text::findLastSeparator(path, codePage_);
    // A pattern without a separator, such as "*.TXT", is refused: the folder must be named.
    if (cut == std::string::npos)
        return finish(ERROR_INVALID_NAME);
    const std::string folderPart = path.substr(0, cut + 1);
    std::string namePattern = path.substr(cut + 1);
    // A pattern ending in a separator, such as "C:\TMP\", lists everything, as "*.*" would.
    if (namePattern.empty())
        namePattern = "*.*";
    WinError err = ERROR_SUCCESS;
    auto folder = resolve(folderPart, &err);
    // A missing folder, or a file named as a folder, gives PATH_NOT_FOUND; an unparsable one gives
    // resolve's error.
    if (!folder || !folder->exists || !folder->isDirectory)
        return finish(folder ? ERROR_PATH_NOT_FOUND : err);

    // Folders, hidden entries and system entries are listed only when the mask holds the same bit,
    // and any other entry is always listed. With mask 0, a hidden file is skipped and a read-only
    // file is listed.
    auto wanted = [&](std::uint32_t attrs) {
        return !((attrs & kDirectory) && !(attributeMask & kDirectory)) &&
               !((attrs & kHidden) && !(attributeMask & kHidden)) && !((attrs & kSystem) && !(attributeMask & kSystem));
    };

    if (!hasWildcard(namePattern)) {
        // One name, long or short, resolved as any path is (trailing dots
        // and blanks dropped as Windows drops them).
        auto entry = resolve(path, nullptr);
        // The drive root has no name, so "C:\" alone finds nothing.
        if (entry && entry->exists && !entry->path.isRoot()) {
            const std::uint32_t attrs = readAttributes(entry->host);
            if (wanted(attrs))
                found.push_back(findData(entry->host, attrs, shortNameOf(entry->host)));
        }
        return finish(found.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
    }

    // A pattern matches an entry by its long name or by its short name, as
    // FindFirstFile does: "C:\MYDOCU~1\*.DOC" finds "Quarterly report.doc".
    // Short names are compared only once every entry has one for good, so a
    // search and a later lookup agree on which entry a short name means.
    const std::vector<fs::path> entries = entriesInNameOrder(folder->host);
    nameUnnamedEntries(folder->host, entries);
    const auto meta = FolderMeta::load(folder->host);
    for (const auto& entry : entries) {
        const std::string name = windowsName(entry);
        const bool eightDotThree = fitsEightDotThree(name, codePage_);
        // A name that fits 8.3 is its own short name, upper-cased, and needs no side-file lookup.
        const auto stored = eightDotThree ? std::nullopt : meta.find(entry.filename().string());
        const std::string shortName = eightDotThree ? text::toUpper(name, codePage_)
                                      : stored      ? stored->shortName
                                                    : std::string();
        // The short name is tried only when it differs from the long name, that is, when the long
        // name does not fit 8.3.
        if (!matchesWildcard(namePattern, name, codePage_) &&
            (eightDotThree || shortName.empty() || !matchesWildcard(namePattern, shortName, codePage_)))
            continue;
        const std::uint32_t attrs = attributesIn(meta, entry);
        if (!wanted(attrs))
            continue;
        // An empty short name means none was stored even after nameUnnamedEntries, so shortNameOf
        // gives one now.
        found.push_back(findData(entry, attrs, shortName.empty() ? shortNameOf(entry) : shortName));
    }
    return finish(found.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
}

} // namespace winsim
