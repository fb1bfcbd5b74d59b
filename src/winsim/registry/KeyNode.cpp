/*
 * Implements the arena-backed key tree. KeyTree makes every node and copies its name into the
 * arena. KeyNode finds sub-keys and values through NamedList lookups that take the folded-name
 * hash and a sameName comparison for the tree's code page, and it adds to the tree's shared
 * looked_ counter. Removals and replacements do not free memory; they report the bytes they leave
 * unused to the arena as abandoned. Any change to a key's values clears the length of the key's
 * written span, so saving writes that key anew.
 */
#include "winsim/registry/KeyNode.h"

#include "winsim/registry/KeyPath.h"

#include <cstring>

namespace winsim {

using reg::NameIndex;

// root_ is declared after arena_ and codePage_, so both are ready when newNode runs here.
KeyTree::KeyTree(std::string_view rootName, int codePage, std::size_t expectedBytes)
    : arena_(expectedBytes), codePage_(codePage), root_(newNode(rootName, reg::foldedNameHash(rootName, codePage)))
{
}

KeyNode* KeyTree::newNode(std::string_view name, std::uint32_t hash)
{
    // The name is copied into the arena so the node's string_view outlives the caller's text.
    const std::string_view stored = arena_.copy(name);
    return arena_.make<KeyNode>(*this, stored, hash);
}

std::uint32_t KeyNode::findValue(std::string_view name, std::uint32_t hash) const
{
    const int codePage = tree_->codePage_;
    auto same = [codePage](std::string_view a, std::string_view b) { return reg::sameName(a, b, codePage); };
    // Every lookup adds to looked_ in the tree, which is mutable so that const lookups can count
    // too.
    return values_.find(name, hash, same, tree_->looked_);
}

std::uint32_t KeyNode::findChild(std::string_view name, std::uint32_t hash) const
{
    const int codePage = tree_->codePage_;
    auto same = [codePage](std::string_view a, std::string_view b) { return reg::sameName(a, b, codePage); };
    return children_.find(name, hash, same, tree_->looked_);
}

KeyNode* KeyNode::child(std::string_view name)
{
    const std::uint32_t at = findChild(name, reg::foldedNameHash(name, tree_->codePage_));
    return at == NameIndex::npos ? nullptr : children_[at];
}

// The const form reuses the non-const lookup, which changes nothing in the node.
const KeyNode* KeyNode::child(std::string_view name) const { return const_cast<KeyNode*>(this)->child(name); }

KeyNode& KeyNode::childOrNew(std::string_view name)
{
    const int codePage = tree_->codePage_;
    const std::uint32_t hash = reg::foldedNameHash(name, codePage);
    // An existing sub-key is returned as it is, so repeated names never make a second node.
    if (const std::uint32_t at = findChild(name, hash); at != NameIndex::npos)
        return *children_[at];
    KeyNode* node = tree_->newNode(name, hash);
    // Keys mostly arrive in their enumeration order (hive files are written
    // so), and then the list stays sorted without ever being sorted.
    if (childrenSorted_ && children_.size() > 0 &&
        reg::compareFoldedNames(children_[children_.size() - 1]->name(), name, codePage) > 0)
        childrenSorted_ = false;
    children_.append(tree_->arena_, node);
    return *node;
}

bool KeyNode::removeChild(std::string_view name)
{
    const std::uint32_t at = findChild(name, reg::foldedNameHash(name, tree_->codePage_));
    if (at == NameIndex::npos)
        return false;
    // The subtree's bytes are reported as abandoned before the entry goes; the arena does not
    // reuse them.
    children_[at]->abandonTree();
    children_.removeAt(tree_->arena_, at);
    return true;
}

void KeyNode::abandonTree()
{
    reg::TreeArena& arena = tree_->arena_;
    arena.abandon(sizeof(KeyNode) + name_.size());
    for (const StoredValue* v : values_)
        arena.abandon(sizeof(StoredValue) + v->name().size() + v->data().size());
    for (KeyNode* child : children_)
        child->abandonTree();
}

std::span<const KeyNode* const> KeyNode::children() const
{
    // Sorting waits until the children are enumerated; the list and the flag are mutable, so a
    // const call can sort.
    if (!childrenSorted_) {
        const int codePage = tree_->codePage_;
        children_.sort(tree_->arena_, [codePage](const KeyNode* a, const KeyNode* b) {
            return reg::compareFoldedNames(a->name(), b->name(), codePage) < 0;
        });
        childrenSorted_ = true;
    }
    return {children_.begin(), children_.size()};
}

const StoredValue* KeyNode::value(std::string_view name) const
{
    const std::uint32_t at = findValue(name, reg::foldedNameHash(name, tree_->codePage_));
    return at == NameIndex::npos ? nullptr : values_[at];
}

StoredValue* KeyNode::newValue(std::string_view name, std::uint32_t hash, std::uint32_t type, std::string_view data)
{
    // One allocation holds the StoredValue followed by its name and then its data, which bytes()
    // reaches as this + 1.
    void* at = tree_->arena_.allocate(sizeof(StoredValue) + name.size() + data.size(), alignof(StoredValue));
    auto* value = new (at)
        StoredValue(hash, type, static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(data.size()));
    std::memcpy(value->bytes(), name.data(), name.size());
    std::memcpy(value->bytes() + name.size(), data.data(), data.size());
    return value;
}

void StoredValue::setWrittenText(std::uint64_t offset, std::uint64_t length) const
{
    // A span beyond 32 bits becomes {0, 0}, meaning not kept, so that line is written anew on the
    // next save.
    const bool fits = offset <= UINT32_MAX && length <= UINT32_MAX;
    textOffset_ = fits ? static_cast<std::uint32_t>(offset) : 0;
    textLength_ = fits ? static_cast<std::uint32_t>(length) : 0;
}

void KeyNode::setTextStart(std::uint64_t offset) const
{
    textStartKnown_ = offset <= UINT32_MAX;
    textStart_ = textStartKnown_ ? static_cast<std::uint32_t>(offset) : 0;
    // The length is always reset here, so setting a start alone never claims that the whole span
    // stands as written.
    textLength_ = 0;
}

void KeyNode::setWrittenText(std::uint64_t offset, std::uint64_t length) const
{
    setTextStart(offset);
    // The length is kept only when the start was kept and the length fits as well.
    textLength_ = textStartKnown_ && length <= UINT32_MAX ? static_cast<std::uint32_t>(length) : 0;
}

void KeyNode::replaceValue(std::uint32_t at, std::uint32_t type, std::string_view data)
{
    forgetWrittenText();
    StoredValue* old = values_[at];
    old->type_ = type;
    // Data of the same length is overwritten in place; the value's own line span is cleared, since
    // its line no longer matches.
    if (data.size() == old->dataLength_) {
        old->textLength_ = 0;
        std::memmove(old->bytes() + old->nameLength_, data.data(), data.size());
        return;
    }
    // The new copy takes the old name, so setting "FOO" on a value created as "Foo" keeps "Foo";
    // the old bytes are then counted as abandoned.
    values_.replace(at, newValue(old->name(), old->hash_, type, data));
    tree_->arena_.abandon(sizeof(StoredValue) + old->nameLength_ + old->dataLength_);
}

void KeyNode::setValue(std::string_view name, std::uint32_t type, std::string_view data)
{
    const std::uint32_t hash = reg::foldedNameHash(name, tree_->codePage_);
    // Cleared even when the name is new, since adding a value also changes the key's lines.
    forgetWrittenText();
    if (const std::uint32_t at = findValue(name, hash); at != NameIndex::npos)
        replaceValue(at, type, data);
    else
        values_.append(tree_->arena_, newValue(name, hash, type, data));
}

const StoredValue* KeyNode::appendLoadedValue(std::string_view name, std::uint32_t type, std::string_view data)
{
    forgetWrittenText();
    StoredValue* value = newValue(name, reg::foldedNameHash(name, tree_->codePage_), type, data);
    // The value is placed without a lookup; pendingValues_ counts how many wait for
    // settleValues().
    values_.appendPending(tree_->arena_, pendingValues_++, value);
    return value;
}

void KeyNode::settleValues()
{
    if (pendingValues_ == 0)
        return;
    const int codePage = tree_->codePage_;
    auto same = [codePage](std::string_view a, std::string_view b) { return reg::sameName(a, b, codePage); };
    // When settling pairs a later pending value with an earlier one of the same name, the earlier
    // one takes the later one's type and data and the later one's bytes are abandoned: "a"=1 then
    // "A"=2 leaves one value "a" with 2.
    auto merge = [this](std::uint32_t at, StoredValue* later) {
        replaceValue(at, later->type_, later->data());
        tree_->arena_.abandon(sizeof(StoredValue) + later->nameLength_ + later->dataLength_);
    };
    values_.settle(tree_->arena_, pendingValues_, same, merge, tree_->looked_);
    pendingValues_ = 0;
}

bool KeyNode::removeValue(std::string_view name)
{
    const std::uint32_t at = findValue(name, reg::foldedNameHash(name, tree_->codePage_));
    // A missing name returns before the span is cleared, so removing nothing leaves the key's
    // written span intact.
    if (at == NameIndex::npos)
        return false;
    forgetWrittenText();
    const StoredValue* old = values_[at];
    // The bytes are counted from old before removeAt drops it from the list.
    tree_->arena_.abandon(sizeof(StoredValue) + old->name().size() + old->data().size());
    values_.removeAt(tree_->arena_, at);
    return true;
}

std::vector<RegValue> KeyNode::values() const
{
    std::vector<RegValue> list;
    list.reserve(values_.size());
    for (const StoredValue* v : values_)
        list.push_back(v->toValue());
    return list;
}

KeyNode* findKey(KeyNode& root, const std::vector<std::string>& names)
{
    KeyNode* node = &root;
    for (const std::string& name : names) {
        // An empty name list returns the root itself.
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
        // Existing keys are walked through without touching `created`, which is only ever set to
        // true, so the caller must start it false.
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
