#include "winsim/registry/RegParser.h"

#include "winsim/api/Win32Types.h"
#include "winsim/registry/ByteScan.h"
#include "winsim/registry/RegText.h"
#include "winsim/text/CodePage.h"

#include <array>
#include <cstring>
#include <memory>

namespace winsim::reg {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s)
{
    auto edge = [](char c) { return isBlank(c) || c == '\r'; };
    if (s.empty() || (!edge(s.front()) && !edge(s.back())))
        return s;
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The value of each byte as a hexadecimal digit, -1 for the others.
constexpr std::array<signed char, 256> kHexDigits = [] {
    std::array<signed char, 256> digits{};
    for (int c = 0; c < 256; ++c)
        digits[c] = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
    return digits;
}();

int hexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

// Splits a text into lines, CR LF or LF. The text is given whole, or read
// from a source into a buffer that holds at least the line being read; a
// line is valid until the next one is asked for.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    explicit LineReader(TextSource& source) : source_(&source), room_(kFirstRoom), buffer_(new char[kFirstRoom]) {}

    bool next(std::string_view& line)
    {
        std::size_t end;
        while ((end = nextLineFeed(text_, pos_)) == std::string_view::npos) {
            if (!source_ || !readMore())
                break;
        }
        if (pos_ >= text_.size())
            return false;
        start_ = base_ + pos_;
        crlf_ = end != std::string_view::npos;
        if (end == std::string_view::npos)
            end = text_.size();
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        else
            crlf_ = false;
        pos_ = end + 1;
        ++number_;
        return true;
    }
    int number() const { return number_; }
    // Where the last line began in the text, and where the next begins.
    std::uint64_t lineStart() const { return start_; }
    std::uint64_t nextStart() const { return base_ + std::min(pos_, text_.size()); }
    // Whether the last line ended with CR LF.
    bool endedWithCrLf() const { return crlf_; }

private:
    static constexpr std::size_t kFirstRoom = std::size_t(128) << 10;

    // Moves the unread bytes to the front of the buffer, making it larger
    // when they fill it, and reads more behind them. False at the end.
    bool readMore()
    {
        const std::size_t unread = pos_ < text_.size() ? text_.size() - pos_ : 0;
        if (unread == room_) {
            std::unique_ptr<char[]> larger(new char[room_ * 2]);
            std::memcpy(larger.get(), text_.data() + pos_, unread);
            buffer_ = std::move(larger);
            room_ *= 2;
        } else if (unread > 0) {
            std::memmove(buffer_.get(), text_.data() + pos_, unread);
        }
        const std::size_t got = source_->read(buffer_.get() + unread, room_ - unread);
        base_ += text_.size() - unread;
        text_ = std::string_view(buffer_.get(), unread + got);
        pos_ = 0;
        return got > 0;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::uint64_t base_ = 0; // where text_ begins in the whole text
    std::uint64_t start_ = 0;
    bool crlf_ = false;
    int number_ = 0;
    TextSource* source_ = nullptr;
    std::size_t room_ = 0;
    std::unique_ptr<char[]> buffer_;
};

class Parser {
public:
    Parser(LineReader lines, int codePage, RegTextSink& sink)
        : lines_(std::move(lines)), codePage_(codePage), sink_(sink), layout_(sink.keepsLayout())
    {
    }

    // The line where the key or value being read began.
    int line() const { return startLine_; }

    RegReadStatus run()
    {
        std::string_view line;
        bool header = false;
        while (result_.ok() && lines_.next(line)) {
            startLine_ = lines_.number();
            // A value's data may go on over more lines: its span starts here.
            const auto spanStart = lines_.lineStart();
            std::string_view t = trim(line);
            if (!header) {
                // A UTF-8 byte order mark, as some editors put in front.
                if (t.substr(0, 3) == "\xEF\xBB\xBF")
                    t = trim(t.substr(3));
                if (t.empty())
                    continue;
                if (t != kRegHeader)
                    return fail("the first line is not " + std::string(kRegHeader));
                header = true;
                continue;
            }
            form_ = LineForm::Other;
            if (t.empty()) {
                if (line.empty() && lines_.endedWithCrLf())
                    form_ = LineForm::Blank;
            } else if (t.front() == '[') {
                keyLine(t, t.size() == line.size() && lines_.endedWithCrLf());
            } else if (t.front() != ';') {
                valueLine(t, t.size() == line.size() && lines_.endedWithCrLf());
            }
            if (layout_ && result_.ok())
                sink_.lineRead({spanStart, lines_.nextStart(), form_});
        }
        if (result_.ok() && !header)
            fail("the text is empty; it must start with " + std::string(kRegHeader));
        return std::move(result_);
    }

private:
    RegReadStatus& fail(const std::string& why, int line = 0)
    {
        if (result_.ok()) {
            result_.error = why;
            result_.errorLine = line ? line : lines_.number();
        }
        return result_;
    }

