// The Win32 registry functions: handles, buffer sizes and return codes as a
// Windows program meets them.
#include "winsim/TestMachine.h"
#include "winsim/api/Registry.h"
#include "winsim/registry/Registry.h"
#include "winsim/registry/RegistryFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace winapi {
namespace {

using winsim::testing::BareMachine;
using winsim::testing::le32;
using winsim::testing::sz;
using winsim::testing::TestMachine;

// This is the return code the rows below expect for a sub-key that starts with a backslash.
constexpr LONG ERROR_BAD_PATHNAME = 161;
// Each row presets the result to this value, to tell "left untouched" apart from "set to 0".
constexpr HKEY kUnset = 0xDEADBEEF;

// The pointer points into s, so s must outlive the call. The temporaries passed in here live until
// the end of the full expression.
const BYTE* bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

// SetUp makes HKCU\Software\Test with three values whose sizes count the NUL: "abc" is 4 bytes,
// the DWORD is 4 and "default" is 8. key stays open for each test and TearDown closes it.
class RegistryApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Test", &key), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, "Text", 0, REG_SZ, bytes(sz("abc")), 4), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, "Num", 0, REG_DWORD, bytes(le32(0x12345678)), 4), ERROR_SUCCESS);
        // A null value name sets the key's default value.
        ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, bytes(sz("default")), 8), ERROR_SUCCESS);
    }
    void TearDown() override { RegCloseKey(key); }

    TestMachine machine{"win98", "en"};
    HKEY key = 0;
};

TEST_F(RegistryApiTest, OpenKey)
{
    struct Row {
        const char* what;
        HKEY parent;
        const char* subKey;
        bool nullResult;
        LONG expected;
        // result says what must be in the result handle after the call: a fresh handle, the parent
        // itself, 0, or the kUnset sentinel.
        enum { NewHandle, Parent, Zero, Untouched } result;
    } rows[] = {
        {"existing key", HKEY_CURRENT_USER, "Software\\Test", false, ERROR_SUCCESS, Row::NewHandle},
        {"any letter case", HKEY_CURRENT_USER, "SOFTWARE\\test", false, ERROR_SUCCESS, Row::NewHandle},
        {"trailing backslashes", HKEY_CURRENT_USER, "Software\\Test\\\\", false, ERROR_SUCCESS, Row::NewHandle},
        {"through an alias root", HKEY_USERS, ".DEFAULT\\Software\\Test", false, ERROR_SUCCESS, Row::NewHandle},
        {"missing key", HKEY_CURRENT_USER, "Software\\Nope", false, ERROR_FILE_NOT_FOUND, Row::Zero},
        {"NULL sub-key gives the same handle", HKEY_CURRENT_USER, nullptr, false, ERROR_SUCCESS, Row::Parent},
        {"empty sub-key gives the same handle", HKEY_LOCAL_MACHINE, "", false, ERROR_SUCCESS, Row::Parent},
        {"leading backslash", HKEY_CURRENT_USER, "\\Software\\Test", false, ERROR_BAD_PATHNAME, Row::Untouched},
        {"no result pointer", HKEY_CURRENT_USER, "Software\\Test", true, ERROR_INVALID_PARAMETER, Row::Untouched},
        {"handle never opened", 0x1234, "Software", false, ERROR_INVALID_HANDLE, Row::Untouched},
        {"NULL handle with a sub-key", 0, "Software", false, ERROR_INVALID_HANDLE, Row::Untouched},
        {"NULL handle and no sub-key", 0, nullptr, false, ERROR_SUCCESS, Row::Zero},
    };
    for (const Row& r : rows) {
        HKEY result = kUnset;
        EXPECT_EQ(RegOpenKeyA(r.parent, r.subKey, r.nullResult ? nullptr : &result), r.expected) << r.what;
        switch (r.result) {
        case Row::NewHandle:
            EXPECT_NE(result, kUnset) << r.what;
            EXPECT_NE(result, r.parent) << r.what;
            // Each new handle is closed right away, so every row starts with no handles left open
            // by earlier rows.
            EXPECT_EQ(RegCloseKey(result), ERROR_SUCCESS) << r.what;
            break;
        case Row::Parent: EXPECT_EQ(result, r.parent) << r.what; break;
        case Row::Zero: EXPECT_EQ(result, 0u) << r.what; break;
        case Row::Untouched: EXPECT_EQ(result, kUnset) << r.what; break;
        }
    }
    HKEY again = 0;
    // Unlike RegOpenKeyA with an empty sub-key, RegOpenKeyExA opens a second handle to the same
    // key.
    ASSERT_EQ(RegOpenKeyExA(key, "", 0, 0, &again), ERROR_SUCCESS);
    EXPECT_NE(again, key) << "RegOpenKeyEx gives a new handle for an opened key";
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
}

