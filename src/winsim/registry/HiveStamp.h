#pragma once
// Telling one version of a hive file from another without reading it, and
// knowing which version this machine's registry wrote last.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace winsim::reg {

// A file's identity, size and times. Any write to the file, a copy put over
// it or a new file renamed onto its name changes the stamp: the change time
// moves with every write and cannot be set back by a program.
struct FileStamp {
    std::uintmax_t device = 0, inode = 0, size = 0;
    std::timespec modified{}, changed{};

    bool operator==(const FileStamp& o) const;
    static FileStamp of(const struct stat& st);
    std::string text() const;
};

// The stamp of the hive file the registry wrote last, kept in the machine's
// state folder, so that another process can tell that the file still holds
// exactly what the writer made: every key's lines in the writer's own form,
// with nothing else between them. A lost or stale record only means the
// next change reads the whole hive; it never makes a file pass that was
// written elsewhere, since such a file has another stamp.
class WrittenRecord {
public:
    explicit WrittenRecord(std::filesystem::path file) : file_(std::move(file)) {}

    bool matches(const std::filesystem::path& hive, const FileStamp& stamp) const;
    // Notes `stamp` as the one of `hive` just written; false when the
    // record cannot be written (the hive is then read whole next time).
    bool note(const std::filesystem::path& hive, const FileStamp& stamp) const;

private:
    static std::string content(const std::filesystem::path& hive, const FileStamp& stamp);
    std::filesystem::path file_;
};

} // namespace winsim::reg