    // `asWritten`: the line has no blanks around it and ends with CR LF.
    void keyLine(std::string_view t, bool asWritten)
    {
        const std::size_t close = t.rfind(']');
        if (close == std::string_view::npos || close != t.size() - 1) {
            fail("a key line must end with ']'");
            return;
        }
        std::string_view path = t.substr(1, close - 1);
        const bool remove = !path.empty() && path.front() == '-';
        if (remove)
            path.remove_prefix(1);
        const std::size_t written = path.size();
        path = trim(path);
        if (path.empty()) {
            fail("a key line names no key");
            return;
        }
        if (asWritten && !remove && path.size() == written)
            form_ = LineForm::Written;
        if (std::string why = sink_.key(path, remove); !why.empty())
            fail(why, startLine_);
        haveKey_ = true;
    }

    // Reads a quoted text starting at `pos` (on the opening quote) into
    // `out`; leaves `pos` after the closing quote. False when it does not close.
    // quotedExact_ tells whether the text was written as the writer writes
    // it: every backslash one that escapes; quotedFits_ whether the writer
    // writes such a text quoted at all: no NUL or line break in it, every
    // double-byte character whole (fitsQuotedForm, RegText.h).
    bool quotedText(std::string_view t, std::size_t& pos, std::string& out)
    {
        out.clear();
        quotedExact_ = true;
        quotedFits_ = true;
        std::size_t run = ++pos; // start of the bytes not yet copied
        const bool dbcs = codePage_ == 932;
        while ((pos = nextQuoteOrBackslash(t, pos, dbcs, layout_)) < t.size()) {
            const auto c = static_cast<unsigned char>(t[pos]);
            // ASCII bytes are never lead bytes, so only the others need asking.
            if (c >= 0x80 && pos + 1 < t.size() && text::isLeadByte(c, codePage_)) {
                const auto trail = static_cast<unsigned char>(t[pos + 1]);
                quotedFits_ = quotedFits_ && trail >= 0x40 && trail != 0x7F && trail <= 0xFC;
                pos += 2;
                continue;
            }
            if (c < 0x20) {
                quotedFits_ = quotedFits_ && c != '\0' && c != '\r' && c != '\n';
                ++pos;
                continue;
            }
            if (c == '"') {
                out.append(t.substr(run, pos - run));
                ++pos;
                return true;
            }
            if (c == '\\' && pos + 1 < t.size() && (t[pos + 1] == '\\' || t[pos + 1] == '"')) {
                out.append(t.substr(run, pos - run));
                ++pos; // the escaped character starts the next run
                run = pos;
            } else if (c == '\\') {
                quotedExact_ = false;
            }
            ++pos;
        }
        return false;
    }

    // `asWritten`: the line has no blanks around it and ends with CR LF.
    void valueLine(std::string_view t, bool asWritten)
    {
        if (!haveKey_) {
            fail("a value line comes before any key line");
            return;
        }
        std::size_t pos = 0;
        if (t.front() == '@') {
            pos = 1;
            name_.clear();
        } else if (t.front() == '"') {
            if (!quotedText(t, pos, name_)) {
                fail("the value name has no closing '\"'");
                return;
            }
            // The default value is written as @.
            asWritten = asWritten && quotedExact_ && !name_.empty();
        } else {
            fail("a line must be a key in '[ ]' or a value \"NAME\"=DATA or @=DATA");
            return;
        }
        const std::size_t nameEnd = pos;
        while (pos < t.size() && isBlank(t[pos]))
            ++pos;
        if (pos >= t.size() || t[pos] != '=') {
            fail("'=' is missing after the value name");
            return;
        }
        std::string_view data = trim(t.substr(pos + 1));
        asWritten = layout_ && asWritten && pos == nameEnd && data.size() == t.size() - pos - 1;
        std::string why;
        if (data == "-") {
            why = sink_.removeValue(name_);
        } else {
            std::uint32_t type = 0;
            if (asWritten && isHexData(data)) {
                // The lines that follow may take the place of this one.
                dataColumn_ = pos + 1;
                rawValue_.assign(data);
            }
            bool exact = asWritten;
            if (!valueData(data, type, exact))
                return;
            why = sink_.setValue(name_, type, data_);
            if (exact)
                form_ = LineForm::Written;
        }
        if (!why.empty())
            fail(why, startLine_);
    }

