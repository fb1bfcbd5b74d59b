#include "winsim/registry/HiveReader.h"

#include "winsim/registry/KeyPath.h"
#include "winsim/registry/NameIndex.h"
#include "winsim/text/CodePage.h"

namespace winsim::reg {
namespace {

// The names of a key path as views of it; as splitKeyPath, without copying.
void splitInto(std::string_view path, int codePage, std::vector<std::string_view>& names)
{
    names.clear();
    auto add = [&](std::size_t start, std::size_t end) {
        if (end > start)
            names.push_back(path.substr(start, end - start));
    };
    std::size_t start = 0;
    if (codePage != 932 || isAscii(path)) {
        for (std::size_t end; (end = path.find('\\', start)) != std::string_view::npos; start = end + 1)
            add(start, end);
        add(start, path.size());
        return;
    }
    for (std::size_t i = 0; i < path.size();) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c >= 0x80 && i + 1 < path.size() && text::isLeadByte(c, codePage)) {
            i += 2;
            continue;
        }
        if (c == '\\') {
            add(start, i);
            start = i + 1;
        }
        ++i;
    }
    add(start, path.size());
}

} // namespace

HiveReader::HiveReader(const HiveLayout& layout, const HiveMount& mount, std::size_t expectedBytes)
    : layout_(layout), mount_(mount), codePage_(layout.codePage()), hivePath_(joinKeyPath(mount.key)),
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
        if (!sameName(mount_.key[i], nameAt(i), codePage_))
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
    leaveKey();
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
           sameName(lastKeys_[shared]->name(), below_[shared], codePage_))
        ++shared;
    lastKeys_.resize(shared);
    KeyNode* node = shared ? lastKeys_.back() : &tree_->root();
    for (std::size_t i = shared; i < below_.size(); ++i) {
        node = &node->childOrNew(below_[i]);
        lastKeys_.push_back(node);
    }
    current_ = node;
    // A key named again takes more values: its lines are no longer in one place.
    section_ = Section{node, !node->listed(), false, !node->listed() && isWrittenPath(path)};
    if (node->listed())
        node->forgetWrittenText();
    node->markListed();
    return {};
}

bool HiveReader::isWrittenPath(std::string_view path) const
{
    if (!path.starts_with(hivePath_))
        return false;
    path.remove_prefix(hivePath_.size());
    for (const KeyNode* node : lastKeys_) {
        if (path.empty() || path.front() != '\\' || !path.substr(1).starts_with(node->name()))
            return false;
        path.remove_prefix(1 + node->name().size());
    }
    return path.empty();
}

void HiveReader::lineRead(const LineSpan& span)
{
    if (!section_.node)
        return;
    if (lastValue_) {
        // Values keep their place from where their key's first key line begins.
        const auto start = section_.node->textStart();
        if (span.form == LineForm::Written && start)
            lastValue_->setWrittenText(span.start - *start, span.end - span.start);
        lastValue_ = nullptr;
    }
    if (!section_.begun) {
        section_.begun = true;
        section_.start = span.start;
        section_.exact = section_.exact && span.form == LineForm::Written;
        if (section_.first)
            section_.node->setTextStart(span.start);
    } else if (section_.end == 0) {
        // Lines between the key's lines and the next key line (more blank
        // lines, comments) are no part of them; the writer leaves them out.
        if (span.form == LineForm::Blank)
            section_.end = span.end;
        else if (span.form != LineForm::Written)
            section_.exact = false;
    }
}

std::string HiveReader::setValue(std::string_view name, std::uint32_t type, std::string_view data)
{
    if (current_) {
        lastValue_ = current_->appendLoadedValue(name, type, data);
        ++section_.values;
        // A value after the blank line that ended the key's lines.
        section_.exact = section_.exact && section_.end == 0;
    }
    return {};
}

std::string HiveReader::removeValue(std::string_view name)
{
    if (current_) {
        current_->settleValues();
        current_->removeValue(name);
        section_.exact = false;
    }
    return {};
}

void HiveReader::leaveKey()
{
    if (current_)
        current_->settleValues();
    // Values of one name on two lines became one.
    KeyNode* node = section_.node;
    if (node && section_.exact && section_.end != 0 && node->valueCount() == section_.values)
        node->setWrittenText(section_.start, section_.end - section_.start);
    section_ = {};
    current_ = nullptr;
    lastValue_ = nullptr;
}

std::unique_ptr<KeyTree> HiveReader::take()
{
    leaveKey();
    return std::move(tree_);
}

} // namespace winsim::reg
