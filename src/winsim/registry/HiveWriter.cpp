#include "winsim/registry/HiveWriter.h"

#include "winsim/registry/RegText.h"

namespace winsim::reg {

HiveWriter::HiveWriter(io::ReplacementFile& out, int codePage, int oldFile)
    : out_(out), codePage_(codePage), oldFile_(oldFile)
{
}

bool HiveWriter::write(const KeyNode& root, const std::string& rootPath)
{
    piece_ = regTextHeader();
    piece_.reserve(kTextPiece * 2);
    const TextPieceSink handOn = [this](std::string&) { flushPiece(); };
    forEachKey(root, rootPath, [&](const KeyNode& key, const std::string& path) {
        const KeyNode::TextSpan old = key.writtenText();
        const std::uint64_t at = position();
        if (old.length != 0 && oldFile_ >= 0) {
            // Pieces go out in order: what was written anew before this key first.
            if (run_.length == 0 || run_.offset + run_.length != old.offset) {
                flushRun();
                flushPiece();
                run_.offset = old.offset;
            }
            run_.length += old.length;
            key.setWrittenText(at, old.length);
            return;
        }
        flushRun();
        writeKeyLines(key, path, codePage_, piece_, &handOn);
        key.setWrittenText(at, position() - at);
        if (piece_.size() >= kTextPiece)
            flushPiece();
    });
    flushRun();
    flushPiece();
    return ok_;
}

void HiveWriter::flushPiece()
{
    if (piece_.empty())
        return;
    ok_ = ok_ && out_.write(piece_);
    written_ += piece_.size();
    piece_.clear();
}

void HiveWriter::flushRun()
{
    if (run_.length == 0)
        return;
    ok_ = ok_ && out_.copyFrom(oldFile_, static_cast<off_t>(run_.offset), run_.length);
    copied_ += run_.length;
    run_ = {};
}

} // namespace winsim::reg
