#include "winsim/fs/FileSystem.h"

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

struct FileSystem::Resolution {
    WinPath path;
    fs::path host;
    bool exists = false;
    bool parentExists = false;
    bool isDirectory = false;
};

namespace {

bool isSymlink(const fs::path& p)
{
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

bool isHostDirectory(const fs::path& p)
{
    std::error_code ec;
    auto st = fs::symlink_status(p, ec);
    return !ec && fs::is_directory(st);
}

bool hostExists(const fs::path& p)
{
    std::error_code ec;
    auto st = fs::symlink_status(p, ec);
    return !ec && fs::exists(st);
}

void setHostTime(const fs::path& p, std::time_t t)
{
    struct timespec times[2];
    times[0].tv_sec = t;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::time_t hostTime(const fs::path& p)
{
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return 0;
    return st.st_mtim.tv_sec;
}

// Copies file data in fixed-size pieces (memory does not grow with the
// file), then flushes it. Honours the test seam's injected write fault.
WinError copyData(const fs::path& from, const fs::path& to)
{
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return kErrorAccessDenied;
    struct stat st {};
    ::fstat(in, &st);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return kErrorAccessDenied;
    }
    bool faulted = false;
    std::size_t allowed = io::bytesAllowedBeforeFault(static_cast<std::size_t>(st.st_size), faulted);
    std::vector<char> buffer(1 << 20);
    std::size_t written = 0;
    WinError result = kErrorSuccess;
    while (result == kErrorSuccess) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            result = kErrorAccessDenied;
            break;
        }
        if (n == 0)
            break;
        std::size_t chunk = static_cast<std::size_t>(n);
        if (faulted && written + chunk > allowed) {
            chunk = allowed - written;
            result = kErrorWriteFault;
        }
        for (std::size_t done = 0; done < chunk;) {
            ssize_t w = ::write(out, buffer.data() + done, chunk - done);
            if (w <= 0) {
                result = errno == ENOSPC ? kErrorDiskFull : kErrorWriteFault;
                break;
            }
            done += static_cast<std::size_t>(w);
        }
        written += chunk;
    }
    if (faulted && result == kErrorSuccess && written >= allowed && allowed < static_cast<std::size_t>(st.st_size))
        result = kErrorWriteFault;
    if (result == kErrorSuccess && ::fsync(out) != 0)
        result = kErrorWriteFault;
    ::close(out);
    ::close(in);
    if (result == kErrorSuccess) {
        std::error_code ec;
        if (fs::file_size(to, ec) != static_cast<std::uintmax_t>(st.st_size) || ec)
            result = kErrorWriteFault;
    }
    return result;
}

} // namespace

FileSystem::FileSystem(std::map<char, fs::path> drives, int codePage, fs::path lockFile, Clock clock)
    : drives_(std::move(drives)), codePage_(codePage), lockFile_(std::move(lockFile)), clock_(std::move(clock))
{
}

std::string FileSystem::windowsName(const fs::path& hostEntry) const
{
    return text::fromUtf8(hostEntry.filename().string(), codePage_);
}

std::string FileSystem::hostName(const std::string& windowsName) const
{
    return text::toUtf8(windowsName, codePage_);
}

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
    // Not a long name: perhaps a short one handed out before.
    // Short names are given lazily, so a name never asked for may have none
    // yet: give the folder's entries theirs, then compare.
    if (name.size() <= 12 && name.find('~') != std::string::npos) {
        auto* self = const_cast<FileSystem*>(this);
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (isInternalHostName(entry.path().filename().string()) || isSymlink(entry.path()))
                continue;
            if (text::equalsIgnoreCase(self->shortNameOf(entry.path()), name, codePage_))
                return entry.path();
        }
    }
    return std::nullopt;
}

