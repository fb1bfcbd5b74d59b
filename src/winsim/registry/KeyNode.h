#pragma once
// One registry key in memory: its name as it was created, its values in the
// order they were first set, and its sub-keys. Names of values and sub-keys
// are matched without regard to case; sub-keys are kept in the order of
// their upper-cased names, which is the order in which they are enumerated.
#include <cstdint>
#include <map>
#include <memory>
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

class KeyNode {
public:
    KeyNode(std::string name, int codePage) : name_(std::move(name)), codePage_(codePage) {}

    const std::string& name() const { return name_; }

    KeyNode* child(std::string_view name);
    const KeyNode* child(std::string_view name) const;
    // The sub-key of that name, created when it does not exist yet.
    KeyNode& childOrNew(std::string_view name);
    bool removeChild(std::string_view name);
    std::size_t childCount() const { return children_.size(); }
    // Sub-keys in enumeration order.
    std::vector<const KeyNode*> children() const;

    const RegValue* value(std::string_view name) const;
    // Replaces the data and type of an existing value where it stands (its
    // name keeps the case it was created with), or appends a new value.
    void setValue(std::string_view name, std::uint32_t type, std::string_view data);
    bool removeValue(std::string_view name);
    const std::vector<RegValue>& values() const { return values_; }

private:
    std::string foldedName(std::string_view name) const;
    std::vector<RegValue>::iterator findValue(std::string_view name);

    std::string name_;
    int codePage_;
    std::vector<RegValue> values_;
    std::map<std::string, std::unique_ptr<KeyNode>> children_; // by upper-cased name
};

// The key `names` below `root`, or null when one of them does not exist.
KeyNode* findKey(KeyNode& root, const std::vector<std::string>& names);
// The key `names` below `root`, created with the keys above it when missing;
// `created` tells whether any key was made.
KeyNode& makeKey(KeyNode& root, const std::vector<std::string>& names, bool* created = nullptr);

} // namespace winsim
