/*
 * Maps paths of a volume, written with backslashes or slashes, onto files under one folder of a
 * POSIX host. Every public method first passes its path through hostPath, which refuses "." and
 * ".." components. Reads use a stdio stream whose skip seeks where it can. Writes go to a
 * temporary file beside the target; commit() renames it into place, and destruction without commit
 * deletes it. Host mode bits become Folder, Archive and ReadOnly attributes, and setInfo turns
 * them back.
 */
#include <lha/host_volume.h>

#include "dos_time.h"
#include "win_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lha {
namespace {

// Reads errno, so it must run straight after the failing call, before anything else can change
// errno.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
    throw IoError(what + " '" + path + "': " + std::strerror(errno));
}

// Folders get Folder alone and size 0; files get Archive, plus ReadOnly when the owner-write bit
// is clear (mode 0444 gives Archive|ReadOnly).
FileInfo describe(const std::string& name, const struct stat& st) {
    FileInfo info;
    info.name = name;
    info.isFolder = S_ISDIR(st.st_mode);
    info.attributes = info.isFolder ? attr::Folder : attr::Archive;
    if (!(st.st_mode & S_IWUSR) && !info.isFolder) info.attributes |= attr::ReadOnly;
    info.modified = detail::fromUnixTime(static_cast<std::int64_t>(st.st_mtime));
    info.size = info.isFolder ? 0 : static_cast<std::uint64_t>(st.st_size);
    return info;
}

class HostInput final : public InputStream {
public:
    explicit HostInput(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
        if (!file_) fail("cannot open", path);
    }
    ~HostInput() override { std::fclose(file_); }
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
        const std::size_t got = std::fread(buffer, 1, capacity, file_);
        if (got == 0 && std::ferror(file_)) throw IoError("read error");
        return got;
    }
    // Seeks only for a regular file whose position is known; pipes and the like fall back to the
    // base skip. The skip is clamped to what is left: at byte 100 of a 150-byte file, skip(80)
    // moves to 150 and returns 50.
    std::uint64_t skip(std::uint64_t count) override {
        struct stat st {};
        const off_t at = ::ftello(file_);
        if (at < 0 || ::fstat(::fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) return InputStream::skip(count);
        const std::uint64_t left = st.st_size > at ? static_cast<std::uint64_t>(st.st_size - at) : 0;
        const std::uint64_t skipped = std::min(count, left);
        if (::fseeko(file_, at + static_cast<off_t>(skipped), SEEK_SET) != 0) throw IoError("read error");
        return skipped;
    }

private:
    std::FILE* file_;
};

class HostOutput final : public OutputFile {
public:
    // The temporary name sits in the target's folder, so the rename in commit stays within one
    // file system. With no slash, rfind gives npos and npos + 1 wraps to 0, so the prefix is empty
    // and the whole path is the name.
    explicit HostOutput(std::string path) : path_(std::move(path)) {
        const auto slash = path_.rfind('/');
        temp_ = path_.substr(0, slash + 1) + ".kvtmp-" + std::to_string(::getpid()) + "-" + path_.substr(slash + 1);
        file_ = std::fopen(temp_.c_str(), "wb");
        if (!file_) fail("cannot create", temp_);
    }
    // An abandoned or failed write deletes only the temporary file and leaves any existing target
    // as it was.
    ~HostOutput() override {
        if (file_) std::fclose(file_);
        if (!committed_) std::remove(temp_.c_str());
    }
    void write(const std::uint8_t* data, std::size_t size) override {
        if (size && std::fwrite(data, 1, size, file_) != size) fail("cannot write", temp_);
    }
    bool canRewrite() const override { return true; }
    // The flush comes first so that pwrite patches bytes already in the file, and stdio does not
    // later write its buffer over them. pwrite leaves the stream position alone, so later write()
    // calls go on at the end. The loop resumes after partial writes.
    void rewrite(std::uint64_t offset, const std::uint8_t* data, std::size_t size) override {
        if (std::fflush(file_) != 0) fail("cannot write", temp_);
        while (size > 0) {
            const ssize_t n = ::pwrite(::fileno(file_), data, size, static_cast<off_t>(offset));
            if (n <= 0) fail("cannot write", temp_);
            data += n;
            size -= static_cast<std::size_t>(n);
            offset += static_cast<std::uint64_t>(n);
        }
    }
    // After the cut, the stream is moved to the new end so that the next write() continues from
    // there.
    void truncate(std::uint64_t size) override {
        if (std::fflush(file_) != 0 || ::ftruncate(::fileno(file_), static_cast<off_t>(size)) != 0 ||
            ::fseeko(file_, static_cast<off_t>(size), SEEK_SET) != 0)
            fail("cannot write", temp_);
    }
    // file_ is cleared before the result is checked, so the destructor never closes it twice.
    // committed_ is set only after a successful rename, so a failed rename still deletes the
    // temporary file.
    void commit() override {
        const int closed = std::fclose(file_);
        file_ = nullptr;
        if (closed != 0) fail("cannot write", temp_);
        if (std::rename(temp_.c_str(), path_.c_str()) != 0) fail("cannot rename into", path_);
        committed_ = true;
    }

private:
    std::string path_, temp_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};

}  // namespace

