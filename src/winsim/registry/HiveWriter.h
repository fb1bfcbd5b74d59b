#pragma once
// Writing a hive's tree as its new file. What stands in the file the tree
// was read from exactly as it would be written now (KeyNode::writtenText,
// StoredValue::writtenText) is copied from there, by the kernel where it
// can: the lines of a key that did not change, or the lines of the values
// of a changed key that did not; what lies one after the other there goes
// in one copy. The rest is written anew. Either way the file is the one
// writing every key anew makes, and afterwards every key and value knows
// where its lines lie in it.
#include "winsim/io/ReplacementFile.h"
#include "winsim/registry/KeyNode.h"

#include <cstdint>
#include <string>

namespace winsim::reg {

class HiveWriter {
public:
    // `oldFile`: the open hive file the tree's text spans point into, or -1.
    HiveWriter(io::ReplacementFile& out, int codePage, int oldFile);

    // Writes the header and the lines of `root` (whose path is `rootPath`)
    // and of every key below it; false when a write or copy failed.
    bool write(const KeyNode& root, const std::string& rootPath);

private:
    void writeKey(const KeyNode& key, const std::string& path);
    // Where the next byte goes in the new file.
    std::uint64_t position() const { return handedOn_ + piece_.size() + run_.length; }
    // Appends text written anew, or lines copied from the old file.
    std::string& text();
    void copy(std::uint64_t offset, std::uint64_t length);
    void flushPiece();
    void flushRun();

    io::ReplacementFile& out_;
    int codePage_;
    int oldFile_;
    bool ok_ = true;
    std::string piece_; // text written anew, not yet handed to the file
    TextSpan run_;      // lines of the old file, not yet copied
    std::uint64_t handedOn_ = 0;
};

} // namespace winsim::reg