TEST_F(RegistryApiTest, QueryValueSizesAndBuffers)
{
    struct Row {
        const char* what;
        const char* name;
        bool giveBuffer;
        DWORD room;
        LONG expected;
        DWORD type;
        DWORD size;
        // Worked examples: with room 3 for the 4-byte "abc\0", the call gives ERROR_MORE_DATA and
        // reports size 4 and the type, leaving the buffer untouched. For a missing value, size
        // becomes 0 when no buffer is given but keeps 8 when one is, and type keeps 777.
        std::string buffer; // its first bytes afterwards
    } rows[] = {
        {"size only", "Text", false, 0, ERROR_SUCCESS, REG_SZ, 4, "xxxxxxxx"},
        {"fits exactly", "Text", true, 4, ERROR_SUCCESS, REG_SZ, 4, std::string("abc\0xxxx", 8)},
        {"too small: size and type, buffer untouched", "Text", true, 3, ERROR_MORE_DATA, REG_SZ, 4, "xxxxxxxx"},
        {"dword", "Num", true, 8, ERROR_SUCCESS, REG_DWORD, 4, "\x78\x56\x34\x12xxxx"},
        {"NULL name is the default value", nullptr, true, 8, ERROR_SUCCESS, REG_SZ, 8, sz("default")},
        {"empty name is the default value", "", false, 0, ERROR_SUCCESS, REG_SZ, 8, "xxxxxxxx"},
        {"letter case of the name", "TEXT", false, 0, ERROR_SUCCESS, REG_SZ, 4, "xxxxxxxx"},
        {"missing value, size asked: 0", "Nope", false, 99, ERROR_FILE_NOT_FOUND, 777, 0, "xxxxxxxx"},
        {"missing value with a buffer: size kept", "Nope", true, 8, ERROR_FILE_NOT_FOUND, 777, 8, "xxxxxxxx"},
    };
    for (const Row& r : rows) {
        char buffer[8];
        // Filling with 'x' makes any byte the call did not write visible in the comparison.
        std::memset(buffer, 'x', sizeof buffer);
        DWORD type = 777, size = r.room;
        EXPECT_EQ(RegQueryValueExA(key, r.name, nullptr, &type,
                                   r.giveBuffer ? reinterpret_cast<BYTE*>(buffer) : nullptr, &size),
                  r.expected)
            << r.what;
        EXPECT_EQ(type, r.type) << r.what;
        EXPECT_EQ(size, r.size) << r.what;
        EXPECT_EQ(std::string(buffer, 8), r.buffer) << r.what;
    }
    BYTE b[4];
    DWORD reserved = 0;
    // A buffer without a size pointer and a non-null reserved pointer are both refused. With every
    // pointer null, the call only tells whether the value exists.
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, b, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, "Text", &reserved, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS) << "does it exist";
}

