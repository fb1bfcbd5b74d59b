#pragma once
// One hive: the file that holds one part of the registry, and the tree read
// from it. The file is the truth. The tree is read again whenever the file
// has changed since it was read (another process wrote it, or a copy was put
// back), so a reader never sees stale data; and every change is written as a
// whole new file that replaces the old one in one step, so a crash leaves the
// old hive or the new one, never a mix.
#include "winsim/registry/HiveLayout.h"
#include "winsim/registry/KeyNode.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace winsim {
class FileSystem;
}

namespace winsim::reg {

class Hive {
public:
    Hive(const FileSystem& files, const HiveLayout& layout, HiveMount mount);

    const HiveMount& mount() const { return mount_; }

    // Brings the tree up to date with the file. A hive file that does not
    // exist is an empty hive. Fails with ERROR_REGISTRY_CORRUPT when the file
    // is not a hive (problem() says where and why) and with
    // ERROR_REGISTRY_IO_FAILED when it cannot be read.
    long refresh();
    // The hive's top key; valid after a successful refresh.
    KeyNode& root() { return tree_->root(); }
    const std::string& problem() const { return problem_; }

    // Writes the tree as the new hive file. On failure the file is as it was
    // and the tree is dropped, to be read again from the file.
    long save();
    void forget();

    // The hive's text as save() writes it.
    std::string text() const;
    // Reads a hive's text into a tree; null, with the reason, when it is no
    // hive of this mount.
    static std::unique_ptr<KeyTree> parse(std::string_view text, const HiveLayout& layout, const HiveMount& mount,
                                          std::string* problem);

private:
    struct Stamp {
        std::uintmax_t device = 0, inode = 0, size = 0;
        std::timespec modified{}, changed{};
        bool operator==(const Stamp& o) const;
        static Stamp of(const struct stat& st);
    };
    std::optional<std::filesystem::path> hostPath(bool lookAgain = false);
    static std::optional<Stamp> stampOf(const std::filesystem::path& path, int* error);

    const FileSystem& files_;
    const HiveLayout& layout_;
    HiveMount mount_;
    std::optional<std::filesystem::path> host_;
    std::unique_ptr<KeyTree> tree_;
    std::optional<Stamp> stamp_; // of the file the tree was read from; none for an absent file
    std::string problem_;
};

} // namespace winsim::reg
