// Registry reads by value shape, and the bytes that the writes store.
#include "platform/Module_ini.h"
#include "RawRegistry.h"
#include "winsim/TestMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kivora {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::getRaw;
using testing::putRaw;
using testing::RawValue;
using winapi::HKEY_CURRENT_USER;
using winapi::HKEY_LOCAL_MACHINE;

// No test creates kMissingKey, so it stays absent and stands for a key that does not exist.
const std::string kKey = "Software\\KivoraTest";
const std::string kMissingKey = "Software\\KivoraTest\\Missing";

using Getter = std::function<std::string(winapi::HKEY, const std::string&, const std::string&)>;

// One row of the read table: the getter under test, where the value lives, and the raw type and
// bytes planted under the row's own name before the read.
struct ReadCase {
    const char* what;
    Getter get;
    const char* subKey; // nullptr: kKey
    winapi::DWORD type; // REG_NONE with no data: the value is not stored
    Bytes data;
    std::string expected;
};

// Gives size bytes of 'x' with one NUL at index nul, so a string read stops there; withNulAt(1024,
// 700) reads back as 700 'x'.
Bytes withNulAt(std::size_t size, std::size_t nul)
{
    Bytes data(size, 'x');
    data[nul] = 0;
    return data;
}

// Gives size bytes with no NUL, for reads that must keep or reject the whole buffer.
Bytes filled(std::size_t size) { return Bytes(size, 'y'); }

TEST(RegistryAccess, ReadsByValueShape)
{
    // Worked rows: {0x34, 0x12} fills the low bytes as 0x1234, giving 4660; four 0xFF bytes read
    // signed as -1; {'a', 0} under REG_SZ gives 0x61, so 97. A missing value answers type "0" but
    // a missing key "err", while the other getters answer "err" for both.
    const ReadCase cases[] = {
        // RegGetType: type even when the data is longer than its 4-byte buffer.
        {"type of a string", RegGetType, nullptr, winapi::REG_SZ, bytesOf(std::string("longer than four\0", 17)), "1"},
        {"type of a binary", RegGetType, nullptr, winapi::REG_BINARY, {1, 2}, "3"},
        {"type of a dword5", RegGetType, nullptr, winapi::REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, "5"},
        {"type of a missing value", RegGetType, nullptr, winapi::REG_NONE, {}, "0"},
        {"type in a missing key", RegGetType, "Software\\KivoraTest\\Missing", winapi::REG_NONE, {}, "err"},
        // RegGetDword: little-endian, short data fills the low bytes, signed.
        {"dword", RegGetDword, nullptr, winapi::REG_DWORD, {0x2A, 0, 0, 0}, "42"},
        {"dword of 2 bytes", RegGetDword, nullptr, winapi::REG_BINARY, {0x34, 0x12}, "4660"},
        {"negative dword", RegGetDword, nullptr, winapi::REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
        {"dword of 8 bytes", RegGetDword, nullptr, winapi::REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8}, "err"},
        {"dword type not examined", RegGetDword, nullptr, winapi::REG_SZ, {'a', 0}, "97"},
        {"missing dword", RegGetDword, nullptr, winapi::REG_NONE, {}, "err"},
        {"dword in a missing key", RegGetDword, "Software\\KivoraTest\\Missing", winapi::REG_NONE, {}, "err"},
        // RegGetString: 1024-byte buffer, cut at the first NUL, type not examined.
        {"string", RegGetString, nullptr, winapi::REG_SZ, bytesOf(std::string("C:\\WINDOWS\0", 11)), "C:\\WINDOWS"},
        {"expand string stays unexpanded", RegGetString, nullptr, winapi::REG_EXPAND_SZ,
         bytesOf(std::string("%windir%\\TEMP\0", 14)), "%windir%\\TEMP"},
        {"empty string", RegGetString, nullptr, winapi::REG_SZ, {0}, ""},
        {"1024 bytes, NUL inside", RegGetString, nullptr, winapi::REG_SZ, withNulAt(1024, 700), std::string(700, 'x')},
        {"1024 bytes, no NUL", RegGetString, nullptr, winapi::REG_BINARY, filled(1024), std::string(1024, 'y')},
        {"1025 bytes", RegGetString, nullptr, winapi::REG_SZ, withNulAt(1025, 1024), "err"},
        {"missing string", RegGetString, nullptr, winapi::REG_NONE, {}, "err"},
        {"string in a missing key", RegGetString, "Software\\KivoraTest\\Missing", winapi::REG_NONE, {}, "err"},
        // RegGetBinary: "hex:" and upper-case byte pairs.
        {"binary", RegGetBinary, nullptr, winapi::REG_BINARY, {0x00, 0x0A, 0xFF}, "hex:00,0A,FF"},
        {"empty binary", RegGetBinary, nullptr, winapi::REG_BINARY, {}, "hex:"},
        {"binary of a string", RegGetBinary, nullptr, winapi::REG_SZ, {'a', 'b', 0}, "hex:61,62,00"},
        {"binary of 1025 bytes", RegGetBinary, nullptr, winapi::REG_BINARY, filled(1025), "err"},
        {"missing binary", RegGetBinary, nullptr, winapi::REG_NONE, {}, "err"},
    };

    winsim::testing::TestMachine machine;
    // The key is created first so that rows whose value is not stored find their key and read as a
    // missing value, not as a missing key.
    testing::createKey(HKEY_CURRENT_USER, kKey);
    // Each row's value is stored under the row's own name.
    for (const ReadCase& c : cases) {
        // A row with REG_NONE and no data stands for an absent value and is skipped; REG_NONE with
        // data would still be stored.
        const bool stored = !(c.type == winapi::REG_NONE && c.data.empty());
        if (stored)
            putRaw(HKEY_CURRENT_USER, kKey, c.what, c.type, c.data);
    }
    // Reads start only after every value is planted; a null subKey means kKey.
    for (const ReadCase& c : cases)
        EXPECT_EQ(c.get(HKEY_CURRENT_USER, c.subKey ? c.subKey : kKey, c.what), c.expected) << c.what;
}

