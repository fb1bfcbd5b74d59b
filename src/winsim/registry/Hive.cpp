#include "winsim/registry/Hive.h"

#include "winsim/api/Win32Types.h"
#include "winsim/fs/FileSystem.h"
#include "winsim/io/HostFile.h"
#include "winsim/registry/KeyPath.h"
#include "winsim/registry/RegParser.h"
#include "winsim/registry/RegText.h"

#include <cerrno>
#include <sys/stat.h>

namespace winsim::reg {

bool Hive::Stamp::operator==(const Stamp& o) const
{
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
}

Hive::Hive(const FileSystem& files, const HiveLayout& layout, HiveMount mount)
    : files_(files), layout_(layout), mount_(std::move(mount))
{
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

std::optional<Hive::Stamp> Hive::stampOf(const std::filesystem::path& path, int* error)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        *error = errno;
        return std::nullopt;
    }
    Stamp s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = static_cast<std::uintmax_t>(st.st_size);
    s.modified = st.st_mtim;
    s.changed = st.st_ctim;
    return s;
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
        if (!root_ || stamp_)
            root_ = std::make_unique<KeyNode>(mount_.key.back(), layout_.codePage());
        stamp_.reset();
        return winapi::ERROR_SUCCESS;
    }
    if (root_ && stamp_ && *stamp_ == *stamp)
        return winapi::ERROR_SUCCESS;
    auto content = io::readFile(*host);
    if (!content) {
        forget();
        problem_ = "cannot read " + host->string();
        return winapi::ERROR_REGISTRY_IO_FAILED;
    }
    auto tree = parse(*content, layout_, mount_, &problem_);
    if (!tree) {
        forget();
        problem_ = mount_.file + ": " + problem_;
        return winapi::ERROR_REGISTRY_CORRUPT;
    }
    root_ = std::move(tree);
    stamp_ = stamp;
    return winapi::ERROR_SUCCESS;
}

void Hive::forget()
{
    root_.reset();
    stamp_.reset();
}

std::string Hive::text() const
{
    std::string out = regTextHeader();
    if (root_)
        appendKeyTree(*root_, joinKeyPath(mount_.key), layout_.codePage(), out);
    return out;
}

long Hive::save()
{
    auto host = hostPath(!std::filesystem::exists(host_.value_or(std::filesystem::path())));
    if (!host || !root_) {
        forget();
        return winapi::ERROR_REGISTRY_IO_FAILED;
    }
    std::error_code ec;
    std::filesystem::create_directories(host->parent_path(), ec);
    if (!io::writeFileAtomically(*host, text())) {
        forget();
        problem_ = "cannot write " + host->string();
        return winapi::ERROR_REGISTRY_IO_FAILED;
    }
    int error = 0;
    stamp_ = stampOf(*host, &error);
    if (!stamp_)
        forget();
    return winapi::ERROR_SUCCESS;
}

std::unique_ptr<KeyNode> Hive::parse(std::string_view text, const HiveLayout& layout, const HiveMount& mount,
                                     std::string* problem)
{
    RegParseResult parsed = parseRegText(text, layout.codePage());
    if (!parsed.ok()) {
        *problem = "line " + std::to_string(parsed.errorLine) + ": " + parsed.error;
        return nullptr;
    }
    auto root = std::make_unique<KeyNode>(mount.key.back(), layout.codePage());
    KeyNode* current = nullptr;
    // Hive files list keys parent first, so a key line mostly extends the
    // one before it: the keys of the last path are kept and only the names
    // after the part it shares with the new path are looked up.
    std::vector<std::string> lastNames;
    std::vector<KeyNode*> lastNodes; // lastNodes[i] is the key of lastNames[0..i]
    for (const RegEdit& edit : parsed.edits) {
        if (edit.kind == RegEdit::Kind::OpenKey || edit.kind == RegEdit::Kind::DeleteKey) {
            auto names = layout.canonical(edit.key);
            if (!names || !startsWith(*names, mount.key, layout.codePage())) {
                *problem = "line " + std::to_string(edit.line) + ": the key " + edit.key + " is not in this hive";
                return nullptr;
            }
            names->erase(names->begin(), names->begin() + static_cast<std::ptrdiff_t>(mount.key.size()));
            current = nullptr;
            if (edit.kind == RegEdit::Kind::OpenKey) {
                std::size_t shared = 0;
                while (shared < lastNames.size() && shared < names->size() &&
                       sameName(lastNames[shared], (*names)[shared], layout.codePage()))
                    ++shared;
                lastNodes.resize(shared);
                KeyNode* node = shared ? lastNodes.back() : root.get();
                for (std::size_t i = shared; i < names->size(); ++i) {
                    node = &node->childOrNew((*names)[i]);
                    lastNodes.push_back(node);
                }
                lastNames = std::move(*names);
                current = node;
            } else if (!names->empty()) {
                lastNames.clear();
                lastNodes.clear();
                const std::string last = names->back();
                names->pop_back();
                if (KeyNode* parent = findKey(*root, *names))
                    parent->removeChild(last);
            }
        } else if (current) {
            if (edit.kind == RegEdit::Kind::SetValue)
                current->setValue(edit.value.name, edit.value.type, edit.value.data);
            else
                current->removeValue(edit.value.name);
        }
    }
    return root;
}

} // namespace winsim::reg
