// The registry editor's text format, as hive files and exports use it: how
// each kind of value is written, that every written form reads back to the
// same bytes, and what the reader accepts and refuses.
#include "winsim/registry/RegistryFixture.h"
#include "winsim/api/Win32Types.h"
#include "winsim/registry/KeyPath.h"
#include "winsim/registry/RegParser.h"
#include "winsim/registry/RegText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace winsim::reg {
namespace {

using namespace winapi;
using winsim::testing::le32;
using winsim::testing::sz;

// Reads `"v"=DATA` (or a whole value line) under one key; the value set.
RegValue readBack(const std::string& valueLine, int codePage)
{
    // readBack wraps the value line in the smallest full text: the header, a blank line and one
    // key. It then returns the first SetValue edit found.
    auto parsed = parseRegText("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\K]\r\n" + valueLine + "\r\n", codePage);
    EXPECT_TRUE(parsed.ok()) << parsed.error << " in " << valueLine;
    for (const RegEdit& e : parsed.edits)
        if (e.kind == RegEdit::Kind::SetValue)
            return e.value;
    // An empty value is returned after the failure so the caller's comparisons fail too, without
    // stopping the test.
    ADD_FAILURE() << "no value in " << valueLine;
    return {};
}

TEST(RegTextTest, EachKindOfValueIsWrittenInItsFormAndReadsBackToTheSameBytes)
{
    // data is the raw stored bytes. written is the exact formatData result. codePage decides which
    // bytes count as double-byte lead bytes.
    struct Row {
        const char* what;
        DWORD type;
        std::string data;
        int codePage;
        std::string written;
    } rows[] = {
        {"text", REG_SZ, sz("abc"), 1252, "\"abc\""},
        {"empty text", REG_SZ, sz(""), 1252, "\"\""},
        {"backslash and quote escaped", REG_SZ, sz("C:\\A \"B\""), 1252, "\"C:\\\\A \\\"B\\\"\""},
        {"trail byte 5C is no backslash", REG_SZ, sz("\x95\x5C"), 932, "\"\x95\x5C\""},
        {"text without its NUL", REG_SZ, "abc", 1252, "hex(1):61,62,63"},
        {"text with a NUL inside", REG_SZ, std::string("a\0b\0", 4), 1252, "hex(1):61,00,62,00"},
        {"text with a line break", REG_SZ, sz("a\r\nb"), 1252, "hex(1):61,0d,0a,62,00"},
        {"text ending in a lone lead byte", REG_SZ, sz("a\x95"), 932, "hex(1):61,95,00"},
        {"zero-length REG_SZ", REG_SZ, "", 1252, "hex(1):"},
        {"dword", REG_DWORD, le32(42), 1252, "dword:0000002a"},
        {"dword with bit 31", REG_DWORD, le32(0xFFFFFFFE), 1252, "dword:fffffffe"},
        {"dword of 3 bytes", REG_DWORD, std::string("\x01\x02\x03", 3), 1252, "hex(4):01,02,03"},
        {"binary", REG_BINARY, std::string("\x00\x0A\xFF", 3), 1252, "hex:00,0a,ff"},
        {"empty binary", REG_BINARY, "", 1252, "hex:"},
        {"dword stored under type 5", REG_DWORD_BIG_ENDIAN, le32(4096), 1252, "hex(5):00,10,00,00"},
        {"expandable text", REG_EXPAND_SZ, sz("%A%"), 1252, "hex(2):25,41,25,00"},
        {"multi text", REG_MULTI_SZ, std::string("a\0\0", 3), 1252, "hex(7):61,00,00"},
        {"no type", REG_NONE, "", 1252, "hex(0):"},
        {"type number in hex", 0x1A, "\x01", 1252, "hex(1a):01"},
    };
    for (const Row& r : rows) {
        // The rows show when the quoted form is used. REG_SZ is quoted only when it ends in
        // exactly one NUL with none inside, has no CR or LF, and does not end in a lone lead byte;
        // otherwise it falls back to hex(1). DWORD uses dword: only for exactly 4 bytes, so 3
        // bytes give hex(4). Type 0x1A is written as hex(1a).
        EXPECT_EQ(formatData(r.type, r.data, r.codePage), r.written) << r.what;
        // Each written form is parsed back and must give the same type and bytes.
        RegValue back = readBack("\"v\"=" + r.written, r.codePage);
        EXPECT_EQ(back.type, r.type) << r.what;
        EXPECT_EQ(back.data, r.data) << r.what;
    }
}

TEST(RegTextTest, ValueNamesAreQuotedAndTheDefaultValueIsAnAt)
{
    // An empty name is written as @. Quote and backslash in names are escaped the same way as in
    // text data.
    EXPECT_EQ(formatValueLine({"", REG_SZ, sz("x")}, 1252), "@=\"x\"");
    EXPECT_EQ(formatValueLine({"a\"b\\c", REG_DWORD, le32(1)}, 1252), "\"a\\\"b\\\\c\"=dword:00000001");
    EXPECT_EQ(readBack("\"a\\\"b\\\\c\"=dword:00000001", 1252).name, "a\"b\\c");
}

TEST(RegTextTest, LongHexListsContinueOnIndentedLinesWithinEightyColumns)
{
    std::string bytes;
    // The 200 bytes 00..c7 take about 600 characters in "xx," form, far more than one 80-column
    // line.
    for (int i = 0; i < 200; ++i)
        bytes.push_back(static_cast<char>(i));
    const std::string line = formatValueLine({"Blob", REG_BINARY, bytes}, 1252);

    std::vector<std::string> lines;
    for (std::size_t pos = 0;;) {
        // This splits on CR LF. The last piece has no break after it, so end is npos and substr
        // takes the rest.
        std::size_t end = line.find("\r\n", pos);
        lines.push_back(line.substr(pos, end - pos));
        if (end == std::string::npos)
            break;
        pos = end + 2;
    }
    ASSERT_GT(lines.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 80u) << i;
        if (i + 1 < lines.size()) {
            // Every line but the last ends in a comma and backslash, which the reader takes as
            // "continues on the next line".
            EXPECT_EQ(lines[i].substr(lines[i].size() - 2), ",\\") << i;
        }
        if (i > 0) {
            // Continuation lines are indented two spaces.
            EXPECT_EQ(lines[i].substr(0, 2), "  ") << i;
            EXPECT_EQ(lines[i].find('"'), std::string::npos) << "only the first line names the value";
        }
    }
    // The reader must join the continued lines back into the same 200 bytes.
    EXPECT_EQ(readBack(line, 1252).data, bytes);
}

