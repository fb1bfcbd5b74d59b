#include "winsim/registry/Hive.h"

#include "winsim/api/Win32Types.h"
#include "winsim/fs/FileSystem.h"
#include "winsim/io/FileReader.h"
#include "winsim/io/HostFile.h"
#include "winsim/io/ReplacementFile.h"
#include "winsim/registry/HiveReader.h"
#include "winsim/registry/HiveWriter.h"
#include "winsim/registry/KeyPath.h"
#include "winsim/registry/RegText.h"

#include <cerrno>
#include <sys/stat.h>

namespace winsim::reg {

namespace {

constexpr std::size_t kRereadAfterWaste = std::size_t(1) << 20;

// A hive file as the text reader takes it.
class FileSource : public TextSource {
public:
    explicit FileSource(io::FileReader& file) : file_(file) {}
    std::size_t read(char* into, std::size_t room) override { return file_.read(into, room); }

private:
    io::FileReader& file_;
};

// Whether the lines of `key` and of every key below it, as the reader found
// them, stand one after the other from `next` on in the order the writer
// writes them; `next` ends after the last.
bool linesFollowOn(const KeyNode& key, std::uint64_t& next)
{
    const TextSpan span = key.writtenText();
    if (span.length == 0 || span.offset != next)
        return false;
    next += span.length;
    for (const KeyNode* child : key.children())
        if (!linesFollowOn(*child, next))
            return false;
    return true;
}

// Whether `file` holds the header, then every key's lines of `tree` exactly
// as writing the key makes them, in the writer's order, nothing between and
// nothing after: what writing the tree makes, byte for byte.
bool isAsWritten(io::FileReader& file, const KeyTree& tree)
{
    const std::string header = regTextHeader();
    std::string start(header.size(), '\0');
    std::uint64_t next = header.size();
    return file.readAt(0, start) && start == header && linesFollowOn(tree.root(), next) &&
           next == static_cast<std::uint64_t>(file.status().st_size);
}

} // namespace

Hive::Hive(const FileSystem& files, const HiveLayout& layout, HiveMount mount, std::filesystem::path writtenRecord)
    : files_(files), layout_(layout), mount_(std::move(mount))
{
    if (!writtenRecord.empty())
        written_.emplace(std::move(writtenRecord));
}

std::optional<std::filesystem::path> Hive::hostPath(bool lookAgain)
{
    // Once found, the file keeps its host name: it is only ever replaced by a
    // rename onto that name. While it is missing the lookup is made afresh,
    // as a copy put back may be spelled in another case.
    if (!host_ || lookAgain)
        host_ = files_.hostPath(mount_.file);
    return host_;
}

std::optional<FileStamp> Hive::stampOf(const std::filesystem::path& path, int* error)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        *error = errno;
        return std::nullopt;
    }
    return FileStamp::of(st);
}

void Hive::noteWritten(const std::filesystem::path& host, const FileStamp& stamp)
{
    if (written_)
        written_->note(host, stamp);
}

long Hive::refresh()
{
    auto host = hostPath();
    if (!host) {
        problem_ = "the hive file " + mount_.file + " has no place on the drives";
        return winapi::ERROR_REGISTRY_IO_FAILED;
    }
    int error = 0;
    auto stamp = stampOf(*host, &error);
    if (!stamp && error == ENOENT) {
        host = hostPath(true);
        if (host)
            stamp = stampOf(*host, &error);
    }
    if (!stamp) {
        if (error != ENOENT) {
            problem_ = "cannot read " + host->string();
            return winapi::ERROR_REGISTRY_IO_FAILED;
        }
        if (!tree_ || stamp_)
            tree_ = std::make_unique<KeyTree>(mount_.key.back(), layout_.codePage());
        stamp_.reset();
        return winapi::ERROR_SUCCESS;
    }
    if (tree_ && stamp_ && *stamp_ == *stamp)
        return winapi::ERROR_SUCCESS;
    TreeRead read = readTree(*host, io::hostCalls());
    if (read.status != winapi::ERROR_SUCCESS) {
        forget();
        problem_ = std::move(read.problem);
        return read.status;
    }
    adopt(std::move(read));
    return winapi::ERROR_SUCCESS;
}

