#include "winsim/registry/HiveReader.h"

#include "winsim/registry/KeyPath.h"
#include "winsim/text/CodePage.h"

namespace winsim::reg {
namespace {

// The names of a key path as views of it; as splitKeyPath, without copying.
void splitInto(std::string_view path, int codePage, std::vector<std::string_view>& names)
{
    names.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size();) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c >= 0x80 && i + 1 < path.size() && text::isLeadByte(c, codePage)) {
            i += 2;
            continue;
        }
        if (c == '\\') {
            if (i > start)
                names.push_back(path.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    if (path.size() > start)
        names.push_back(path.substr(start));
}

bool sameSpelling(std::string_view a, std::string_view b, int codePage)
{
    return a == b || sameName(a, b, codePage);
}

} // namespace

HiveReader::HiveReader(const HiveLayout& layout, const HiveMount& mount, std::size_t expectedBytes)
    : layout_(layout), mount_(mount), codePage_(layout.codePage()),
      tree_(std::make_unique<KeyTree>(mount.key.back(), layout.codePage(), expectedBytes))
{
}

bool HiveReader::namesBelowHive(std::string_view path)
{
    splitInto(path, codePage_, path_);
    if (path_.empty())
        return false;
    if (path_.front() != rootWritten_ || rootNames_.empty()) {
        // A root name or an alias, such as HKEY_CLASSES_ROOT for
        // HKEY_LOCAL_MACHINE\SOFTWARE\Classes; hive files seldom change it.
        rootWritten_.assign(path_.front());
        rootNames_ = layout_.canonical(rootWritten_).value_or(std::vector<std::string>{});
        if (rootNames_.empty())
            return false;
    }
    // The canonical names are those of the root, then the rest of the path.
    auto nameAt = [&](std::size_t i) -> std::string_view {
        return i < rootNames_.size() ? std::string_view(rootNames_[i]) : path_[i - rootNames_.size() + 1];
    };
    const std::size_t count = rootNames_.size() + path_.size() - 1;
    if (count < mount_.key.size())
        return false;
    for (std::size_t i = 0; i < mount_.key.size(); ++i)
        if (!sameSpelling(mount_.key[i], nameAt(i), codePage_))
            return false;
    below_.clear();
    for (std::size_t i = mount_.key.size(); i < count; ++i)
        below_.push_back(nameAt(i));
    return true;
}

std::string HiveReader::key(std::string_view path, bool remove)
{
    if (!namesBelowHive(path))
        return "the key " + std::string(path) + " is not in this hive";
    current_ = nullptr;
    if (remove) {
        lastKeys_.clear();
        if (below_.empty())
            return {};
        KeyNode* parent = &tree_->root();
        for (std::size_t i = 0; parent && i + 1 < below_.size(); ++i)
            parent = parent->child(below_[i]);
        if (parent)
            parent->removeChild(below_.back());
        return {};
    }
    std::size_t shared = 0;
    while (shared < lastKeys_.size() && shared < below_.size() &&
           sameSpelling(lastKeys_[shared]->name(), below_[shared], codePage_))
        ++shared;
    lastKeys_.resize(shared);
    KeyNode* node = shared ? lastKeys_.back() : &tree_->root();
    for (std::size_t i = shared; i < below_.size(); ++i) {
        node = &node->childOrNew(below_[i]);
        lastKeys_.push_back(node);
    }
    current_ = node;
    return {};
}

std::string HiveReader::setValue(std::string_view name, std::uint32_t type, std::string_view data)
{
    if (current_)
        current_->setValue(name, type, data);
    return {};
}

std::string HiveReader::removeValue(std::string_view name)
{
    if (current_)
        current_->removeValue(name);
    return {};
}

} // namespace winsim::reg