TEST(RegTextTest, KeyTreeIsWrittenParentFirstWithSubKeysInNameOrder)
{
    // Values are written in the order they were set: "b" comes before "A", which neither byte
    // order nor case-blind order would give. Sub-keys come in name order, parent before children,
    // each block ending in a blank line.
    KeyTree tree("Top", 1252);
    KeyNode& root = tree.root();
    root.setValue("b", REG_SZ, sz("1"));
    root.setValue("A", REG_SZ, sz("2"));
    root.childOrNew("zeta").setValue("", REG_DWORD, le32(7));
    root.childOrNew("Alpha");
    std::string out;
    // appendKeyTree adds to out rather than replacing it, and the full path written comes from the
    // caller, not from the tree's own name.
    appendKeyTree(root, "HKEY_LOCAL_MACHINE\\Top", 1252, out);
    EXPECT_EQ(out, "[HKEY_LOCAL_MACHINE\\Top]\r\n"
                   "\"b\"=\"1\"\r\n"
                   "\"A\"=\"2\"\r\n"
                   "\r\n"
                   "[HKEY_LOCAL_MACHINE\\Top\\Alpha]\r\n"
                   "\r\n"
                   "[HKEY_LOCAL_MACHINE\\Top\\zeta]\r\n"
                   "@=dword:00000007\r\n"
                   "\r\n");
}

