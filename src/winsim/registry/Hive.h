#pragma once
// One hive: the file that holds one part of the registry, and the tree read
// from it. The file is the truth. The tree is read again whenever the file
// has changed since it was read (another process wrote it, or a copy was put
// back), so a reader never sees stale data; and every change is written as a
// whole new file that replaces the old one in one step, so a crash leaves the
// old hive or the new one, never a mix.
#include "winsim/registry/HiveLayout.h"
#include "winsim/registry/HiveStamp.h"
#include "winsim/registry/KeyNode.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace winsim {
class FileSystem;
}
namespace winsim::io {
class FileReader;
class HostCalls;
} // namespace winsim::io

namespace winsim::reg {

class Hive {
public:
    // `writtenRecord`: where the stamp of the file this hive wrote last is
    // kept (WrittenRecord); empty for none.
    Hive(const FileSystem& files, const HiveLayout& layout, HiveMount mount, std::filesystem::path writtenRecord = {});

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

    // Makes `edit`, which changes no value of the key `below` the hive's
    // key but the one called `name`, from that value's lines, when no tree
    // read from the file is at hand: the new file is the old one with those
    // lines replaced (or a new value's line put after the key's last
    // value), which is what writing the whole tree would make. Only the
    // value's lines are read when the file is the one this hive wrote last;
    // any other file is read and checked whole while the new one is
    // flushed, and must be exactly what the writer makes. nullopt when that
    // cannot be done (the caller reads the hive whole, or has it read
    // already); otherwise the edit's status, or ERROR_REGISTRY_IO_FAILED
    // with the file as it was.
    std::optional<long> editValueInFile(const std::vector<std::string>& below, std::string_view name,
                                        const KeyEdit& edit);

    // The hive's text as save() writes it.
    std::string text() const;
    // Reads a hive's text into a tree; null, with the reason, when it is no
    // hive of this mount.
    static std::unique_ptr<KeyTree> parse(std::string_view text, const HiveLayout& layout, const HiveMount& mount,
                                          std::string* problem);

private:
    std::optional<std::filesystem::path> hostPath(bool lookAgain = false);
    static std::optional<FileStamp> stampOf(const std::filesystem::path& path, int* error);
    // A hive file read whole: its tree and the stamp of the file read, or
    // why it could not be read.
    struct TreeRead {
        std::unique_ptr<KeyTree> tree;
        FileStamp stamp;
        long status = 0; // ERROR_SUCCESS when the tree is there
        std::string problem;
        bool asWritten = false; // when asked: the file is exactly what writing the tree makes
    };
    // Reads the hive file at `host` through `calls`, and when `checkForm`
    // says whether it is exactly what writing its tree makes; touches
    // nothing of this hive's, so it may run on a thread of its own.
    TreeRead readTree(const std::filesystem::path& host, io::HostCalls& calls, bool checkForm = false) const;
    // The tree read becomes this hive's.
    void adopt(TreeRead read);
    // The change of editValueInFile in the file the reader `file` has open,
    // of `stamp`. `checkWhole`, when given, is asked before the new file
    // takes the old one's place (it is flushed by then) whether it may,
    // given the old file's stamp and where the key's line begins in it.
    using CheckWhole = std::function<bool(const FileStamp& stamp, std::uint64_t keyBegin)>;
    std::optional<long> changeInFile(io::FileReader& file, const std::filesystem::path& host, const FileStamp& stamp,
                                     const std::vector<std::string>& below, std::string_view name, const KeyEdit& edit,
                                     const CheckWhole* checkWhole);
    // Notes the file just written as this hive's own.
    void noteWritten(const std::filesystem::path& host, const FileStamp& stamp);

    const FileSystem& files_;
    const HiveLayout& layout_;
    HiveMount mount_;
    std::optional<std::filesystem::path> host_;
    std::unique_ptr<KeyTree> tree_;
    std::optional<FileStamp> stamp_; // of the file the tree was read from; none for an absent file
    std::optional<WrittenRecord> written_;
    std::string problem_;
};

} // namespace winsim::reg