    static bool isHexData(std::string_view data) { return startsWithNoCase(data, "hex"); }

    // Whether the data written as `data` (a text or dword:) is written so by
    // the writer; a hex list is compared with what the writer makes of it.
    bool isWrittenText(std::string_view data, std::size_t closingQuoteEnd) const
    {
        return quotedExact_ && quotedFits_ && closingQuoteEnd == data.size();
    }
    static bool isWrittenDword(std::string_view data)
    {
        if (data.size() != 14 || data.substr(0, 6) != "dword:")
            return false;
        for (char c : data.substr(6))
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return false;
        return true;
    }
    // rawValue_ holds the data after the "=", all its lines.
    bool isWrittenHex(std::uint32_t type) const
    {
        return isWrittenHexData(rawValue_, dataColumn_, type, data_, codePage_);
    }

    // Reads the data after "=" into data_ and its type into `type`. When
    // `exact` comes in true it goes out telling whether the writer writes
    // the value as it stands.
    bool valueData(std::string_view data, std::uint32_t& type, bool& exact)
    {
        if (!data.empty() && data.front() == '"') {
            std::size_t pos = 0;
            if (!quotedText(data, pos, data_) || !trim(data.substr(pos)).empty()) {
                fail("a text value must be one text in double quotes");
                return false;
            }
            type = winapi::REG_SZ;
            data_.push_back('\0');
            exact = exact && isWrittenText(data, pos);
            return true;
        }
        if (startsWithNoCase(data, "dword:")) {
            type = winapi::REG_DWORD;
            exact = exact && isWrittenDword(data);
            return dwordData(trim(data.substr(6)));
        }
        if (startsWithNoCase(data, "hex")) {
            std::string_view rest = data.substr(3);
            type = winapi::REG_BINARY;
            if (!rest.empty() && rest.front() == '(') {
                const std::size_t close = rest.find(')');
                if (close == std::string_view::npos || !parseHexNumber(rest.substr(1, close - 1), type)) {
                    fail("hex(TYPE) needs a hexadecimal type number");
                    return false;
                }
                rest.remove_prefix(close + 1);
            }
            if (rest.empty() || rest.front() != ':') {
                fail("':' is missing after hex");
                return false;
            }
            capturing_ = exact;
            const bool read = hexData(rest.substr(1), data_);
            capturing_ = false;
            exact = read && exact && isWrittenHex(type);
            return read;
        }
        fail("unknown kind of data (expected \"TEXT\", dword:, hex: or hex(TYPE):)");
        return false;
    }