std::optional<FileSystem::Resolution> FileSystem::resolve(std::string_view winPath, WinError* error) const
{
    auto fail = [&](WinError e) -> std::optional<Resolution> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    auto parsed = WinPath::parse(winPath, codePage_);
    if (!parsed)
        return fail(kErrorInvalidName);
    auto drive = drives_.find(parsed->drive);
    if (drive == drives_.end())
        return fail(kErrorPathNotFound);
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
        if (!r.isDirectory)
            return fail(kErrorPathNotFound);
        auto child = lookupChild(r.host, name);
        if (child && isSymlink(*child))
            return fail(kErrorAccessDenied); // links could lead outside the machine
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
        *error = kErrorSuccess;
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

std::uint32_t FileSystem::readAttributes(const fs::path& host) const
{
    bool dir = isHostDirectory(host);
    auto meta = FolderMeta::load(host.parent_path()).find(host.filename().string());
    std::uint32_t attrs = meta ? meta->attributes : (dir ? 0u : static_cast<std::uint32_t>(kArchive));
    attrs &= ~static_cast<std::uint32_t>(kDirectory);
    return dir ? attrs | kDirectory : attrs;
}

bool FileSystem::writeAttributes(const fs::path& host, std::uint32_t attributes)
{
    io::FileLock lock(lockFile_);
    auto meta = FolderMeta::load(host.parent_path());
    EntryMeta entry = meta.find(host.filename().string()).value_or(EntryMeta{});
    entry.attributes = attributes & (kReadOnly | kHidden | kSystem | kArchive);
    meta.set(host.filename().string(), entry);
    return meta.save();
}

void FileSystem::forgetMeta(const fs::path& host)
{
    io::FileLock lock(lockFile_);
    auto meta = FolderMeta::load(host.parent_path());
    if (meta.find(host.filename().string())) {
        meta.erase(host.filename().string());
        meta.save();
    }
}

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
    WinError err = kErrorSuccess;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->exists)
        return kErrorFileNotFound;
    if (r->path.isRoot())
        return kErrorAccessDenied;
    return writeAttributes(r->host, attributes) ? kErrorSuccess : kErrorWriteFault;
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
    std::set<std::string> taken;
    std::error_code ec;
    for (const auto& sibling : fs::directory_iterator(host.parent_path(), ec)) {
        auto name = windowsName(sibling.path());
        if (fitsEightDotThree(name, codePage_))
            taken.insert(text::toUpper(name, codePage_));
    }
    for (const auto& [name, e] : meta.entries())
        if (!e.shortName.empty())
            taken.insert(text::toUpper(e.shortName, codePage_));
    EntryMeta updated = entry.value_or(EntryMeta{isHostDirectory(host) ? 0u : static_cast<std::uint32_t>(kArchive), {}});
    updated.shortName = makeShortName(longName, codePage_, [&](const std::string& c) { return taken.count(c) > 0; });
    meta.set(key, updated);
    meta.save();
    return updated.shortName;
}

std::string FileSystem::shortPath(std::string_view winPath)
{
    auto r = resolve(winPath, nullptr);
    if (!r || !r->exists)
        return {};
    auto drive = drives_.find(r->path.drive);
    std::string out{winPath.substr(0, 2)};
    fs::path host = drive->second;
    for (const auto& component : r->path.components) {
        host = *lookupChild(host, component);
        out += "\\" + shortNameOf(host);
    }
    return r->path.isRoot() ? out + "\\" : out;
}

