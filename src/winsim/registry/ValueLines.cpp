#include "winsim/registry/ValueLines.h"

#include "winsim/registry/KeyPath.h"
#include "winsim/registry/RegText.h"

#include <cstring>

namespace winsim::reg {

namespace {

constexpr std::size_t kPiece = std::size_t(128) << 10;
// A line cut by the end of a piece is kept for the next one; a longer one
// than this is not looked for here (the hive is then read whole).
constexpr std::size_t kLongestLine = std::size_t(16) << 20;

using Status = ValueLines::Status;

// The file as it streams by, a piece at a time: outside the key only the
// lines that begin with "[" are looked at, found by their bracket; inside
// it every line.
class Scan {
public:
    Scan(std::string_view keyPath, std::string_view start, int codePage)
        : keyPath_(keyPath), start_(start), codePage_(codePage)
    {
    }

    ValueLines run(io::FileReader& file)
    {
        work_.reserve(kPiece + (std::size_t(4) << 10));
        for (;;) {
            const std::size_t kept = work_.size();
            work_.resize(kept + kPiece);
            const std::size_t got = file.read(work_.data() + kept, kPiece);
            work_.resize(kept + got);
            if (got == 0) {
                // A line without its line end, or a key whose lines run to
                // the end without the blank line, is not the writer's.
                if (file.error() != 0 || kept != 0 || inKey_)
                    result_.status = Status::unreadable;
                return result_;
            }
            const std::size_t carry = look();
            if (done_)
                return result_;
            if (carry < work_.size()) {
                if (work_.size() - carry > kLongestLine) {
                    result_.status = Status::unreadable;
                    return result_;
                }
                work_.erase(0, carry);
                base_ += carry;
                lineStart_ = true;
            } else {
                lineStart_ = work_.back() == '\n';
                base_ += work_.size();
                work_.clear();
            }
        }
    }

private:
    // Looks at the bytes held; returns where a line cut by their end begins
    // (their size when none is).
    std::size_t look()
    {
        const char* data = work_.data();
        const std::size_t size = work_.size();
        std::size_t at = 0;
        while (at < size && !done_) {
            if (!inKey_) {
                const void* bracket = std::memchr(data + at, '[', size - at);
                if (!bracket)
                    return size;
                const auto i = static_cast<std::size_t>(static_cast<const char*>(bracket) - data);
                at = i + 1;
                if (!(i == 0 ? lineStart_ : data[i - 1] == '\n'))
                    continue;
                const std::size_t next = lineAfter(i);
                if (next == 0)
                    return i;
                const std::string_view line(data + i, next - i);
                if (sameName(keyPath_, keyLinePath(line), codePage_)) {
                    inKey_ = true;
                    result_.keyLine = line;
                    result_.keyBegin = base_ + i;
                }
                at = next;
                continue;
            }
            // `at` begins one of the key's lines.
            const std::size_t next = lineAfter(at);
            if (next == 0)
                return at;
            keyLine(std::string_view(data + at, next - at), base_ + at, base_ + next);
            at = next;
        }
        return size;
    }

    // Where the line that begins at `i` ends, after its line feed; 0 when
    // its end is not held yet.
    std::size_t lineAfter(std::size_t i) const
    {
        const void* feed = std::memchr(work_.data() + i, '\n', work_.size() - i);
        return feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - work_.data()) + 1 : 0;
    }

    // One line of the key's, from `begin` to `end` in the file.
    void keyLine(std::string_view line, std::uint64_t begin, std::uint64_t end)
    {
        if (inValue_) {
            if (line.starts_with("  ")) {
                result_.end = end;
                return;
            }
            finish(Status::found);
            return;
        }
        if (line == "\r\n") {
            // The blank line that ends the key's lines: a new value goes before it.
            result_.begin = result_.end = begin;
            finish(Status::absent);
        } else if (line.front() == '[') {
            finish(Status::unreadable);
        } else if (line.size() >= start_.size() && sameName(start_, line.substr(0, start_.size()), codePage_)) {
            inValue_ = true;
            result_.begin = begin;
            result_.end = end;
        }
    }

    void finish(Status status)
    {
        result_.status = status;
        done_ = true;
    }

    std::string_view keyPath_;
    std::string_view start_;
    int codePage_;
    std::string work_; // from file offset base_: a cut line, then the piece read
    std::uint64_t base_ = 0;
    bool lineStart_ = true; // work_[0] begins a line
    bool inKey_ = false;    // past the key's line
    bool inValue_ = false;  // past the value's first line
    bool done_ = false;
    ValueLines result_;
};

} // namespace

std::string_view keyLinePath(std::string_view line)
{
    const std::size_t end = line.find("]\r\n");
    // The line's end is its first line feed: a name holds none.
    if (line.empty() || line.front() != '[' || end == std::string_view::npos || line.find('\n') != end + 2)
        return {};
    return line.substr(1, end - 1);
}

std::string valueLineStart(std::string_view name, int codePage)
{
    return name.empty() ? std::string("@=") : quoted(name, codePage) + "=";
}

ValueLines findValueLines(io::FileReader& file, std::string_view keyPath, std::string_view start, int codePage)
{
    return Scan(keyPath, start, codePage).run(file);
}

} // namespace winsim::reg