TEST_F(RegistryApiTest, SetValueStoresTheBytesAndTypeAsGiven)
{
    struct Row {
        const char* name;
        DWORD type;
        std::string data;
    } rows[] = {
        {"abc", REG_SZ, sz("abc")},
        {"no NUL counted", REG_SZ, "abc"},
        {"fs template", REG_DWORD_BIG_ENDIAN, le32(4096)},
        {"binary", REG_BINARY, std::string("\x00\x0A\xFF", 3)},
        {"empty", REG_BINARY, ""},
    };
    for (const Row& r : rows) {
        // The size passed is exactly the data length, so REG_SZ "abc" is stored as 3 bytes with no
        // NUL added.
        ASSERT_EQ(RegSetValueExA(key, r.name, 0, r.type, bytes(r.data), static_cast<DWORD>(r.data.size())),
                  ERROR_SUCCESS)
            << r.name;
        winsim::RegValue stored;
        // The check reads through HKEY_USERS\.DEFAULT, the key that HKCU leads to on this machine.
        ASSERT_EQ(machine->registry().queryValue("HKEY_USERS\\.DEFAULT\\Software\\Test", r.name, &stored),
                  ERROR_SUCCESS);
        EXPECT_EQ(stored.type, r.type) << r.name;
        EXPECT_EQ(stored.data, r.data) << r.name;
    }
    // Null data with a nonzero size is refused. Values directly under HKEY_USERS are denied.
    EXPECT_EQ(RegSetValueExA(key, "v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExA(HKEY_USERS, "v", 0, REG_SZ, bytes(sz("x")), 2), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(key, "abc"), ERROR_SUCCESS);
    // Deleting the same value a second time finds nothing.
    EXPECT_EQ(RegDeleteValueA(key, "abc"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryApiTest, EnumKeysInNameOrderUntilNoMoreItems)
{
    HKEY sub = 0;
    for (const char* name : {"Second", "first"}) {
        ASSERT_EQ(RegCreateKeyA(key, name, &sub), ERROR_SUCCESS);
        RegCloseKey(sub);
    }
    char name[16];
    // "first" comes before "Second", so the order ignores letter case; plain byte order would put
    // "S" first.
    EXPECT_EQ(RegEnumKeyA(key, 0, name, sizeof name), ERROR_SUCCESS);
    EXPECT_STREQ(name, "first");
    EXPECT_EQ(RegEnumKeyA(key, 1, name, sizeof name), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Second");
    EXPECT_EQ(RegEnumKeyA(key, 2, name, sizeof name), ERROR_NO_MORE_ITEMS);
    // "Second" is 6 characters, so room 6 leaves no place for the NUL, and room 7 fits.
    EXPECT_EQ(RegEnumKeyA(key, 1, name, 6), ERROR_MORE_DATA) << "no room for the NUL";
    EXPECT_EQ(RegEnumKeyA(key, 1, name, 7), ERROR_SUCCESS);
}

TEST_F(RegistryApiTest, EnumValuesReportsWhatDidNotFit)
{
    struct Row {
        const char* what;
        DWORD nameRoom, dataRoom;
        LONG expected;
        std::string name;
        // Worked examples: with nameRoom 4 for "Text", there is no room for its NUL, so the call
        // gives ERROR_MORE_DATA and writes no name. With dataRoom 2 for 4 bytes, the name is still
        // written. In both cases the sizes report 4 and the type is still returned.
        DWORD nameSize, dataSize;
    } rows[] = {
        {"everything fits", 16, 16, ERROR_SUCCESS, "Text", 4, 4},
        {"name too small: name untouched", 4, 16, ERROR_MORE_DATA, "xxxx", 4, 4},
        {"data too small: name given", 16, 2, ERROR_MORE_DATA, "Text", 4, 4},
    };
    for (const Row& r : rows) {
        char name[16];
        std::memset(name, 'x', sizeof name);
        // The buffer is NUL-terminated so it is always a C string, even if the call writes
        // nothing.
        name[15] = '\0';
        BYTE data[16];
        DWORD nameSize = r.nameRoom, dataSize = r.dataRoom, type = 0;
        EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, data, &dataSize), r.expected) << r.what;
        EXPECT_EQ(std::string(name, r.name.size()), r.name) << r.what;
        EXPECT_EQ(nameSize, r.nameSize) << r.what;
        EXPECT_EQ(dataSize, r.dataSize) << r.what;
        EXPECT_EQ(type, REG_SZ) << r.what;
    }
    char name[16];
    DWORD nameSize = sizeof name;
    // Index 3 is past the fixture's three values.
    EXPECT_EQ(RegEnumValueA(key, 3, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    // A null name-size pointer is refused.
    EXPECT_EQ(RegEnumValueA(key, 0, name, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryApiTest, ClosedHandlesAndHandlesOfAnotherMachineAreInvalid)
{
    HKEY sub = 0;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Test", &sub), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(sub), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(sub), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(sub, "Text", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    // Closing a root succeeds, and the root stays usable, as the next open shows.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS) << "roots are never really closed";
    EXPECT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE", &sub), ERROR_SUCCESS);

    {
        TestMachine other("win98", "en");
        // While another machine exists, this fixture's handle is refused, so handles are tied to
        // the machine that issued them.
        EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    }
    winsim::setCurrentMachine(nullptr);
    EXPECT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE", &sub), ERROR_INVALID_HANDLE) << "no machine";
    // The fixture's machine is made current again so the next check and TearDown's RegCloseKey act
    // on it.
    winsim::setCurrentMachine(&*machine);
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
}

TEST_F(RegistryApiTest, CreateKeyMakesTheKeysAboveAndOpensExistingOnes)
{
    HKEY made = 0, opened = 0;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A\\B\\C", &made), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A\\B", &opened), ERROR_SUCCESS);
    RegCloseKey(opened);
    // RegCreateKeyA on an existing key, even in other letter case, opens it and succeeds.
    EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "software\\a", &opened), ERROR_SUCCESS);
    RegCloseKey(opened);
    RegCloseKey(made);
    // New keys directly under HKEY_USERS are denied, and a null result pointer is refused.
    EXPECT_EQ(RegCreateKeyA(HKEY_USERS, "Nobody", &made), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", nullptr), ERROR_INVALID_PARAMETER);
}

// Windows 95/98 delete a key with all below it; Windows NT only a key without sub-keys.
TEST(RegistryApiDeleteKeyTest, WithSubKeysDependsOnTheKindOfWindows)
{
    struct Row {
        const char* os;
        LONG withSubKeys;
    } rows[] = {{"win98", ERROR_SUCCESS}, {"win95", ERROR_SUCCESS}, {"nt4", ERROR_ACCESS_DENIED}};
    for (const Row& r : rows) {
        // Each row starts from a fresh BareMachine for that Windows kind.
        BareMachine machine(r.os);
        HKEY key = 0;
        ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\Leaf", &key), ERROR_SUCCESS) << r.os;
        RegCloseKey(key);
        EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree"), r.withSubKeys) << r.os;
        // On 95 and 98 the leaf went with Tree, so it is not found. On NT Tree stayed, so the leaf
        // can be deleted, which then lets Tree go in the next step.
        EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\Leaf"),
                  r.withSubKeys == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS)
            << r.os;
        EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree"),
                  r.withSubKeys == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS)
            << r.os;
        // .DEFAULT under HKEY_USERS cannot be deleted on any of the three kinds.
        EXPECT_EQ(RegDeleteKeyA(HKEY_USERS, ".DEFAULT"), ERROR_ACCESS_DENIED) << r.os;
    }
}

} // namespace
} // namespace winapi
