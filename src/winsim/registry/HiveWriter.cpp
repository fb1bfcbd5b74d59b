/*
 * Builds the new hive file from two kinds of output: text written anew, gathered in piece_, and
 * stretches of the old file, gathered in run_ and copied by offset. text() flushes the run before
 * returning the piece, and copy() flushes the piece before starting a new run, so at most one of
 * them holds bytes at any time and they reach the file in order. position() is therefore handedOn_
 * plus whichever is pending, and writeKey records every key and value span against it.
 */
#include "winsim/registry/HiveWriter.h"

#include "winsim/registry/RegText.h"

namespace winsim::reg {

HiveWriter::HiveWriter(io::ReplacementFile& out, int codePage, int oldFile)
    : out_(out), codePage_(codePage), oldFile_(oldFile)
{
}

bool HiveWriter::write(const KeyNode& root, const std::string& rootPath)
{
    // The header opens the first piece, so position() counts it and every key offset lies after
    // it.
    piece_ = regTextHeader();
    // A piece is flushed once a value line takes it to kTextPiece, so twice that leaves room for
    // the line that crosses the mark.
    piece_.reserve(kTextPiece * 2);
    forEachKey(root, rootPath, [this](const KeyNode& key, const std::string& path) { writeKey(key, path); });
    flushRun();
    flushPiece();
    return ok_;
}

void HiveWriter::writeKey(const KeyNode& key, const std::string& path)
{
    const TextSpan whole = key.writtenText();
    const std::uint64_t at = position();
    // Example: a key whose span is {900, 120} in the old file and lands at position 4000 is copied
    // whole and then records {4000, 120}.
    if (oldFile_ >= 0 && whole.length != 0) {
        // The values keep their places from the key's first line.
        copy(whole.offset, whole.length);
        key.setWrittenText(at, whole.length);
        return;
    }
    // Value spans are relative to the key's old start, so without a known start every value line
    // is written anew.
    const auto oldStart = oldFile_ >= 0 ? key.textStart() : std::nullopt;
    std::string& keyLine = text();
    keyLine.push_back('[');
    keyLine += path;
    keyLine += "]\r\n";
    for (const StoredValue* value : key.storedValues()) {
        const TextSpan line = value->writtenText();
        const std::uint64_t lineAt = position();
        if (oldStart && line.length != 0) {
            copy(*oldStart + line.offset, line.length);
        } else {
            std::string& out = text();
            appendValueLine(value->name(), value->type(), value->data(), codePage_, out);
            out += "\r\n";
            if (out.size() >= kTextPiece)
                flushPiece();
        }
        // Relative to the key line: with the key at 4000 and this line at 4030, 20 bytes long, the
        // value records {30, 20}.
        value->setWrittenText(lineAt - at, position() - lineAt);
    }
    text() += "\r\n";
    key.setWrittenText(at, position() - at);
}

std::string& HiveWriter::text()
{
    // Pieces go out in order: what waits to be copied first.
    flushRun();
    return piece_;
}

void HiveWriter::copy(std::uint64_t offset, std::uint64_t length)
{
    // Contiguous stretches merge: a run {100, 50} followed by copy(150, 30) becomes {100, 80},
    // which is handed on as one copy.
    if (run_.length != 0 && run_.offset + run_.length == offset) {
        run_.length += length;
        return;
    }
    flushRun();
    // The pending text precedes the new run in the file, so it is handed on first.
    flushPiece();
    run_ = {offset, length};
}

void HiveWriter::flushPiece()
{
    if (piece_.empty())
        return;
    // After a failure ok_ stays false and later writes are skipped, but handedOn_ still advances,
    // so positions go on describing the intended layout.
    ok_ = ok_ && out_.write(piece_);
    handedOn_ += piece_.size();
    piece_.clear();
}

void HiveWriter::flushRun()
{
    if (run_.length == 0)
        return;
    ok_ = ok_ && out_.copyFrom(oldFile_, static_cast<off_t>(run_.offset), run_.length);
    handedOn_ += run_.length;
    run_ = {};
}

} // namespace winsim::reg