    // `prefix` is lower-case ASCII.
    static bool startsWithNoCase(std::string_view s, std::string_view prefix)
    {
        if (s.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if ((s[i] >= 'A' && s[i] <= 'Z' ? s[i] - 'A' + 'a' : s[i]) != prefix[i])
                return false;
        return true;
    }

    static bool parseHexNumber(std::string_view digits, std::uint32_t& number)
    {
        digits = trim(digits);
        if (digits.empty() || digits.size() > 8)
            return false;
        number = 0;
        for (char c : digits) {
            const int d = hexDigit(c);
            if (d < 0)
                return false;
            number = number << 4 | static_cast<std::uint32_t>(d);
        }
        return true;
    }

    bool dwordData(std::string_view digits)
    {
        std::uint32_t number = 0;
        if (!parseHexNumber(digits, number)) {
            fail("dword: needs one to eight hexadecimal digits");
            return false;
        }
        data_.clear();
        for (int i = 0; i < 4; ++i)
            data_.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
        return true;
    }

    // Bytes "01,02,ff" with optional blanks; a line ending in '\' goes on in
    // the next line.
    bool hexData(std::string_view list, std::string& bytes)
    {
        bytes.clear();
        for (;;) {
            list = trim(list);
            bool continued = false;
            if (!list.empty() && list.back() == '\\') {
                continued = true;
                list.remove_suffix(1);
            }
            if (!hexBytes(list, bytes))
                return false;
            if (!continued)
                return true;
            std::string_view next;
            if (!lines_.next(next)) {
                fail("the hex list goes on past the end of the text");
                return false;
            }
            if (capturing_) {
                // The writer ends every line with CR LF; rawValue_ then
                // fails to match unless this one did.
                rawValue_ += lines_.endedWithCrLf() ? "\r\n" : "\n";
                rawValue_ += next;
            }
            list = next;
        }
    }

    bool hexBytes(std::string_view list, std::string& bytes)
    {
        std::size_t pos = 0;
        // The form writers use, "hh,hh,", taken without the checks below.
        while (pos + 2 < list.size() && list[pos + 2] == ',') {
            const int high = hexDigit(list[pos]);
            const int low = hexDigit(list[pos + 1]);
            if ((high | low) < 0)
                break;
            bytes.push_back(static_cast<char>(high << 4 | low));
            pos += 3;
        }
        while (pos < list.size()) {
            while (pos < list.size() && isBlank(list[pos]))
                ++pos;
            if (pos >= list.size())
                break;
            if (list[pos] == ',') {
                ++pos;
                continue;
            }
            const int high = hexDigit(list[pos]);
            const int low = pos + 1 < list.size() ? hexDigit(list[pos + 1]) : -1;
            if (high < 0) {
                std::string why = "'";
                why += list[pos];
                fail(why + "' is no hexadecimal digit");
                return false;
            }
            if (low < 0) {
                bytes.push_back(static_cast<char>(high));
                ++pos;
            } else {
                bytes.push_back(static_cast<char>(high << 4 | low));
                pos += 2;
            }
            if (pos < list.size() && list[pos] != ',' && !isBlank(list[pos])) {
                fail("hex bytes must be separated by ','");
                return false;
            }
        }
        return true;
    }

    LineReader lines_;
    int codePage_;
    RegTextSink& sink_;
    const bool layout_;               // whether the sink wants each line's span
    LineForm form_ = LineForm::Other; // of the line being read
    bool quotedExact_ = true;         // of the last quoted text read
    bool quotedFits_ = true;
    bool capturing_ = false;     // whether the lines of a hex list go to rawValue_
    std::string rawValue_;       // a hex value's data as it stands, CR LF between its lines,
    std::size_t dataColumn_ = 0; // and where it began on its line
    bool haveKey_ = false;
    int startLine_ = 0;
    std::string name_; // the name and data of the value being read, their room kept from line to line
    std::string data_;
    RegReadStatus result_;
};

// Keeps every line as an edit.
class EditList : public RegTextSink {
public:
    std::vector<RegEdit> edits;
    const Parser* parser = nullptr;

    std::string key(std::string_view path, bool remove) override
    {
        RegEdit& e = add(remove ? RegEdit::Kind::DeleteKey : RegEdit::Kind::OpenKey);
        e.key.assign(path);
        return {};
    }
    std::string setValue(std::string_view name, std::uint32_t type, std::string_view data) override
    {
        add(RegEdit::Kind::SetValue).value = RegValue{std::string(name), type, std::string(data)};
        return {};
    }
    std::string removeValue(std::string_view name) override
    {
        add(RegEdit::Kind::DeleteValue).value.name.assign(name);
        return {};
    }

private:
    RegEdit& add(RegEdit::Kind kind)
    {
        RegEdit& e = edits.emplace_back();
        e.kind = kind;
        e.line = parser->line();
        return e;
    }
};

} // namespace

RegReadStatus readRegText(std::string_view text, int codePage, RegTextSink& sink)
{
    return Parser(LineReader(text), codePage, sink).run();
}

RegReadStatus readRegText(TextSource& source, int codePage, RegTextSink& sink)
{
    return Parser(LineReader(source), codePage, sink).run();
}

RegParseResult parseRegText(std::string_view text, int codePage)
{
    EditList list;
    Parser parser(LineReader(text), codePage, list);
    list.parser = &parser;
    RegReadStatus status = parser.run();
    return {std::move(list.edits), std::move(status.error), status.errorLine};
}

} // namespace winsim::reg