Hive::TreeRead Hive::readTree(const std::filesystem::path& host, io::HostCalls& calls, bool checkForm) const
{
    // The hive is read as it streams in, never held whole; the stamp is
    // that of the file opened, whatever replaced it since it was looked at.
    io::FileReader file(host, calls);
    FileSource source(file);
    HiveReader reader(layout_, mount_, file.isOpen() ? static_cast<std::size_t>(file.status().st_size) : 0);
    const RegReadStatus status = file.isOpen() ? readRegText(source, layout_.codePage(), reader) : RegReadStatus{};
    TreeRead read;
    if (!file.isOpen() || file.error() != 0) {
        read.status = winapi::ERROR_REGISTRY_IO_FAILED;
        read.problem = "cannot read " + host.string();
    } else if (!status.ok()) {
        read.status = winapi::ERROR_REGISTRY_CORRUPT;
        read.problem = mount_.file + ": line " + std::to_string(status.errorLine) + ": " + status.error;
    } else {
        read.tree = reader.take();
        read.stamp = FileStamp::of(file.status());
        read.asWritten = checkForm && isAsWritten(file, *read.tree);
    }
    return read;
}

void Hive::adopt(TreeRead read)
{
    tree_ = std::move(read.tree);
    stamp_ = read.stamp;
}

void Hive::forget()
{
    tree_.reset();
    stamp_.reset();
}

std::string Hive::text() const
{
    std::string out = regTextHeader();
    if (tree_)
        appendKeyTree(tree_->root(), joinKeyPath(mount_.key), layout_.codePage(), out);
    return out;
}

long Hive::save()
{
    auto host = hostPath(!std::filesystem::exists(host_.value_or(std::filesystem::path())));
    if (!host || !tree_) {
        forget();
        return winapi::ERROR_REGISTRY_IO_FAILED;
    }
    io::makeFolders(host->parent_path());
    // The keys unchanged since the file was read are copied from it, when
    // it is still the file the tree was read from; the text is written a
    // piece at a time as it is made, never held whole.
    std::optional<io::FileReader> old;
    if (stamp_)
        old.emplace(*host);
    const bool copies = old && old->isOpen() && FileStamp::of(old->status()) == *stamp_;
    io::ReplacementFile file(*host);
    HiveWriter writer(file, layout_.codePage(), copies ? old->descriptor() : -1);
    bool written = writer.write(tree_->root(), joinKeyPath(mount_.key));
    if (copies) {
        // Changed while being copied (by something that does not take the
        // registry's lock): what was copied may be a mix.
        struct stat now {};
        written = written && ::fstat(old->descriptor(), &now) == 0 && FileStamp::of(now) == *stamp_;
    }
    if (!written || !file.commit()) {
        forget();
        problem_ = "cannot write " + host->string();
        return winapi::ERROR_REGISTRY_IO_FAILED;
    }
    int error = 0;
    stamp_ = stampOf(*host, &error);
    if (stamp_)
        noteWritten(*host, *stamp_);
    // Changes leave replaced data in the tree's memory; once that is much,
    // the tree is read afresh from the file next time.
    if (!stamp_ || tree_->wastedBytes() > std::max(tree_->usedBytes() / 2, kRereadAfterWaste))
        forget();
    return winapi::ERROR_SUCCESS;
}

std::unique_ptr<KeyTree> Hive::parse(std::string_view text, const HiveLayout& layout, const HiveMount& mount,
                                     std::string* problem)
{
    HiveReader reader(layout, mount, text.size());
    const RegReadStatus status = readRegText(text, layout.codePage(), reader);
    if (!status.ok()) {
        *problem = "line " + std::to_string(status.errorLine) + ": " + status.error;
        return nullptr;
    }
    return reader.take();
}

} // namespace winsim::reg
