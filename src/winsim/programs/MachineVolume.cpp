/*
 * Implements lha::Volume on top of the machine's file system. Names, attributes, listings and
 * folders go through machine_.files(), while file bytes move through io::hostCalls() on the mapped
 * host paths. HostInput reads a file and can report progress to the registered observer.
 * MachineOutput writes to a temporary file beside the target and renames it over the target only
 * in commit(). A write that fails or is abandoned therefore leaves the target as it was, and the
 * temporary file is deleted. Times pass between time_t and lha::LocalTime as UTC fields, so no
 * host time zone shifts them.
 */
#include "winsim/programs/MachineVolume.h"

#include "winsim/io/HostCalls.h"
#include "winsim/text/CodePage.h"

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace winsim {
namespace {

lha::LocalTime toLocalTime(std::time_t t)
{
    std::tm tm{};
    ::gmtime_r(&t, &tm); // the machine keeps its local wall time this way
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::time_t fromLocalTime(const lha::LocalTime& lt)
{
    std::tm tm{};
    tm.tm_year = lt.year - 1900;
    tm.tm_mon = lt.month - 1;
    tm.tm_mday = lt.day;
    tm.tm_hour = lt.hour;
    tm.tm_min = lt.minute;
    tm.tm_sec = lt.second;
    // The inverse of toLocalTime: timegm reads the fields as UTC, so a round trip keeps them
    // unchanged.
    return ::timegm(&tm);
}

lha::FileInfo toInfo(const FindData& data)
{
    lha::FileInfo info;
    info.name = data.name;
    info.isFolder = (data.attributes & kDirectory) != 0;
    // Only the low eight attribute bits fit the archive's attribute byte.
    info.attributes = static_cast<std::uint8_t>(data.attributes & 0xFF);
    info.modified = toLocalTime(data.writeTime);
    info.size = data.size;
    return info;
}

class HostInput : public lha::InputStream {
public:
    // `told` (may be empty) hears how much has been read: after each
    // MachineVolume::kReadStep bytes, and once at the file's end.
    HostInput(int fd, std::uint64_t size, std::function<void(std::uint64_t read)> told)
        : fd_(fd), size_(size), told_(std::move(told))
    {
    }
    // HostInput owns the descriptor and closes it when the stream is destroyed.
    ~HostInput() override { io::hostCalls().close(fd_); }
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override
    {
        ssize_t n = io::hostCalls().read(fd_, buffer, capacity);
        if (n < 0)
            throw lha::IoError("read failed");
        read_ += static_cast<std::uint64_t>(n);
        // With kReadStep at 4 MiB and a 10 MiB file, reports come at the first reads reaching 4
        // MiB and 8 MiB, and at 10 MiB. The read_ > lastTold_ test stops a second report for the
        // zero-byte read at end of file.
        if (told_ && read_ > lastTold_ && (read_ - lastTold_ >= MachineVolume::kReadStep || read_ >= size_ || n == 0)) {
            lastTold_ = read_;
            told_(read_);
        }
        return static_cast<std::size_t>(n);
    }

private:
    int fd_;
    std::uint64_t size_;
    std::function<void(std::uint64_t)> told_;
    std::uint64_t read_ = 0, lastTold_ = 0;
};

// Written beside the target under a temporary name; commit() renames it into
// place through winsim, which refuses read-only targets as Windows does.
class MachineOutput : public lha::OutputFile {
public:
    MachineOutput(Machine& machine, std::string path, fs::path temp, int fd)
        : machine_(machine), path_(std::move(path)), temp_(std::move(temp)), fd_(fd)
    {
    }
    // Also runs after a failed commit, closing the descriptor if still open and deleting the
    // temporary file unless the rename succeeded.
    ~MachineOutput() override
    {
        if (fd_ >= 0)
            io::hostCalls().close(fd_);
        if (!committed_)
            io::hostCalls().unlink(temp_.c_str());
    }
    void write(const std::uint8_t* data, std::size_t size) override
    {
        // Loops over short writes; a write that returns 0 or fails aborts with an IoError.
        while (size > 0) {
            ssize_t n = io::hostCalls().write(fd_, data, size);
            if (n <= 0)
                throw lha::IoError("cannot write " + path_);
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }
    // The archiver fills in each entry's header once its data is written,
    // so an archive never has to be held in memory.
    bool canRewrite() const override { return true; }
    void rewrite(std::uint64_t offset, const std::uint8_t* data, std::size_t size) override
    {
        while (size > 0) {
            // Writes at the given offset, looping over short writes in the same way as write.
            ssize_t n = io::hostCalls().writeAt(fd_, data, size, static_cast<off_t>(offset));
            if (n <= 0)
                throw lha::IoError("cannot write " + path_);
            data += n;
            size -= static_cast<std::size_t>(n);
            offset += static_cast<std::uint64_t>(n);
        }
    }
    void truncate(std::uint64_t size) override
    {
        // The seek to the new size makes later writes continue at the truncated end.
        if (io::hostCalls().truncate(fd_, static_cast<off_t>(size)) != 0 ||
            ::lseek(fd_, static_cast<off_t>(size), SEEK_SET) < 0)
            throw lha::IoError("cannot write " + path_);
    }
    void commit() override
    {
        auto& calls = io::hostCalls();
        // fsync runs before close so that a failed flush is caught before the rename. fd_ is set
        // to -1 on both paths, so the destructor does not close it twice.
        const bool flushed = calls.fsync(fd_) == 0;
        if (calls.close(fd_) != 0 || !flushed) {
            fd_ = -1;
            throw lha::IoError("cannot write " + path_);
        }
        fd_ = -1;
        auto& files = machine_.files();
        // Checked only after the data is written: a read-only target or a folder is refused, and
        // the destructor then removes the temporary file.
        if (auto attrs = files.attributes(path_); attrs && (*attrs & (kReadOnly | kDirectory)))
            throw lha::IoError("cannot replace " + path_ + ": read-only or a folder");
        auto host = files.hostPath(path_);
        // The temporary file is in the target's folder, so the rename replaces the target in one
        // step.
        if (!host || calls.rename(temp_.c_str(), host->c_str()) != 0)
            throw lha::IoError("cannot write " + path_);
        committed_ = true;
    }

private:
    Machine& machine_;
    std::string path_;
    fs::path temp_;
    int fd_;
    bool committed_ = false;
};

} // namespace

std::optional<lha::FileInfo> MachineVolume::stat(std::string_view path)
{
    auto& files = machine_.files();
    auto attrs = files.attributes(path);
    if (!attrs)
        return std::nullopt;
    lha::FileInfo info;
    const std::string whole(path);
    // The name is the part after the last separator, which is found with the code page so that a
    // trail byte equal to '\' does not split it.
    const auto cut = text::findLastSeparator(whole, files.codePage());
    info.name = cut == std::string::npos ? whole : whole.substr(cut + 1);
    info.isFolder = (*attrs & kDirectory) != 0;
    info.attributes = static_cast<std::uint8_t>(*attrs & 0xFF);
    // A size that cannot be read counts as 0.
    info.size = files.fileSize(path).value_or(0);
    struct stat st {};
    // lstat reads the entry's own time; with no host path or a failed lstat, modified keeps its
    // default.
    if (auto host = files.hostPath(path); host && ::lstat(host->c_str(), &st) == 0)
        info.modified = toLocalTime(st.st_mtim.tv_sec);
    return info;
}

std::vector<lha::FileInfo> MachineVolume::list(std::string_view folder)
{
    std::string pattern(folder);
    // "C:\DATA" becomes "C:\DATA\*.*"; a folder already ending in a separator gets just "*.*".
    if (!text::endsWithSeparator(pattern, machine_.codePage()))
        pattern += '\\';
    pattern += "*.*";
    std::vector<lha::FileInfo> out;
    // The folder, hidden and system bits are passed as the search mask.
    for (const auto& data : machine_.files().find(pattern, kDirectory | kHidden | kSystem))
        out.push_back(toInfo(data));
    return out;
}

std::unique_ptr<lha::InputStream> MachineVolume::openRead(std::string_view path)
{
    auto& files = machine_.files();
    auto host = files.hostPath(path);
    // Folders and missing files are refused before anything is opened.
    if (!host || !files.exists(path) || files.isDirectory(path))
        throw lha::IoError("cannot open " + std::string(path));
    int fd = io::hostCalls().open(host->c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        throw lha::IoError("cannot open " + std::string(path));
    // Without an observer the size is not looked up and progress is never reported.
    if (!readObserver_)
        return std::make_unique<HostInput>(fd, 0, nullptr);
    struct stat info {};
    // If fstat fails, the size is taken as 0.
    const std::uint64_t size = ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    readObserver_(path, size, 0);
    return std::make_unique<HostInput>(
        fd, size,
        [observer = readObserver_, name = std::string(path), size](std::uint64_t read) { observer(name, size, read); });
}

std::unique_ptr<lha::OutputFile> MachineVolume::create(std::string_view path)
{
    WinError error = ERROR_SUCCESS;
    auto host = machine_.files().hostPath(path, &error);
    // The parent folder must already exist; create does not make folders.
    if (!host || !fs::is_directory(host->parent_path()))
        throw lha::IoError("cannot create " + std::string(path));
    // Seeded once and shared by every call of create.
    static std::mt19937 rng{std::random_device{}()};
    // Named from the process id and a random number, for example ".lha:1234-987654.tmp", so
    // concurrent writers in the same folder get different temporary files.
    fs::path temp = host->parent_path() / (".lha:" + std::to_string(::getpid()) + "-" + std::to_string(rng()) + ".tmp");
    int fd = io::hostCalls().open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw lha::IoError("cannot create " + std::string(path));
    return std::make_unique<MachineOutput>(machine_, std::string(path), temp, fd);
}

void MachineVolume::makeFolder(std::string_view path)
{
    auto& files = machine_.files();
    // An existing folder is accepted without error.
    if (files.isDirectory(path))
        return;
    if (files.createDirectory(path) != ERROR_SUCCESS)
        throw lha::IoError("cannot make folder " + std::string(path));
}

void MachineVolume::setInfo(std::string_view path, std::uint8_t attributes, const lha::LocalTime& modified)
{
    auto& files = machine_.files();
    if (auto host = files.hostPath(path)) {
        struct timespec times[2];
        // Access and modification times are both set to the archived time. A failure to set them
        // is ignored; only the attribute step can throw.
        times[0].tv_sec = fromLocalTime(modified);
        times[0].tv_nsec = 0;
        times[1] = times[0];
        ::utimensat(AT_FDCWD, host->c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    // Only the read-only, hidden, system and archive bits are applied; the folder bit and the
    // others are dropped.
    if (files.setAttributes(path, attributes & (kReadOnly | kHidden | kSystem | kArchive)) != ERROR_SUCCESS)
        throw lha::IoError("cannot set attributes of " + std::string(path));
}

} // namespace winsim