TEST(RegTextTest, ReaderTakesWhatPeopleAndOtherWritersPutInRegFiles)
{
    struct Row {
        const char* line;
        DWORD type;
        std::string data;
    } rows[] = {
        {"\"a\"=\"C:\\WINDOWS\\x.bmp\"", REG_SZ, sz("C:\\WINDOWS\\x.bmp")}, // backslashes left single
        {"\"a\" = dword:ff", REG_DWORD, le32(0xFF)},
        {"\"a\"=DWORD:0000002A", REG_DWORD, le32(42)},
        {"\"a\"=HEX:0A, 0b ,c", REG_BINARY, "\x0A\x0B\x0C"},
        {"\"a\"=hex(5):00,10,00,00", REG_DWORD_BIG_ENDIAN, le32(4096)},
        {"\"a\"=hex(2):25,00", REG_EXPAND_SZ, std::string("%\0", 2)},
        {"\"a\"=hex:01,\\\r\n  02,\\\r\n  03", REG_BINARY, "\x01\x02\x03"},
    };
    for (const Row& r : rows) {
        RegValue v = readBack(r.line, 1252);
        EXPECT_EQ(v.type, r.type) << r.line;
        EXPECT_EQ(v.data, r.data) << r.line;
    }
}

TEST(RegTextTest, ReaderSeesKeyAndValueDeletionsCommentsAndLfLines)
{
    // The text starts with the UTF-8 byte order mark, has LF-only line ends and a comment line.
    // The mark and the comment produce no edits.
    auto parsed = parseRegText("\xEF\xBB\xBF"
                               "REGEDIT4\n"
                               "; a comment\n"
                               "[-HKEY_CURRENT_USER\\Old]\n"
                               "[HKEY_CURRENT_USER\\New]\n"
                               "\"gone\"=-\n"
                               "@=\"d\"\n",
                               1252);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // The four edits are the key deletion, opening New, the value deletion and the default value.
    // The REGEDIT4 header and the comment give none.
    ASSERT_EQ(parsed.edits.size(), 4u);
    EXPECT_EQ(parsed.edits[0].kind, RegEdit::Kind::DeleteKey);
    EXPECT_EQ(parsed.edits[0].key, "HKEY_CURRENT_USER\\Old");
    EXPECT_EQ(parsed.edits[1].kind, RegEdit::Kind::OpenKey);
    EXPECT_EQ(parsed.edits[2].kind, RegEdit::Kind::DeleteValue);
    EXPECT_EQ(parsed.edits[2].value.name, "gone");
    EXPECT_EQ(parsed.edits[3].value.name, "");
    EXPECT_EQ(parsed.edits[3].line, 6);
}

TEST(RegTextTest, ReaderRefusesBrokenTextsAndSaysWhichLine)
{
    struct Row {
        const char* text;
        int line;
    } rows[] = {
        {"", 0},
        {"[HKEY_LOCAL_MACHINE\\K]\r\n", 1},
        {"REGEDIT5\r\n", 1},
        {"REGEDIT4\r\n\"a\"=\"x\"\r\n", 2},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K\r\n", 2},
        {"REGEDIT4\r\n[]\r\n", 2},
        {"REGEDIT4\r\n[K]\r\n\"a\"=\"open\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=\"x\" trailing\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"\"x\"\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=dword:123456789\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=dword:\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=hex:0g\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=hex:012\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=hex(x):00\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=hex:01,\\\r\n", 3},
        {"REGEDIT4\r\n[K]\r\n\"a\"=text\r\n", 3},
        {"REGEDIT4\r\n[K]\r\nname=\"x\"\r\n", 3},
    };
    // errorLine is 0 for an empty text, with no line at all, and 1 for a missing or wrong header.
    // Otherwise it is the line where the bad value or key starts. For "hex:01,\" at the end of the
    // text, that is the value's first line, 3.
    for (const Row& r : rows) {
        auto parsed = parseRegText(r.text, 1252);
        EXPECT_FALSE(parsed.ok()) << r.text;
        EXPECT_EQ(parsed.errorLine, r.line) << r.text << ": " << parsed.error;
    }
}

// Writes down each line as the reader hands it on.
class LineLog : public RegTextSink {
public:
    std::vector<std::string> lines;
    // Key deletions are logged with a leading "-" so they differ from opening the same key. An
    // empty string is returned every time, and the tests below expect the read to succeed with it.
    std::string key(std::string_view path, bool remove) override
    {
        lines.push_back((remove ? "-[" : "[") + std::string(path) + "]");
        return {};
    }
    std::string setValue(std::string_view name, std::uint32_t type, std::string_view data) override
    {
        // The type is logged as a decimal number and the data as raw bytes, so two logs match only
        // when types and bytes match.
        lines.push_back(std::string(name) + "=" + std::to_string(type) + ":" + std::string(data));
        return {};
    }
    std::string removeValue(std::string_view name) override
    {
        lines.push_back(std::string(name) + "=-");
        return {};
    }
};

