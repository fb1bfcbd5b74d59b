#pragma once
// Reading a hive file's text into its key tree, in one pass over the text.
// Hive files list a key's line right after its parent's, so a key line
// mostly shares its first names with the line before it: the keys of the
// last line are kept and only the names after the shared part are looked up.
// Where a key's lines stand in the text exactly as writing the key would
// make them, the key keeps their place (KeyNode::writtenText), so that
// saving the hive can copy them.
#include "winsim/registry/HiveLayout.h"
#include "winsim/registry/KeyNode.h"
#include "winsim/registry/RegParser.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace winsim::reg {

class HiveReader : public RegTextSink {
public:
    // `expectedBytes`: the size of the text, which sizes the tree's first block of memory.
    HiveReader(const HiveLayout& layout, const HiveMount& mount, std::size_t expectedBytes);

    std::string key(std::string_view path, bool remove) override;
    std::string setValue(std::string_view name, std::uint32_t type, std::string_view data) override;
    std::string removeValue(std::string_view name) override;
    bool keepsLayout() const override { return true; }
    void lineRead(const LineSpan& span) override;

    // The tree read so far.
    std::unique_ptr<KeyTree> take();

private:
    // Done with the values of the current key.
    void leaveKey();
    // Sets below_ to the names of `path` under the hive's key; false when the
    // path is not in this hive.
    bool namesBelowHive(std::string_view path);
    // Whether `path` is the path the writer gives the key of the last key line.
    bool isWrittenPath(std::string_view path) const;

    // The lines of the key being read, from its key line on.
    struct Section {
        KeyNode* node = nullptr; // none outside a key's lines
        bool first = false;      // the first key line that names the key
        bool begun = false;      // the key line's span has come
        bool exact = false;      // every line so far as the writer writes it
        std::uint64_t start = 0;
        std::uint64_t end = 0;  // after the blank line that ends them; 0 before it
        std::size_t values = 0; // value lines among them
    };

    const HiveLayout& layout_;
    const HiveMount& mount_;
    int codePage_;
    std::string hivePath_; // the path of the hive's key as the writer writes it
    std::unique_ptr<KeyTree> tree_;
    Section section_;
    const StoredValue* lastValue_ = nullptr; // the value of the line being read
    KeyNode* current_ = nullptr;             // the key the values go to; none after "[-KEY]"
    std::vector<KeyNode*> lastKeys_;         // the keys of the last key line below the hive's key
    std::vector<std::string_view> path_;     // the names of the key line being read
    std::vector<std::string_view> below_;
    std::string rootWritten_;            // the root name of the last key line, as written,
    std::vector<std::string> rootNames_; // and the canonical names it stands for
};

} // namespace winsim::reg
