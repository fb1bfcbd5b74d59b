/*
 * Compares and prints file stamps taken from stat results, and keeps a one-file record that pairs
 * the stamp of the hive written last with its path. matches() reads that record and compares it
 * with the text rebuilt from the given path and stamp; note() replaces the record through a
 * replacement file.
 */
#include "winsim/registry/HiveStamp.h"

#include "winsim/io/HostFile.h"
#include "winsim/io/ReplacementFile.h"

namespace winsim::reg {

bool FileStamp::operator==(const FileStamp& o) const
{
    // All seven fields must agree, nanoseconds included, so two stamps in the same second still
    // differ when only their nanoseconds do.
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
}

FileStamp FileStamp::of(const struct stat& st)
{
    FileStamp s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = static_cast<std::uintmax_t>(st.st_size);
    s.modified = st.st_mtim;
    s.changed = st.st_ctim;
    return s;
}

std::string FileStamp::text() const
{
    // The nanoseconds are printed without padding (5 s and 7 ns gives "5.7"), which is enough
    // because this text is only ever compared with one built the same way.
    const auto time = [](const std::timespec& t) { return std::to_string(t.tv_sec) + "." + std::to_string(t.tv_nsec); };
    return std::to_string(device) + " " + std::to_string(inode) + " " + std::to_string(size) + " " + time(modified) +
           " " + time(changed);
}

std::string WrittenRecord::content(const std::filesystem::path& hive, const FileStamp& stamp)
{
    // The path is part of the record, so a record noted for one hive path never matches another
    // path, even with the same stamp.
    return stamp.text() + "\n" + hive.string() + "\n";
}

bool WrittenRecord::matches(const std::filesystem::path& hive, const FileStamp& stamp) const
{
    const auto held = io::readFile(file_);
    // A record that cannot be read counts as no match, which only costs a whole read of the hive.
    return held && *held == content(hive, stamp);
}

bool WrittenRecord::note(const std::filesystem::path& hive, const FileStamp& stamp) const
{
    // Not flushed: the hive was flushed before this is written, and a
    // record lost in a crash only costs a whole read.
    io::ReplacementFile record(file_);
    // Commit is reached only when the write succeeded; a failed write leaves the old record in
    // place.
    return record.write(content(hive, stamp)) && record.commit(io::ReplacementFile::Durability::whenever);
}

} // namespace winsim::reg
