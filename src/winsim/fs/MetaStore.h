#pragma once
// DOS attributes and short names of the entries of one host folder, kept in
// a small side file in that folder so that they survive restarts, are shared
// between processes, and need nothing from the host file system beyond
// ordinary files. The side file's name holds a ':' so no Windows name can
// ever collide with it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace winsim {

inline constexpr const char* kMetaFileName = ".winsim:meta";

// Host names with a ':' are winsim's own (the side file, temporary files of
// writes in progress): no Windows name can hold one, so listings skip them.
inline bool isInternalHostName(const std::string& hostName) { return hostName.find(':') != std::string::npos; }

struct EntryMeta {
    std::uint32_t attributes = 0; // without kDirectory, which the host tells
    std::string shortName;        // bytes in the code page; empty until given
};

class FolderMeta {
public:
    // Reads the side file of `hostFolder` (an absent file is an empty table).
    static FolderMeta load(const std::filesystem::path& hostFolder);
    // False when it cannot be written, and always for a table whose file
    // was there but could not be read.
    bool save() const;

    // Keyed by the host name (UTF-8) of the entry.
    std::optional<EntryMeta> find(const std::string& hostName) const;
    void set(const std::string& hostName, const EntryMeta& meta);
    void erase(const std::string& hostName);
    const std::map<std::string, EntryMeta>& entries() const { return entries_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, EntryMeta> entries_;
    bool unreadable_ = false;
};

} // namespace winsim
