// Snapshots saved on a fresh machine with its real registry editor: what
// the .reg file holds, that importing it gives the saved values back
// exactly, and that every entry that cannot be saved is named, never
// written as something else.
#include "app/snapshots/SnapshotFixture.h"
#include "snapshots/RegValueText.h"
#include "snapshots/SnapshotSave.h"

#include <algorithm>

namespace kivora::snapshots {
namespace {

using testing::kTestKey;

// Each test gets the fresh Japanese Windows 98 machine that SnapshotFixture::SetUp creates, and
// writes its own function file with functionFile before saving.
class SnapshotSaveTest : public testing::SnapshotFixture {
protected:
    // The request is brace-initialised in field order: function, folder, file name, full path. The
    // full path is plain concatenation, so the folder must end in a backslash; the defaults give
    // "C:\My Documents\Desktop.reg".
    static SnapshotRequest request(const std::string& function, const std::string& folder = "C:\\My Documents\\",
                                   const std::string& name = "Desktop.reg")
    {
        return {function, folder, name, folder + name};
    }
    // Lists the names of the files in a folder, sorted so that a comparison with an expected
    // vector does not depend on the order FindFiles returns them.
    static std::vector<std::string> filesIn(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& found : winapi::FindFiles(folder + "*.*", 0))
            names.push_back(found.name);
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::size_t count(const std::string& text, const std::string& what)
    {
        std::size_t n = 0;
        // Counts occurrences that do not overlap, because pos moves past the whole match after
        // each hit: "aa" is found twice in "aaaa", not three times.
        for (std::size_t pos = 0; (pos = text.find(what, pos)) != std::string::npos; pos += what.size())
            ++n;
        return n;
    }
};

// Each row pairs a registry type and its raw bytes with the .reg text RegDataText must give. A
// REG_SZ is quoted only when it ends in exactly one NUL and holds no other NUL; otherwise it falls
// back to hex(1). A 4-byte REG_DWORD is read little-endian and printed without leading zeros
// ("\xFF\0\0\0" gives dword:FF); any other length gives hex(4). Type 0x12 is written as hex(12),
// so the type number in hex() is itself hex.
TEST_F(SnapshotSaveTest, DataTextsReadBackToTheSameTypeAndBytes)
{
    using namespace std::string_literals;
    // The s literals keep embedded NULs in the length: "abc\0"s is 4 bytes, so the terminator is
    // part of the data under test.
    const struct {
        winapi::DWORD type;
        std::string bytes;
        const char* text;
    } rows[] = {
        {winapi::REG_SZ, "abc\0"s, "\"abc\""},
        {winapi::REG_SZ, "C:\\WINDOWS\\x.bmp\0"s, "\"C:\\\\WINDOWS\\\\x.bmp\""},
        {winapi::REG_SZ, "say \"hi\"\0"s, "\"say \\\"hi\\\"\""},
        // 表 ends in the byte of a backslash: that byte is not doubled.
        {winapi::REG_SZ, "\x95\x5C\\\0"s, "\"\x95\x5C\\\\\""},
        {winapi::REG_SZ, "no end"s, "hex(1):6E,6F,20,65,6E,64"},
        {winapi::REG_SZ, "two\0parts\0"s, "hex(1):74,77,6F,00,70,61,72,74,73,00"},
        {winapi::REG_SZ, "\x95\0"s, "hex(1):95,00"}, // a lead byte alone would eat the quote
        {winapi::REG_DWORD, "\0\0\0\0"s, "dword:0"},
        {winapi::REG_DWORD, "\xFF\0\0\0"s, "dword:FF"},
        {winapi::REG_DWORD, "\xFF\xFF\xFF\xFF"s, "dword:FFFFFFFF"},
        {winapi::REG_DWORD, "\x01\x02"s, "hex(4):01,02"},
        {winapi::REG_BINARY, "\x01\xA0\xFF"s, "hex:01,A0,FF"},
        {winapi::REG_BINARY, ""s, "hex:"},
        {winapi::REG_EXPAND_SZ, "%a%\0"s, "hex(2):25,61,25,00"},
        {winapi::REG_MULTI_SZ, "a\0b\0\0"s, "hex(7):61,00,62,00,00"},
        {0x12, "\x01"s, "hex(12):01"},
    };
    // The expected text is streamed after a failure so the row that failed is named.
    for (const auto& row : rows)
        EXPECT_EQ(RegDataText({row.type, row.bytes}), row.text) << row.text;
}

// Seven single values and one whole key are saved into one file. Everything is then overwritten
// and the file is imported with the registry editor, so the check covers both the text written and
// the type and bytes that come back.
TEST_F(SnapshotSaveTest, ValuesAndKeysSavedTogetherImportBackExactly)
{
    using namespace std::string_literals;
    // Together with its terminator this value is 3001 bytes.
    const std::string big(3000, '\x5A'); // more than any fixed read buffer
    const struct {
        const char* name;
        winapi::DWORD type;
        std::string bytes;
    } values[] = {
        {"Wallpaper", winapi::REG_SZ, "C:\\WINDOWS\\x.bmp\0"s},
        {"Quote", winapi::REG_SZ, "say \"hi\"\0"s},
        {"Japanese", winapi::REG_SZ, "\x95\x5C\x8E\xA6\0"s},
        {"Expand", winapi::REG_EXPAND_SZ, "%windir%\\system\0"s},
        {"Multi", winapi::REG_MULTI_SZ, "one\0C:\\two\0\0"s},
        {"Number", winapi::REG_DWORD, "\xFF\xFF\xFF\xFF"s},
        {"Long", winapi::REG_SZ, big + '\0'},
    };
    std::string entries;
    // Entries are numbered from 1 (pre-increment), one line each, with a comma between the key
    // path and the value name.
    int n = 0;
    for (const auto& v : values) {
        setValue(kTestKey, v.name, v.type, v.bytes);
        entries += std::to_string(++n) + "=HKEY_CURRENT_USER\\" + kTestKey + "," + v.name + "\n";
    }
    // And one whole key, exported by the registry editor.
    entries += std::to_string(++n) + "=HKEY_CURRENT_USER\\Control Panel\\Colors\n";
    // num must equal the number of entry lines: seven values plus the key line make 8.
    functionFile("[Desktop]\nnum=" + std::to_string(n) + "\n" + entries);

    const SnapshotResult result = SaveSnapshot(request("Desktop"));
    // On failure, the first entry that was not saved is printed to explain why.
    EXPECT_TRUE(result.complete()) << (result.notSaved.empty() ? "" : result.notSaved.front());

    const std::string text = fileText("C:\\My Documents\\Desktop.reg");
    // rfind with start 0 returns 0 only when the text begins with the header. The next check asks
    // for exactly one header, so the key exported by the registry editor was merged in without its
    // own header.
    EXPECT_EQ(text.rfind("REGEDIT4\r\n", 0), 0u) << text;
    EXPECT_EQ(count(text, "REGEDIT4"), 1u);
    // Backslashes in a quoted string are doubled, and every line ends in CRLF.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Snapshot Test]\r\n\"Wallpaper\"=\"C:\\\\WINDOWS\\\\x.bmp\"\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n"), std::string::npos);
    EXPECT_EQ(filesIn("C:\\My Documents\\"), std::vector<std::string>{"Desktop.reg"}); // no part files left

    // Everything changed or gone, then the snapshot imported.
    for (const auto& v : values)
        setValue(kTestKey, v.name, winapi::REG_SZ, "changed\0"s);
    // This changes a value of the whole-key entry, so the import must restore the fresh machine's
    // "0 128 128".
    setValue("Control Panel\\Colors", "Background", winapi::REG_SZ, "1 2 3\0"s);
    // The import must start, finish within 30 seconds and exit with code 0; a missing exit code
    // counts as failure.
    ASSERT_TRUE(importQuietly("C:\\My Documents\\Desktop.reg"));
    for (const auto& v : values) {
        const auto back = value(kTestKey, v.name);
        ASSERT_TRUE(back) << v.name;
        EXPECT_EQ(back->first, v.type) << v.name;
        EXPECT_EQ(back->second, v.bytes) << v.name;
    }
    EXPECT_EQ(value("Control Panel\\Colors", "Background")->second, "0 128 128\0"s);
}

// The function file declares 8 entries but lists only 7. Entries 1 to 6 each fail in a different
// way (missing value, missing key, a placeholder, a 300-character key name, an unknown root, a
// value under a missing key). Entry 7 saves, and entry 8 is named because its line is absent.
TEST_F(SnapshotSaveTest, EntriesThatCannotBeSavedAreNamedAndLeftOut)
{
    using namespace std::string_literals;
    setValue(kTestKey, "Wallpaper", winapi::REG_SZ, "kept\0"s);
    functionFile("[Desktop]\nnum=8\n"
                 "1=HKEY_CURRENT_USER\\Software\\Snapshot Test,No Such Value\n"
                 "2=HKEY_CURRENT_USER\\No Such Key\n"
                 "3=HKEY_CURRENT_USER\\(HKEY_CURRENT_USER,Software\\Snapshot Test)\n"
                 "4=HKEY_CURRENT_USER\\" +
                 std::string(300, 'k') +
                 "\n"
                 "5=NOROOT\\Software,Value\n"
                 "6=HKEY_CURRENT_USER\\No Such Key,Value\n"
                 "7=HKEY_CURRENT_USER\\Software\\Snapshot Test,Wallpaper\n");
    // A part file of an earlier run never counts.
    ASSERT_TRUE(
        winapi::WriteTextFile("C:\\My Documents\\2Desktop.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Stale]\r\n"));

    const SnapshotResult result = SaveSnapshot(request("Desktop"));
    // The file is still written, because entry 7 saved one value.
    EXPECT_TRUE(result.written);
    ASSERT_EQ(result.notSaved.size(), 7u);
    // Notes come in function-file order, each beginning with its entry number; the absent line
    // appears as "8=".
    const char* prefixes[] = {"1=", "2=", "3=", "4=", "5=", "6=", "8="};
    for (std::size_t i = 0; i < result.notSaved.size(); ++i)
        EXPECT_EQ(result.notSaved[i].rfind(prefixes[i], 0), 0u) << result.notSaved[i];
    EXPECT_NE(result.notSaved[0].find("no such value"), std::string::npos);
    EXPECT_NE(result.notSaved[3].find("longer than 255"), std::string::npos);
    EXPECT_NE(result.notSaved[5].find("no such key"), std::string::npos);

    const std::string text = fileText("C:\\My Documents\\Desktop.reg");
    // The whole file is the header plus the one saved value: nothing from the stale 2Desktop.reg
    // and no text from the failed entries.
    EXPECT_EQ(text, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Snapshot Test]\r\n\"Wallpaper\"=\"kept\"\r\n");
    EXPECT_EQ(text.find("err"), std::string::npos);
    // The stale part file is gone afterwards as well.
    EXPECT_EQ(filesIn("C:\\My Documents\\"), std::vector<std::string>{"Desktop.reg"});
}

// Two function files that save nothing: one whose only entry is a missing key, and one without a
// [Desktop] section. Each gives written false and exactly one note, and leaves the earlier
// Desktop.reg byte for byte.
TEST_F(SnapshotSaveTest, NothingSavedLeavesAnEarlierSnapshotAsItWas)
{
    ASSERT_TRUE(winapi::WriteTextFile("C:\\My Documents\\Desktop.reg", "earlier"));
    for (const char* file : {"[Desktop]\nnum=1\n1=HKEY_CURRENT_USER\\No Such Key\n", "[Other]\nnum=1\n"}) {
        functionFile(file);
        const SnapshotResult result = SaveSnapshot(request("Desktop"));
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.notSaved.size(), 1u);
        EXPECT_EQ(fileText("C:\\My Documents\\Desktop.reg"), "earlier");
    }
}