// Hands a text on in pieces of the sizes given, over and over.
class PieceSource : public TextSource {
public:
    PieceSource(std::string_view text, std::vector<std::size_t> sizes) : text_(text), sizes_(std::move(sizes)) {}
    std::size_t read(char* into, std::size_t room) override
    {
        // n is the smallest of the room the reader offers, the next size in the cycle, and what is
        // left of the text. With sizes {2,3,5,7} the reads are 2,3,5,7,2,... until the text runs
        // out, after which every read returns 0.
        const std::size_t n = std::min({room, sizes_[turn_++ % sizes_.size()], text_.size() - at_});
        std::copy_n(text_.data() + at_, n, into);
        at_ += n;
        return n;
    }

private:
    std::string_view text_;
    std::vector<std::size_t> sizes_;
    std::size_t turn_ = 0;
    std::size_t at_ = 0;
};

TEST(RegTextTest, ATextReadInPiecesReadsAsTheWholeText)
{
    // Lines cut anywhere between pieces: inside CR LF, inside a double-byte
    // character, inside a hex list that goes on over lines; a value longer
    // than the reader's buffer; LF lines and a last line without an end.
    const std::string longText(300000, 'x');
    const std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\\x95\x5C]\r\n"
                             "\"\x83\x5C\"=\"C:\\\\\x95\x5C\"\r\n"
                             "\"bin\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
                             "  16,17,18\r\n"
                             "\"long\"=\"" +
                             longText +
                             "\"\n"
                             "\"gone\"=-\n"
                             "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Old]\n"
                             "@=dword:0000002a";
    LineLog whole;
    ASSERT_TRUE(readRegText(text, 932, whole).ok());
    // The 7 logged lines are: one key header, five value sets or deletions, and one key deletion.
    ASSERT_EQ(whole.lines.size(), 7u);
    // The piece patterns are single bytes, a cycle of small uneven sizes, 4096, and 1 << 20, which
    // is larger than the whole text and so delivers it in one read.
    for (const std::vector<std::size_t>& sizes : {std::vector<std::size_t>{1}, {2, 3, 5, 7}, {4096}, {1 << 20}}) {
        PieceSource source(text, sizes);
        LineLog pieces;
        const RegReadStatus status = readRegText(source, 932, pieces);
        EXPECT_TRUE(status.ok()) << status.error;
        EXPECT_EQ(pieces.lines, whole.lines) << "pieces of " << sizes.front();
    }
    const std::string cutShort = text.substr(0, text.find("  16,17"));
    PieceSource broken(cutShort, {64});
    LineLog cut;
    EXPECT_EQ(readRegText(broken, 932, cut).errorLine, 5) << "a hex list that the text ends in";
}

TEST(RegTextTest, KeyPathsSplitOnBackslashesButNotOnDoubleByteTrailBytes)
{
    // "表" is 95 5C in code page 932: one character, not a name and a separator.
    EXPECT_EQ(splitKeyPath("HKLM\\A\x95\x5C\\B\\\\", 932), (std::vector<std::string>{"HKLM", "A\x95\x5C", "B"}));
    // In code page 1252, 0x95 is an ordinary byte, so the backslash after it separates names. The
    // trailing double backslash in the line above yields no empty names.
    EXPECT_EQ(splitKeyPath("HKLM\\A\x95\\B", 1252), (std::vector<std::string>{"HKLM", "A\x95", "B"}));
    EXPECT_EQ(rootLongName("hkcu"), "HKEY_CURRENT_USER");
    EXPECT_EQ(rootLongName("Hkey_Classes_Root"), "HKEY_CLASSES_ROOT");
    // Short and long root names match in any letter case, and an unknown root gives an empty
    // string.
    EXPECT_EQ(rootLongName("HKEY_NOWHERE"), "");
}

} // namespace
} // namespace winsim::reg
