// The storage seam of the LHA library: every file the library reads or
// writes goes through a Volume, so the same code can work on a host folder
// (HostVolume) or on a simulated machine.
//
// Paths are absolute Windows-style byte strings such as "C:\\SET\\A.LZH",
// separated by backslashes. Names are raw bytes in the machine's code page
// and are never converted; in a double-byte code page (932, Shift-JIS) the
// second byte of a character may be 0x5C, which is then no separator. A
// Volume reports failures by throwing IoError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lha {

using Bytes = std::vector<std::uint8_t>;

// Wall-clock time as the machine's own clock shows it (no time zone).
struct LocalTime {
    int year = 1980;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LocalTime&) const = default;
};

// MS-DOS attribute bits as stored in archives.
namespace attr {
constexpr std::uint8_t ReadOnly = 0x01;
constexpr std::uint8_t Hidden = 0x02;
constexpr std::uint8_t System = 0x04;
constexpr std::uint8_t Folder = 0x10;
constexpr std::uint8_t Archive = 0x20;
}  // namespace attr

struct FileInfo {
    std::string name;  // last path component, raw bytes
    bool isFolder = false;
    std::uint8_t attributes = 0;  // DOS attribute byte
    LocalTime modified;
    std::uint64_t size = 0;
};

class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sequential reader; read() returns 0 only at the end of the file.
class InputStream {
public:
    virtual ~InputStream() = default;
    virtual std::size_t read(std::uint8_t* buffer, std::size_t capacity) = 0;
    // Passes over up to `count` bytes; returns how many there were. The
    // default reads them; a file that can seek may do better.
    virtual std::uint64_t skip(std::uint64_t count);
};

// A file being written under a temporary name. commit() moves it to its
// real name (replacing any file there); destroying it without commit()
// removes the temporary, so a half-written file never shows up.
//
// An archive entry's header holds sizes and a CRC known only once its data
// is written. A file that can go back (canRewrite()) lets the writer fill
// the header in afterwards, so no entry is ever held in memory whole; for
// one that cannot, the writer holds each entry's packed data until it is
// complete.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual void write(const std::uint8_t* data, std::size_t size) = 0;
    virtual void commit() = 0;

    virtual bool canRewrite() const { return false; }
    // Overwrites bytes already written, starting `offset` bytes into the
    // file; later writes still go to the end.
    virtual void rewrite(std::uint64_t offset, const std::uint8_t* data, std::size_t size);
    // Drops everything from `size` bytes on; later writes go there.
    virtual void truncate(std::uint64_t size);
};

class Volume {
public:
    virtual ~Volume() = default;

    // Describes `path`, or nullopt when nothing exists there.
    virtual std::optional<FileInfo> stat(std::string_view path) = 0;
    // Entries directly inside `folder`, without "." and "..".
    virtual std::vector<FileInfo> list(std::string_view folder) = 0;
    virtual std::unique_ptr<InputStream> openRead(std::string_view path) = 0;
    virtual std::unique_ptr<OutputFile> create(std::string_view path) = 0;
    // Creates one folder level; succeeds quietly if the folder exists.
    virtual void makeFolder(std::string_view path) = 0;
    virtual void setInfo(std::string_view path, std::uint8_t attributes, const LocalTime& modified) = 0;
    // The ANSI code page that names and paths are written in: 1252 (the
    // default, single-byte) or a double-byte one such as 932. The library
    // splits, joins and compares paths one character at a time with it.
    virtual int codePage() const { return 1252; }

    // Convenience built on openRead().
    Bytes readAll(std::string_view path);
    // Convenience built on create(): write and commit in one go.
    void writeAll(std::string_view path, const std::uint8_t* data, std::size_t size);
};

}  // namespace lha