TEST(RegistryAccess, EmptyNamesMeanTheRootAndTheDefaultValue)
{
    winsim::testing::TestMachine machine;
    putRaw(HKEY_CURRENT_USER, kKey, "", winapi::REG_SZ, bytesOf(std::string("default\0", 8)));
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, kKey, ""), "default");
    // Index 99999 lies past the last sub key of the simulated root, while index 0 names one, which
    // shows that an empty sub key enumerates the root.
    EXPECT_EQ(RegEnumSubKeys(HKEY_CURRENT_USER, "", 99999), "err");
    EXPECT_NE(RegEnumSubKeys(HKEY_CURRENT_USER, "", 0), "err");
}

TEST(RegistryAccess, EnumeratesDirectSubKeysUntilErr)
{
    winsim::testing::TestMachine machine;
    testing::createKey(HKEY_LOCAL_MACHINE, kKey + "\\First");
    // Deeper sits two levels down and must not be listed; Second is listed because its key was
    // created on the way to Deeper.
    testing::createKey(HKEY_LOCAL_MACHINE, kKey + "\\Second\\Deeper");

    std::vector<std::string> names;
    for (int index = 0; index < 4; ++index)
        names.push_back(RegEnumSubKeys(HKEY_LOCAL_MACHINE, kKey, index));
    // Enumeration order is not checked, so only the first two names are sorted; the two "err"
    // entries show that indexes 2 and 3 lie past the end.
    std::sort(names.begin(), names.begin() + 2);
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second", "err", "err"}));
    EXPECT_EQ(RegEnumSubKeys(HKEY_LOCAL_MACHINE, kMissingKey, 0), "err");
    EXPECT_EQ(RegEnumSubKeys(HKEY_LOCAL_MACHINE, kKey, -1), "err");
}

// stored is the exact value expected after the write, or nullopt when the write must leave no
// value.
struct WriteCase {
    const char* what; // also the value's name
    std::function<long(const std::string& name)> write;
    std::optional<RawValue> stored;
};

