#pragma once
// The registry's keys in memory. A KeyTree owns one tree (a hive's, or one
// put together by a test): its root key and, in one arena, every key, value
// and name below it. A key has its name as it was created, its values in the
// order they were first set, and its sub-keys, enumerated in the order of
// their upper-cased names. Names of values and sub-keys are matched without
// regard to case, through a name index (NameIndex.h), so that reading a key
// of many values costs time in proportion to their number.
#include "winsim/registry/NameIndex.h"
#include "winsim/registry/TreeArena.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace winsim {

// A registry value: name ("" is the key's default value), type code, bytes.
struct RegValue {
    std::string name;
    std::uint32_t type = 0;
    std::string data;

    bool operator==(const RegValue&) const = default;
};

class KeyTree;

// A stretch of a hive file: where it begins and how long it is.
struct TextSpan {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// A value as a key holds it: its name and data lie right behind it in the
// arena. Valid until the value is changed or removed.
class StoredValue {
public:
    std::string_view name() const { return {bytes(), nameLength_}; }
    std::uint32_t type() const { return type_; }
    std::string_view data() const { return {bytes() + nameLength_, dataLength_}; }
    std::uint32_t nameHash() const { return hash_; }
    RegValue toValue() const { return {std::string(name()), type_, std::string(data())}; }

    // Where the value's line lies in the hive file, from where its key's
    // lines begin (KeyNode::textStart), when it stands there exactly as
    // writing the value now would make it; a length of 0 when not. (Where
    // the line lies is no part of the value: a writer that only reads the
    // value notes it.) A span beyond what the fields hold is not kept.
    TextSpan writtenText() const { return {textOffset_, textLength_}; }
    void setWrittenText(std::uint64_t offset, std::uint64_t length) const;

private:
    friend class KeyNode;
    StoredValue(std::uint32_t hash, std::uint32_t type, std::uint32_t nameLength, std::uint32_t dataLength)
        : hash_(hash), type_(type), nameLength_(nameLength), dataLength_(dataLength)
    {
    }
    const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }
    char* bytes() { return reinterpret_cast<char*>(this + 1); }

    std::uint32_t hash_;
    std::uint32_t type_;
    std::uint32_t nameLength_;
    std::uint32_t dataLength_;
    mutable std::uint32_t textOffset_ = 0;
    mutable std::uint32_t textLength_ = 0;
};

class KeyNode {
public:
    std::string_view name() const { return name_; }
    std::uint32_t nameHash() const { return nameHash_; }

    KeyNode* child(std::string_view name);
    const KeyNode* child(std::string_view name) const;
    // The sub-key of that name, created when it does not exist yet.
    KeyNode& childOrNew(std::string_view name);
    bool removeChild(std::string_view name);
    std::size_t childCount() const { return children_.size(); }
    // Sub-keys in enumeration order.
    std::span<const KeyNode* const> children() const;

    const StoredValue* value(std::string_view name) const;
    // Replaces the data and type of an existing value where it stands (its
    // name keeps the case it was created with), or appends a new value.
    void setValue(std::string_view name, std::uint32_t type, std::string_view data);
    bool removeValue(std::string_view name);
    std::size_t valueCount() const { return values_.size(); }
    // Values in the order they were made.
    std::span<const StoredValue* const> storedValues() const { return {values_.begin(), values_.end()}; }
    std::vector<RegValue> values() const;

    // Reading a text in bulk: the values of a key line are put behind the
    // key's values without looking each up, and settleValues() then takes
    // them in as setValue() would have, one after the other. Between the two
    // the key must not be asked for its values.
    const StoredValue* appendLoadedValue(std::string_view name, std::uint32_t type, std::string_view data);
    void settleValues();

    // Where the key's own lines (its key line, its value lines and the blank
    // line after them) lie in the hive file the tree was read from or last
    // written to: saving copies what stands there exactly as writing it now
    // would make it instead of writing it anew. textStart() is where the key
    // line begins, when known; writtenText() spans all the key's lines when
    // they all stand so, else its length is 0. Any change of the key's
    // values makes that length 0; values that did not change keep their
    // lines (StoredValue::writtenText). Spans beyond what the fields hold
    // are not kept. (Where the lines lie is no part of the key's content: a
    // writer that only reads the key notes it.)
    std::optional<std::uint64_t> textStart() const
    {
        return textStartKnown_ ? std::optional<std::uint64_t>(textStart_) : std::nullopt;
    }
    TextSpan writtenText() const { return {textStart_, textLength_}; }
    void setTextStart(std::uint64_t offset) const;
    void setWrittenText(std::uint64_t offset, std::uint64_t length) const;
    void forgetWrittenText() { textLength_ = 0; }
    // Whether a key line of the text the tree is read from named this key.
    bool listed() const { return listed_; }
    void markListed() { listed_ = true; }

private:
    friend class KeyTree;
    friend class reg::TreeArena;
    KeyNode(KeyTree& tree, std::string_view name, std::uint32_t nameHash)
        : tree_(&tree), name_(name), nameHash_(nameHash)
    {
    }
    std::uint32_t findValue(std::string_view name, std::uint32_t hash) const;
    std::uint32_t findChild(std::string_view name, std::uint32_t hash) const;
    StoredValue* newValue(std::string_view name, std::uint32_t hash, std::uint32_t type, std::string_view data);
    void abandonTree();

    // New data and type for the value at `at`, which keeps its name.
    void replaceValue(std::uint32_t at, std::uint32_t type, std::string_view data);

    KeyTree* tree_;
    std::string_view name_; // in the arena
    std::uint32_t nameHash_;
    std::uint32_t pendingValues_ = 0;
    mutable bool childrenSorted_ = true;
    bool listed_ = false;
    mutable bool textStartKnown_ = false;
    mutable std::uint32_t textStart_ = 0;
    mutable std::uint32_t textLength_ = 0;
    reg::NamedList<StoredValue> values_;
    mutable reg::NamedList<KeyNode> children_;
};

class KeyTree {
public:
    // `expectedBytes`: how much the tree will take, when known, such as the
    // size of the text it is read from.
    KeyTree(std::string_view rootName, int codePage, std::size_t expectedBytes = 0);
    KeyTree(const KeyTree&) = delete;
    KeyTree& operator=(const KeyTree&) = delete;

    KeyNode& root() { return *root_; }
    const KeyNode& root() const { return *root_; }
    int codePage() const { return codePage_; }

    // Bytes that changes left unused in the arena, and all bytes it gave out.
    std::size_t wastedBytes() const { return arena_.wastedBytes(); }
    std::size_t usedBytes() const { return arena_.usedBytes(); }
    // How many stored names lookups have looked at, over the tree's life:
    // loading a key of N values looks at about N, not N * N / 2.
    std::uint64_t namesLookedAt() const { return looked_; }

private:
    friend class KeyNode;
    KeyNode* newNode(std::string_view name, std::uint32_t hash);

    reg::TreeArena arena_;
    int codePage_;
    mutable std::uint64_t looked_ = 0;
    KeyNode* root_;
};

// The key `names` below `root`, or null when one of them does not exist.
KeyNode* findKey(KeyNode& root, const std::vector<std::string>& names);

// A change to one key's values: returns ERROR_SUCCESS or why it could not be
// made, and says whether it changed anything.
using KeyEdit = std::function<long(KeyNode& key, bool& changed)>;

// The key `names` below `root`, created with the keys above it when missing;
// `created` tells whether any key was made.
KeyNode& makeKey(KeyNode& root, const std::vector<std::string>& names, bool* created = nullptr);

} // namespace winsim