// Trailing slashes are dropped, but a lone "/" root is kept.
HostVolume::HostVolume(std::string rootFolder, int codePage) : root_(std::move(rootFolder)), codePage_(codePage) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

// Slashes are turned into backslashes before splitting. With root "/srv", the components "C:",
// "docs" and "a.txt" give "/srv/C/docs/a.txt".
std::string HostVolume::hostPath(std::string_view path) const {
    std::string out = root_;
    std::string normalized(path);
    for (char& c : normalized)
        if (c == '/') c = '\\';
    auto parts = detail::splitPath(normalized, codePage_);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string part = parts[i];
        // Only a first component of exactly two characters ending in ':' loses its colon.
        if (i == 0 && part.size() == 2 && part[1] == ':') part = part.substr(0, 1);
        // Refusing "." and ".." keeps every result below root_.
        if (part == "." || part == "..") throw IoError("path leaves the volume: " + std::string(path));
        out += "/" + part;
    }
    return out;
}

// A missing path, or a non-folder along the way, gives nullopt; any other failure throws. The name
// comes from the volume path, not the host one. ::stat follows links, unlike list.
std::optional<FileInfo> HostVolume::stat(std::string_view path) {
    const std::string host = hostPath(path);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        fail("cannot examine", host);
    }
    return describe(std::string(detail::lastComponent(detail::normalizePath(path, codePage_), codePage_)), st);
}

// Entries come in readdir order, unsorted. Any entry that lstat cannot examine, such as one
// removed since readdir, is skipped.
std::vector<FileInfo> HostVolume::list(std::string_view folder) {
    const std::string host = hostPath(folder);
    DIR* dir = ::opendir(host.c_str());
    if (!dir) fail("cannot list", host);
    std::vector<FileInfo> entries;
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::lstat((host + "/" + name).c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) continue;  // a Windows volume has none; never follow one
        entries.push_back(describe(name, st));
    }
    ::closedir(dir);
    return entries;
}

std::unique_ptr<InputStream> HostVolume::openRead(std::string_view path) {
    return std::make_unique<HostInput>(hostPath(path));
}

std::unique_ptr<OutputFile> HostVolume::create(std::string_view path) {
    return std::make_unique<HostOutput>(hostPath(path));
}

// An existing folder counts as success; an existing file or any other error throws.
void HostVolume::makeFolder(std::string_view path) {
    const std::string host = hostPath(path);
    if (::mkdir(host.c_str(), 0755) == 0) return;
    struct stat st {};
    if (errno == EEXIST && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    fail("cannot create folder", host);
}

// A folder's mode is left alone. For a file, ReadOnly clears all three write bits (0644 becomes
// 0444), and its absence adds owner write only (0444 becomes 0644). Access and modification times
// are both set to `modified`, in whole seconds.
void HostVolume::setInfo(std::string_view path, std::uint8_t attributes, const LocalTime& modified) {
    const std::string host = hostPath(path);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) fail("cannot examine", host);
    if (!S_ISDIR(st.st_mode)) {
        mode_t mode = st.st_mode & 07777;
        mode = (attributes & attr::ReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
        if (::chmod(host.c_str(), mode) != 0) fail("cannot set attributes of", host);
    }
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(detail::toUnixTime(modified));
    times[0].tv_nsec = times[1].tv_nsec = 0;
    if (::utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) fail("cannot set time of", host);
}

}  // namespace lha
