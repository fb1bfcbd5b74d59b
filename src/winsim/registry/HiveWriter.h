#pragma once
// Writing a hive's tree as its new file. A key whose lines stand in the
// file it was read from exactly as they would be written now
// (KeyNode::writtenText) is copied from there, by the kernel where it can;
// keys that lie one after the other there go in one copy. The other keys
// are written anew. Either way the file is the one writing every key anew
// makes, and afterwards every key knows where its lines lie in it.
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

    // Bytes written anew and bytes copied.
    std::uint64_t bytesWritten() const { return written_; }
    std::uint64_t bytesCopied() const { return copied_; }

private:
    // Where the next byte goes in the new file.
    std::uint64_t position() const { return written_ + copied_ + piece_.size() + run_.length; }
    void flushPiece();
    void flushRun();

    io::ReplacementFile& out_;
    int codePage_;
    int oldFile_;
    bool ok_ = true;
    std::string piece_;     // text written anew, not yet handed to the file
    KeyNode::TextSpan run_; // lines of the old file, not yet copied
    std::uint64_t written_ = 0;
    std::uint64_t copied_ = 0;
};

} // namespace winsim::reg
