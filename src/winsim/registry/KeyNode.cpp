#include "winsim/registry/KeyNode.h"

#include "winsim/registry/KeyPath.h"
#include "winsim/text/CodePage.h"

#include <algorithm>

namespace winsim {

std::string KeyNode::foldedName(std::string_view name) const { return text::toUpper(name, codePage_); }

KeyNode* KeyNode::child(std::string_view name)
{
    auto it = children_.find(foldedName(name));
    return it == children_.end() ? nullptr : it->second.get();
}

const KeyNode* KeyNode::child(std::string_view name) const { return const_cast<KeyNode*>(this)->child(name); }

KeyNode& KeyNode::childOrNew(std::string_view name)
{
    auto& slot = children_[foldedName(name)];
    if (!slot)
        slot = std::make_unique<KeyNode>(std::string(name), codePage_);
    return *slot;
}

bool KeyNode::removeChild(std::string_view name) { return children_.erase(foldedName(name)) > 0; }

std::vector<const KeyNode*> KeyNode::children() const
{
    std::vector<const KeyNode*> list;
    list.reserve(children_.size());
    for (const auto& [folded, node] : children_)
        list.push_back(node.get());
    return list;
}

std::vector<RegValue>::iterator KeyNode::findValue(std::string_view name)
{
    return std::find_if(values_.begin(), values_.end(),
                        [&](const RegValue& v) { return reg::sameName(v.name, name, codePage_); });
}

const RegValue* KeyNode::value(std::string_view name) const
{
    auto it = const_cast<KeyNode*>(this)->findValue(name);
    return it == values_.end() ? nullptr : &*it;
}

void KeyNode::setValue(std::string_view name, std::uint32_t type, std::string_view data)
{
    auto it = findValue(name);
    if (it == values_.end()) {
        values_.push_back(RegValue{std::string(name), type, std::string(data)});
        return;
    }
    it->type = type;
    it->data.assign(data);
}

bool KeyNode::removeValue(std::string_view name)
{
    auto it = findValue(name);
    if (it == values_.end())
        return false;
    values_.erase(it);
    return true;
}

KeyNode* findKey(KeyNode& root, const std::vector<std::string>& names)
{
    KeyNode* node = &root;
    for (const std::string& name : names) {
        node = node->child(name);
        if (!node)
            return nullptr;
    }
    return node;
}

KeyNode& makeKey(KeyNode& root, const std::vector<std::string>& names, bool* created)
{
    KeyNode* node = &root;
    for (const std::string& name : names) {
        if (KeyNode* existing = node->child(name)) {
            node = existing;
            continue;
        }
        node = &node->childOrNew(name);
        if (created)
            *created = true;
    }
    return *node;
}

} // namespace winsim
