#pragma once
// The simulated machine's drives: Windows paths resolved inside the drive
// folders (letter case ignored, short names understood, nothing outside
// reachable), DOS attributes, short names, directory search with attribute
// filters, and the file operations with the refusals Windows makes.
#include "winsim/fs/Attributes.h"
#include "winsim/fs/WinPath.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace winsim {

class FolderMeta;

struct FindData {
    std::string name;      // long name, bytes in the code page
    std::string shortName; // 8.3 form
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    std::time_t writeTime = 0; // machine-local wall time, read with gmtime
};

class FileSystem {
public:
    using Clock = std::function<std::time_t()>;

    // `drives` maps upper-case letters to host folders. `lockFile` serialises
    // changes to attributes and short names between processes.
    FileSystem(std::map<char, std::filesystem::path> drives, int codePage, std::filesystem::path lockFile, Clock clock);

    int codePage() const { return codePage_; }

    // Where a Windows path lives on the host. The entry need not exist; the
    // existing part is matched without regard to case (and by short name),
    // the rest keeps the case given. Fails for unknown drives, bad names, a
    // path through a file, or through a symbolic link.
    std::optional<std::filesystem::path> hostPath(std::string_view winPath, WinError* error = nullptr) const;
    bool exists(std::string_view winPath) const;
    bool isDirectory(std::string_view winPath) const;

    // Attributes of an existing entry (kDirectory for folders); nullopt when absent.
    std::optional<std::uint32_t> attributes(std::string_view winPath) const;
    WinError setAttributes(std::string_view winPath, std::uint32_t attributes);
    std::optional<std::uint64_t> fileSize(std::string_view winPath) const;

    // The 8.3 form of an existing path ("" when it does not exist).
    std::string shortPath(std::string_view winPath);

    // Directory search: the entries of the pattern's folder whose long or
    // short name matches its last component (every entry of the folder is
    // given its short name for good at the first such search). Normal files (read-only and archive
    // included) always; hidden, system and folders only when `attributeMask`
    // asks for them. Sorted by name without regard to case.
    std::vector<FindData> find(std::string_view pattern, std::uint32_t attributeMask, WinError* error = nullptr);

    // CopyFile: attributes and time carried over; refused onto a read-only
    // file or when `failIfExists` and the target exists. The copy is made
    // under a temporary name, flushed and checked for its full length before
    // it takes the target's name, so a failed copy never leaves half a file.
    WinError copyFile(std::string_view source, std::string_view target, bool failIfExists);
    WinError deleteFile(std::string_view winPath);                       // refused on read-only
    WinError moveFile(std::string_view source, std::string_view target); // target must not exist
    WinError createDirectory(std::string_view winPath);
    WinError removeDirectory(std::string_view winPath); // must be empty
    // Deletes a folder with everything below it, read-only entries included.
    WinError deleteFolderForced(std::string_view winPath);
    // Deletes what a pattern names (files and folders with their contents),
    // whatever their attributes; a plain path names one file or folder.
    WinError deleteMatching(std::string_view pattern);

    std::optional<std::string> readFile(std::string_view winPath) const;
    // Replaces (or creates) a file's contents atomically; refused on read-only.
    WinError writeFile(std::string_view winPath, std::string_view data);
    WinError appendFile(std::string_view winPath, std::string_view data);

    std::time_t now() const { return clock_(); }

private:
    struct Resolution;
    std::optional<Resolution> resolve(std::string_view winPath, WinError* error) const;
    // The Windows entries of a host folder (no side files, no links), sorted
    // by name without regard to case: the order of a directory search.
    std::vector<std::filesystem::path> entriesInNameOrder(const std::filesystem::path& folder) const;
    std::optional<std::filesystem::path> lookupChild(const std::filesystem::path& folder,
                                                     const std::string& name) const;
    std::string windowsName(const std::filesystem::path& hostEntry) const;
    std::string hostName(const std::string& windowsName) const;
    std::uint32_t readAttributes(const std::filesystem::path& host) const;
    bool writeAttributes(const std::filesystem::path& host, std::uint32_t attributes);
    // The entry's short name, given (and kept) now when it has none yet.
    std::string shortNameOf(const std::filesystem::path& host);
    // The 8.3 names a folder's entries hold now (in upper case).
    std::set<std::string> takenShortNames(const std::filesystem::path& folder, const FolderMeta& meta) const;
    // The entry's short name: its own 8.3 name, the one it was given, or the
    // next free one, which is then counted in `taken` (nothing is written).
    std::string shortNameIn(const std::filesystem::path& host, const FolderMeta& meta,
                            std::set<std::string>& taken) const;
    // Gives every entry of `entries` (all of one folder) that has a long name
    // and no short name yet its short name, in the order given, in one write.
    void nameUnnamedEntries(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& entries);
    FindData findData(const std::filesystem::path& host, std::uint32_t attributes, std::string shortName) const;
    void forgetMeta(const std::filesystem::path& host);
    void moveMeta(const std::filesystem::path& from, const std::filesystem::path& to);
    WinError removeTree(const std::filesystem::path& host);
    // Everything (or every folder) a wildcard pattern names, with its contents.
    WinError removeMatches(const std::string& pattern, bool foldersOnly);
    // One named entry (or folder) with its contents; never a drive's root.
    WinError removeNamed(std::string_view winPath, bool folderOnly);
    void touch(const std::filesystem::path& host) const;

    std::map<char, std::filesystem::path> drives_;
    int codePage_;
    std::filesystem::path lockFile_;
    Clock clock_;
};

} // namespace winsim