TEST(RegistryAccess, WritesStoreTheseBytes)
{
    // 4096 is 0x1000, so RegSetDword5 stores 00 10 00 00 in little-endian order under the
    // big-endian type; -2 stores FE FF FF FF.
    const WriteCase cases[] = {
        {"string counts its NUL", [](auto& n) { return RegSetString(HKEY_CURRENT_USER, kKey, n, "abc"); },
         RawValue{winapi::REG_SZ, {'a', 'b', 'c', 0}}},
        {"empty string", [](auto& n) { return RegSetString(HKEY_CURRENT_USER, kKey, n, ""); },
         RawValue{winapi::REG_SZ, {0}}},
        {"dword little-endian", [](auto& n) { return RegSetDword(HKEY_CURRENT_USER, kKey, n, 0x12345678); },
         RawValue{winapi::REG_DWORD, {0x78, 0x56, 0x34, 0x12}}},
        {"negative dword", [](auto& n) { return RegSetDword(HKEY_CURRENT_USER, kKey, n, -2); },
         RawValue{winapi::REG_DWORD, {0xFE, 0xFF, 0xFF, 0xFF}}},
        {"dword5 keeps little-endian bytes under type 5",
         [](auto& n) { return RegSetDword5(HKEY_CURRENT_USER, kKey, n, 4096); },
         RawValue{winapi::REG_DWORD_BIG_ENDIAN, {0x00, 0x10, 0x00, 0x00}}},
        {"delete", [](auto& n) { return RegDeleteValue(HKEY_CURRENT_USER, kKey, n); }, std::nullopt},
    };
    winsim::testing::TestMachine machine;
    // Every value held other data of another type before the write.
    for (const WriteCase& c : cases)
        putRaw(HKEY_CURRENT_USER, kKey, c.what, winapi::REG_BINARY, {9, 9, 9, 9, 9});
    // Each write must return 0 and replace both the type and the length of the five-byte
    // REG_BINARY planted first; the empty string leaves only {0}, so no old bytes linger.
    for (const WriteCase& c : cases) {
        EXPECT_EQ(c.write(c.what), 0) << c.what;
        EXPECT_EQ(getRaw(HKEY_CURRENT_USER, kKey, c.what), c.stored) << c.what;
    }
}

// After each write the key is checked to be still absent, so unlike putRaw none of these calls
// creates a key.
TEST(RegistryAccess, WritesToAMissingKeyFailWithoutCreatingIt)
{
    const std::function<long()> writes[] = {
        [] { return RegSetString(HKEY_CURRENT_USER, kMissingKey, "V", "abc"); },
        [] { return RegSetDword(HKEY_CURRENT_USER, kMissingKey, "V", 1); },
        [] { return RegSetDword5(HKEY_CURRENT_USER, kMissingKey, "V", 1); },
        [] { return RegDeleteValue(HKEY_CURRENT_USER, kMissingKey, "V"); },
    };
    winsim::testing::TestMachine machine;
    testing::createKey(HKEY_CURRENT_USER, kKey);
    for (const auto& write : writes) {
        EXPECT_NE(write(), 0);
        EXPECT_FALSE(testing::keyExists(HKEY_CURRENT_USER, kMissingKey));
    }
    // Deleting a value that an existing key does not hold also returns nonzero.
    EXPECT_NE(RegDeleteValue(HKEY_CURRENT_USER, kKey, "NoSuchValue"), 0);
}

// Name and data bytes pass through with no code-page conversion; the appended backslash checks
// that a trailing 0x5C after double-byte text survives.
TEST(RegistryAccess, PassesCodePageBytesThrough)
{
    winsim::testing::TestMachine machine;
    testing::createKey(HKEY_CURRENT_USER, kKey);
    const std::string shiftJis = "\x83\x65\x83\x58\x83\x67"; // "テスト"
    ASSERT_EQ(RegSetString(HKEY_CURRENT_USER, kKey, shiftJis, shiftJis + "\\"), 0);
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, kKey, shiftJis), shiftJis + "\\");
}

} // namespace
} // namespace kivora