std::vector<FindData> FileSystem::find(std::string_view pattern, std::uint32_t attributeMask, WinError* error)
{
    std::vector<FindData> found;
    // The last component may hold '*' and '?', which a path may not: split first.
    std::string text(pattern);
    std::size_t cut = text.find_last_of("\\/");
    if (cut == std::string::npos) {
        if (error)
            *error = kErrorInvalidName;
        return found;
    }
    std::string folderPart = text.substr(0, cut + 1);
    std::string namePattern = text.substr(cut + 1);
    if (namePattern.empty())
        namePattern = "*.*";
    WinError err = kErrorSuccess;
    auto folder = resolve(folderPart, &err);
    if (!folder || !folder->exists || !folder->isDirectory) {
        if (error)
            *error = folder ? kErrorPathNotFound : err;
        return found;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder->host, ec)) {
        if (isInternalHostName(entry.path().filename().string()) || isSymlink(entry.path()))
            continue;
        std::string name = windowsName(entry.path());
        if (!matchesWildcard(namePattern, name, codePage_))
            continue;
        std::uint32_t attrs = readAttributes(entry.path());
        if ((attrs & kDirectory) && !(attributeMask & kDirectory))
            continue;
        if ((attrs & kHidden) && !(attributeMask & kHidden))
            continue;
        if ((attrs & kSystem) && !(attributeMask & kSystem))
            continue;
        FindData data;
        data.name = name;
        data.attributes = attrs;
        data.size = (attrs & kDirectory) ? 0 : fs::file_size(entry.path(), ec);
        data.writeTime = hostTime(entry.path());
        found.push_back(std::move(data));
    }
    std::sort(found.begin(), found.end(), [this](const FindData& a, const FindData& b) {
        return text::toUpper(a.name, codePage_) < text::toUpper(b.name, codePage_);
    });
    for (auto& data : found)
        data.shortName = shortNameOf(folder->host / hostName(data.name));
    if (error)
        *error = found.empty() ? kErrorFileNotFound : kErrorSuccess;
    return found;
}

void FileSystem::touch(const fs::path& host) const { setHostTime(host, clock_()); }

WinError FileSystem::copyFile(std::string_view source, std::string_view target, bool failIfExists)
{
    WinError err = kErrorSuccess;
    auto from = resolve(source, &err);
    if (!from)
        return err;
    if (!from->exists)
        return kErrorFileNotFound;
    if (from->isDirectory)
        return kErrorAccessDenied;
    auto to = resolve(target, &err);
    if (!to)
        return err;
    if (!to->parentExists)
        return kErrorPathNotFound;
    if (to->exists) {
        if (to->isDirectory)
            return kErrorAccessDenied;
        if (failIfExists)
            return kErrorFileExists;
        if (readAttributes(to->host) & kReadOnly)
            return kErrorAccessDenied;
        if (to->host == from->host)
            return kErrorSuccess;
    }
    const std::uint32_t attrs = readAttributes(from->host);
    const std::time_t time = hostTime(from->host);
    fs::path temp = to->host.parent_path() / (".copy:" + std::to_string(::getpid()) + ".tmp");
    err = copyData(from->host, temp);
    if (err != kErrorSuccess) {
        std::error_code ec;
        fs::remove(temp, ec);
        return err;
    }
    setHostTime(temp, time);
    if (::rename(temp.c_str(), to->host.c_str()) != 0) {
        std::error_code ec;
        fs::remove(temp, ec);
        return kErrorAccessDenied;
    }
    return writeAttributes(to->host, attrs) ? kErrorSuccess : kErrorWriteFault;
}

WinError FileSystem::deleteFile(std::string_view winPath)
{
    WinError err = kErrorSuccess;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->exists)
        return r->parentExists ? kErrorFileNotFound : kErrorPathNotFound;
    if (r->isDirectory || (readAttributes(r->host) & kReadOnly))
        return kErrorAccessDenied;
    std::error_code ec;
    if (!fs::remove(r->host, ec))
        return kErrorAccessDenied;
    forgetMeta(r->host);
    return kErrorSuccess;
}

WinError FileSystem::moveFile(std::string_view source, std::string_view target)
{
    WinError err = kErrorSuccess;
    auto from = resolve(source, &err);
    if (!from)
        return err;
    if (!from->exists)
        return kErrorFileNotFound;
    auto to = resolve(target, &err);
    if (!to)
        return err;
    if (!to->parentExists)
        return kErrorPathNotFound;
    if (to->exists && to->host != from->host)
        return kErrorAlreadyExists;
    if (from->isDirectory && (to->host.string() + "/").rfind(from->host.string() + "/", 0) == 0 && to->host != from->host)
        return kErrorAccessDenied; // a folder cannot move into itself
    if (::rename(from->host.c_str(), to->host.c_str()) != 0)
        return kErrorAccessDenied;
    moveMeta(from->host, to->host);
    return kErrorSuccess;
}