// In entry 1 the placeholder "(root,subkey,value)" is replaced by the string in that value, so
// Where's "Software\Snapshot Test\Target" becomes the key; a lower-case root is accepted. Entry
// 2's HKEY_USER is written as HKEY_USERS.
TEST_F(SnapshotSaveTest, PlaceholdersNameTheKeyAndOlderRootNamesWriteTheRegistrysOwn)
{
    using namespace std::string_literals;
    // The snapshot goes to a folder that the fresh machine does not have, so it is created first.
    ASSERT_TRUE(winapi::CreateDirectoryA("C:\\Snap", nullptr));
    setValue(kTestKey, "Where", winapi::REG_SZ, "Software\\Snapshot Test\\Target\0"s);
    setValue("Software\\Snapshot Test\\Target", "Inside", winapi::REG_SZ, "here\0"s);
    functionFile("[Desktop]\nnum=2\n"
                 "1=HKEY_CURRENT_USER\\(hkey_current_user,Software\\Snapshot Test,Where)\n"
                 "2=HKEY_USER\\.DEFAULT\\Control Panel\\Colors,Background\n");

    const SnapshotResult result = SaveSnapshot(request("Desktop", "C:\\Snap\\", "Both.reg"));
    EXPECT_TRUE(result.complete()) << (result.notSaved.empty() ? "" : result.notSaved.front());
    const std::string text = fileText("C:\\Snap\\Both.reg");
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Snapshot Test\\Target]\r\n\"Inside\"=\"here\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[HKEY_USERS\\.DEFAULT\\Control Panel\\Colors]\r\n\"Background\"=\"0 128 128\"\r\n"),
              std::string::npos)
        << text;
    // ...which the registry editor reads: the written file imports.
    setValue("Software\\Snapshot Test\\Target", "Inside", winapi::REG_SZ, "moved\0"s);
    ASSERT_TRUE(importQuietly("C:\\Snap\\Both.reg"));
    EXPECT_EQ(value("Software\\Snapshot Test\\Target", "Inside")->second, "here\0"s);
}

} // namespace
} // namespace kivora::snapshots