WinError FileSystem::createDirectory(std::string_view winPath)
{
    WinError err = kErrorSuccess;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (r->exists)
        return kErrorAlreadyExists;
    if (!r->parentExists)
        return kErrorPathNotFound;
    std::error_code ec;
    if (!fs::create_directory(r->host, ec))
        return kErrorAccessDenied;
    touch(r->host);
    return kErrorSuccess;
}

WinError FileSystem::removeDirectory(std::string_view winPath)
{
    WinError err = kErrorSuccess;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->exists)
        return kErrorFileNotFound;
    if (!r->isDirectory || r->path.isRoot() || (readAttributes(r->host) & kReadOnly))
        return kErrorAccessDenied;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(r->host, ec))
        if (!isInternalHostName(entry.path().filename().string()))
            return kErrorDirNotEmpty;
    return removeTree(r->host); // only winsim's own side files are left in it
}

WinError FileSystem::removeTree(const fs::path& host)
{
    std::error_code ec;
    fs::remove_all(host, ec);
    if (ec)
        return kErrorAccessDenied;
    forgetMeta(host);
    return kErrorSuccess;
}

WinError FileSystem::removeMatches(const std::string& pattern, bool foldersOnly)
{
    const std::string folder = pattern.substr(0, pattern.find_last_of("\\/") + 1);
    bool any = false;
    for (const auto& entry : find(pattern, kDirectory | kHidden | kSystem)) {
        if (foldersOnly && !(entry.attributes & kDirectory))
            continue;
        any = true;
        if (auto host = hostPath(folder + entry.name))
            removeTree(*host);
    }
    return any ? kErrorSuccess : (foldersOnly ? kErrorPathNotFound : kErrorFileNotFound);
}

WinError FileSystem::removeNamed(std::string_view winPath, bool folderOnly)
{
    WinError err = kErrorSuccess;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->exists || (folderOnly && !r->isDirectory))
        return folderOnly ? kErrorPathNotFound : kErrorFileNotFound;
    if (r->path.isRoot())
        return kErrorAccessDenied;
    return removeTree(r->host);
}

WinError FileSystem::deleteFolderForced(std::string_view winPath)
{
    const std::string text(winPath);
    if (hasWildcard(text.substr(text.find_last_of("\\/") + 1)))
        return removeMatches(text, true);
    return removeNamed(winPath, true);
}

WinError FileSystem::deleteMatching(std::string_view pattern)
{
    const std::string text(pattern);
    if (hasWildcard(text.substr(text.find_last_of("\\/") + 1)))
        return removeMatches(text, false);
    return removeNamed(pattern, false);
}

std::optional<std::string> FileSystem::readFile(std::string_view winPath) const
{
    auto r = resolve(winPath, nullptr);
    if (!r || !r->exists || r->isDirectory)
        return std::nullopt;
    return io::readFile(r->host);
}

WinError FileSystem::writeFile(std::string_view winPath, std::string_view data)
{
    WinError err = kErrorSuccess;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->parentExists)
        return kErrorPathNotFound;
    if (r->exists && (r->isDirectory || (readAttributes(r->host) & kReadOnly)))
        return kErrorAccessDenied;
    if (!io::writeFileAtomically(r->host, data))
        return kErrorWriteFault;
    touch(r->host);
    return kErrorSuccess;
}

WinError FileSystem::appendFile(std::string_view winPath, std::string_view data)
{
    auto existing = readFile(winPath);
    return writeFile(winPath, existing.value_or(std::string()) + std::string(data));
}

} // namespace winsim
