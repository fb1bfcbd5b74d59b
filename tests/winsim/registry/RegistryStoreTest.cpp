// The registry kept in hive files: where each root lives, what is allowed
// where, and what survives: reopening, another process's changes, a copy of a
// hive put back, a write that dies half-way, two writers at once.
#include "winsim/FaultyHost.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Win32Types.h"
#include "winsim/io/HostFile.h"
#include "winsim/registry/Registry.h"
#include "winsim/registry/RegistryFixture.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace winsim {
namespace {

using namespace winapi;
using testing::BareMachine;
using testing::le32;
using testing::sz;
using testing::TestMachine;

// Returns the value's raw data on success, and otherwise the text "error" followed by the status
// number, so a failed lookup shows its status in the failure message when it is compared against
// expected data.
std::string textOf(Registry& registry, const std::string& key, const std::string& name)
{
    RegValue v;
    const long status = registry.queryValue(key, name, &v);
    return status == ERROR_SUCCESS ? v.data : "error " + std::to_string(status);
}

// Reads the whole host file; a missing or unreadable file becomes the text "<missing>", so a later
// find() simply reports no match instead of failing some other way.
std::string hostText(const std::filesystem::path& file) { return io::readFile(file).value_or("<missing>"); }

// Each test gets a fresh Windows 98 machine with English settings. userDat() and systemDat() are
// the host paths of its two hive files, which the tests read directly to see what was stored
// where.
class RegistryStoreTest : public ::testing::Test {
protected:
    TestMachine machine{"win98", "en"};
    Registry& registry() { return machine->registry(); }
    std::filesystem::path userDat() const { return machine.drive() / "WINDOWS" / "USER.DAT"; }
    std::filesystem::path systemDat() const { return machine.drive() / "WINDOWS" / "SYSTEM.DAT"; }
};

TEST_F(RegistryStoreTest, RootsAndAliasesOfWindows98ReachTheSameKeys)
{
    struct Row {
        const char* key;
        const char* name;
        std::string data;
    } rows[] = {
        {"HKEY_CURRENT_USER\\Control Panel\\International", "sShortDate", sz("M/d/yyyy")},
        {"HKEY_USERS\\.DEFAULT\\Control Panel\\International", "sShortDate", sz("M/d/yyyy")},
        {"hkcu\\control panel\\INTERNATIONAL", "SSHORTDATE", sz("M/d/yyyy")},
        {"HKEY_CLASSES_ROOT\\.reg", "", sz("regfile")},
        {"HKLM\\Software\\Classes\\.REG", "", sz("regfile")},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup", "bootdir", sz("C:\\")},
    };
    // The rows read through full root names, the short aliases, different letter case, and
    // HKEY_CLASSES_ROOT as a view of HKLM\Software\Classes. They also read HKEY_CURRENT_USER,
    // which yields the same data as HKEY_USERS\.DEFAULT, and each row must give the same data.
    for (const Row& r : rows)
        EXPECT_EQ(textOf(registry(), r.key, r.name), r.data) << r.key;

    // The key is created through the HKCR alias, but the hive text must hold it under
    // HKLM\SOFTWARE\Classes, in REGEDIT4 form with CRLF line ends.
    ASSERT_EQ(registry().createKey("HKCR\\.txt"), ERROR_SUCCESS);
    EXPECT_EQ(registry().setValue("HKCR\\.txt", "", REG_SZ, sz("txtfile")), ERROR_SUCCESS);
    EXPECT_NE(hostText(systemDat()).find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.txt]\r\n@=\"txtfile\"\r\n"),
              std::string::npos)
        << "HKEY_CLASSES_ROOT is stored in SYSTEM.DAT under its real place";
    // A write through HKCU lands in USER.DAT and is stored under HKEY_USERS\.DEFAULT.
    EXPECT_EQ(registry().setValue("HKCU\\Control Panel", "x", REG_SZ, sz("y")), ERROR_SUCCESS);
    EXPECT_NE(hostText(userDat()).find("[HKEY_USERS\\.DEFAULT\\Control Panel]\r\n\"x\"=\"y\""), std::string::npos);
}

TEST_F(RegistryStoreTest, ChangesAndTheirRefusals)
{
    const std::string k = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Kivora";
    ASSERT_EQ(registry().createKey(k + "\\Sub"), ERROR_SUCCESS);
    // The statuses are taken while the array is built, left to right, so every call runs before
    // the loop. The last two rows therefore check that none of the refused calls before them
    // removed or damaged anything.
    struct Row {
        const char* what;
        long status;
        long expected;
    } rows[] = {
        {"value in a missing key", registry().setValue(k + "\\Nope", "v", REG_SZ, sz("x")), ERROR_FILE_NOT_FOUND},
        {"the missing key is not made", registry().openKey(k + "\\Nope"), ERROR_FILE_NOT_FOUND},
        {"delete a missing value", registry().deleteValue(k, "nope"), ERROR_FILE_NOT_FOUND},
        {"delete a missing key", registry().deleteKey(k + "\\Nope", true), ERROR_FILE_NOT_FOUND},
        {"delete a key with sub-keys, not asked to", registry().deleteKey(k, false), ERROR_ACCESS_DENIED},
        {"delete the top of a hive", registry().deleteKey("HKEY_USERS\\.DEFAULT", true), ERROR_ACCESS_DENIED},
        {"delete a root", registry().deleteKey("HKEY_USERS", true), ERROR_ACCESS_DENIED},
        {"a key right under HKEY_USERS", registry().createKey("HKEY_USERS\\Someone"), ERROR_ACCESS_DENIED},
        {"a value on HKEY_USERS", registry().setValue("HKEY_USERS", "v", REG_SZ, sz("x")), ERROR_ACCESS_DENIED},
        {"a root that does not exist", registry().openKey("HKEY_NOWHERE\\X"), ERROR_FILE_NOT_FOUND},
        {"a value name with a line break", registry().setValue(k, "a\nb", REG_SZ, sz("x")), ERROR_INVALID_PARAMETER},
        {"HKEY_USERS itself exists", registry().openKey("HKU"), ERROR_SUCCESS},
        {"Sub survived the refusals", registry().openKey(k + "\\sub"), ERROR_SUCCESS},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.status, r.expected) << r.what;

    // A recursive delete succeeds where the non-recursive one was refused, and it takes Sub with
    // it.
    EXPECT_EQ(registry().deleteKey(k, true), ERROR_SUCCESS);
    EXPECT_EQ(registry().openKey(k + "\\Sub"), ERROR_FILE_NOT_FOUND);
    // HKEY_USERS still lists only .DEFAULT, so the refused createKey of HKEY_USERS\Someone left
    // nothing behind.
    std::vector<std::string> users;
    ASSERT_EQ(registry().subKeys("HKEY_USERS", &users), ERROR_SUCCESS);
    EXPECT_EQ(users, std::vector<std::string>{".DEFAULT"});
}

TEST_F(RegistryStoreTest, NamesKeepTheirFirstSpellingAndOrder)
{
    const std::string k = "HKCU\\Software\\Order";
    ASSERT_EQ(registry().createKey(k), ERROR_SUCCESS);
    // "BETA" matches the existing "beta" regardless of case, so this createKey succeeds without
    // adding a fourth key. Likewise, the later "ZED" value replaces "Zed".
    for (const char* sub : {"beta", "Alpha", "gamma", "BETA"})
        ASSERT_EQ(registry().createKey(k + "\\" + sub), ERROR_SUCCESS);
    for (const char* name : {"Zed", "amy", "ZED"})
        ASSERT_EQ(registry().setValue(k, name, REG_SZ, sz(name)), ERROR_SUCCESS);

    std::vector<std::string> subs;
    ASSERT_EQ(registry().subKeys(k, &subs), ERROR_SUCCESS);
    // Sub-keys do not come back in creation order: "Alpha" is listed first although it was made
    // second.
    EXPECT_EQ(subs, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    std::vector<RegValue> values;
    ASSERT_EQ(registry().values(k, &values), ERROR_SUCCESS);
    ASSERT_EQ(values.size(), 2u);
    // Values keep the order they were set in. The case-insensitive match on "ZED" overwrites the
    // data but keeps the name as first spelled.
    EXPECT_EQ(values[0], (RegValue{"Zed", REG_SZ, sz("ZED")})) << "replaced where it stands, first spelling kept";
    EXPECT_EQ(values[1].name, "amy");

    // A second machine on the same folder reads the hive file afresh, so equal lists show that
    // order and spelling are kept in the file itself.
    auto again = machine.reopen();
    std::vector<RegValue> reread;
    ASSERT_EQ(again->registry().values(k, &reread), ERROR_SUCCESS);
    EXPECT_EQ(reread, values);
}

TEST_F(RegistryStoreTest, EveryTypeSurvivesTheHiveFileByteForByte)
{
    const std::string k = "HKLM\\SOFTWARE\\Types";
    ASSERT_EQ(registry().createKey(k), ERROR_SUCCESS);
    // The data covers several hard cases: quotes and backslashes in a string, and a string given
    // without sz(). It also includes a DWORD with its top bit set, a big-endian DWORD, binary data
    // holding NUL, CR, LF, quote and backslash, empty binary, the unnamed default value, and a
    // type number that names no known type.
    std::vector<RegValue> written = {
        {"sz", REG_SZ, sz("C:\\WINDOWS \"quoted\"")},
        {"unterminated", REG_SZ, "abc"},
        {"dword", REG_DWORD, le32(0x80000001)},
        {"big", REG_DWORD_BIG_ENDIAN, le32(4096)},
        {"bin", REG_BINARY, std::string("\0\n\r\"\\", 5)},
        {"empty", REG_BINARY, ""},
        {"", REG_EXPAND_SZ, sz("%windir%")},
        {"odd", 0x12345, "x"},
    };
    for (const RegValue& v : written)
        ASSERT_EQ(registry().setValue(k, v.name, v.type, v.data), ERROR_SUCCESS) << v.name;
    auto again = machine.reopen();
    std::vector<RegValue> reread;
    ASSERT_EQ(again->registry().values(k, &reread), ERROR_SUCCESS);
    // Equality covers name, type, data and order, so every value came back exactly as written, in
    // the order it was set.
    EXPECT_EQ(reread, written);
}

TEST(RegistryCodePageTest, DoubleByteNamesWithBackslashTrailBytesStayWhole)
{
    TestMachine machine("win98", "ja");
    Registry& registry = machine->registry();
    // The second byte of this character is 0x5C, the same byte as a backslash. Key paths and
    // escaping must treat it as part of the character, not as a separator or an escape.
    const std::string hyou = text::fromUtf8("表", 932); // 95 5C
    const std::string hyouji = text::fromUtf8("表示", 932);
    ASSERT_EQ(hyou, "\x95\x5C");
    const std::string k = "HKCU\\Software\\" + hyouji;
    ASSERT_EQ(registry.createKey(k + "\\" + hyou), ERROR_SUCCESS);
    ASSERT_EQ(registry.setValue(k, hyou, REG_SZ, sz("C:\\" + hyou)), ERROR_SUCCESS);

    auto again = machine.reopen();
    std::vector<std::string> subs;
    ASSERT_EQ(again->registry().subKeys("HKCU\\Software", &subs), ERROR_SUCCESS);
    // HKCU\Software may hold other keys too, so the test only searches for the new one.
    EXPECT_NE(std::find(subs.begin(), subs.end(), hyouji), subs.end());
    ASSERT_EQ(again->registry().subKeys(k, &subs), ERROR_SUCCESS);
    EXPECT_EQ(subs, std::vector<std::string>{hyou});
    EXPECT_EQ(textOf(again->registry(), k, hyou), sz("C:\\" + hyou));
    // In the hive the trail byte is not doubled; the real backslash is.
    EXPECT_NE(hostText(machine.drive() / "WINDOWS" / "USER.DAT").find("\"" + hyou + "\"=\"C:\\\\" + hyou + "\""),
              std::string::npos);
}

// Two Machine objects on one folder stand for two processes. Each read must see what the other
// wrote, with no reopen in between.
TEST_F(RegistryStoreTest, AnotherProcessesChangesAreSeenWithoutReopening)
{
    auto other = machine.reopen();
    const std::string k = "HKCU\\Control Panel\\desktop";
    EXPECT_EQ(textOf(registry(), k, "Wallpaper"), sz("C:\\WINDOWS\\Clouds.bmp"));
    ASSERT_EQ(other->registry().setValue(k, "Wallpaper", REG_SZ, sz("C:\\a.bmp")), ERROR_SUCCESS);
    EXPECT_EQ(textOf(registry(), k, "Wallpaper"), sz("C:\\a.bmp"));
    ASSERT_EQ(registry().setValue(k, "TileWallpaper", REG_SZ, sz("1")), ERROR_SUCCESS);
    EXPECT_EQ(textOf(other->registry(), k, "TileWallpaper"), sz("1"));
    // The first machine's write was made on top of the file as the other left it, so it did not
    // bring back the old Wallpaper.
    EXPECT_EQ(textOf(other->registry(), k, "Wallpaper"), sz("C:\\a.bmp")) << "the other change was kept";
}

TEST_F(RegistryStoreTest, AHiveCopiedBackRestoresThatPartOfTheRegistry)
{
    const std::string k = "HKCU\\Control Panel\\desktop";
    // The bytes of USER.DAT are kept before any change, to be copied back later the way a user
    // restores a backup.
    const std::string saved = hostText(userDat());
    ASSERT_EQ(registry().setValue(k, "Wallpaper", REG_SZ, sz("C:\\new.bmp")), ERROR_SUCCESS);
    ASSERT_EQ(registry().setValue("HKLM\\SOFTWARE", "Stays", REG_SZ, sz("yes")), ERROR_SUCCESS);
    ASSERT_TRUE(io::writeFileAtomically(userDat(), saved));

    // The running registry notices the replaced file without a reopen.
    EXPECT_EQ(textOf(registry(), k, "Wallpaper"), sz("C:\\WINDOWS\\Clouds.bmp"));
    EXPECT_EQ(textOf(machine.reopen()->registry(), k, "Wallpaper"), sz("C:\\WINDOWS\\Clouds.bmp"));
    // Only USER.DAT was restored, so the change held in SYSTEM.DAT remains.
    EXPECT_EQ(textOf(registry(), "HKLM\\SOFTWARE", "Stays"), sz("yes")) << "SYSTEM.DAT was not put back";
}

TEST_F(RegistryStoreTest, AWriteThatDiesHalfWayLeavesTheOldHive)
{
    const std::string k = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    const std::string before = hostText(systemDat());
    // The new hive is three bytes shorter ("Changed" for "Windows 98"): the
    // last cut stops it one byte before its end.
    for (std::size_t bytes : {std::size_t{0}, std::size_t{10}, before.size() / 2, before.size() - 4}) {
        // For this pass, each host write is cut after the given number of bytes. HostCallsInPlace
        // routes the registry's host calls through the faulty disk until the end of the loop body.
        testing::FaultyHost disk;
        disk.cutWriteAfter(bytes);
        testing::HostCallsInPlace inPlace(disk);
        // Every cut must produce the I/O error, leave the file byte for byte as before, and leave
        // the old value visible in memory.
        EXPECT_EQ(registry().setValue(k, "Version", REG_SZ, sz("Changed")), ERROR_REGISTRY_IO_FAILED) << bytes;
        EXPECT_EQ(hostText(systemDat()), before) << bytes;
        EXPECT_EQ(textOf(registry(), k, "Version"), sz("Windows 98")) << "the failed change is not seen, " << bytes;
    }
    // Once the faulty disk is gone, the same change goes through, so the failed attempts left
    // nothing that blocks it.
    EXPECT_EQ(registry().setValue(k, "Version", REG_SZ, sz("Changed")), ERROR_SUCCESS);
    EXPECT_EQ(textOf(machine.reopen()->registry(), k, "Version"), sz("Changed"));
}

TEST_F(RegistryStoreTest, ADamagedHiveIsReportedAndNeverWrittenOver)
{
    const std::string damaged = "REGEDIT4\r\n\r\n[HKEY_USERS\\.DEFAULT]\r\n\"a\"=dword:xyz\r\n";
    ASSERT_TRUE(io::writeFileAtomically(userDat(), damaged));
    EXPECT_EQ(registry().openKey("HKCU\\Control Panel"), ERROR_REGISTRY_CORRUPT);
    EXPECT_NE(registry().problem().find("line 4"), std::string::npos) << registry().problem();
    // Writes into the damaged hive are refused, so the file is never replaced by a tree built from
    // a bad read.
    EXPECT_EQ(registry().setValue("HKCU", "v", REG_SZ, sz("x")), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(hostText(userDat()), damaged);
    EXPECT_EQ(registry().openKey("HKLM\\SOFTWARE"), ERROR_SUCCESS) << "the other hive is fine";

    // A USER.DAT holding a key of HKEY_LOCAL_MACHINE also counts as corrupt.
    ASSERT_TRUE(io::writeFileAtomically(userDat(), "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\X]\r\n"));
    EXPECT_EQ(registry().openKey("HKCU"), ERROR_REGISTRY_CORRUPT) << "a key that belongs to another hive";
}

TEST_F(RegistryStoreTest, TwoProcessesWritingAtOnceKeepEachOthersValues)
{
    const std::string k = "HKCU\\Software\\Race";
    ASSERT_EQ(registry().createKey(k), ERROR_SUCCESS);
    // With 2 writers and 40 values each, 80 distinct names must be present at the end.
    constexpr int kWriters = 2, kValues = 40;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::string error;
            // The child opens its own Machine on the same folder, as a separate process would. If
            // the open fails, that counts as one failure and no writes are made.
            auto own = Machine::open(machine.folder(), &error);
            int failures = own ? 0 : 1;
            for (int i = 0; own && i < kValues; ++i) {
                const std::string name = "w" + std::to_string(w) + "-" + std::to_string(i);
                failures += own->registry().setValue(k, name, REG_DWORD, le32(static_cast<std::uint32_t>(i))) != 0;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child that crashed or reported any failed setValue fails the test.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<RegValue> values;
    ASSERT_EQ(registry().values(k, &values), ERROR_SUCCESS);
    // All 80 values present means neither writer's update overwrote values the other had added.
    EXPECT_EQ(values.size(), static_cast<std::size_t>(kWriters * kValues));
    EXPECT_EQ(textOf(registry(), "HKCU\\Control Panel\\desktop", "Wallpaper"), sz("C:\\WINDOWS\\Clouds.bmp"));
}

TEST_F(RegistryStoreTest, ExportNamesTheRootAsAskedAndImportRecreatesTheKey)
{
    const std::string k = "HKCU\\Software\\Netscape";
    ASSERT_EQ(registry().createKey(k + "\\Netscape Navigator\\Main"), ERROR_SUCCESS);
    ASSERT_EQ(registry().setValue(k + "\\netscape navigator\\main", "Install Directory", REG_SZ,
                                  sz("C:\\Program Files\\Netscape")),
              ERROR_SUCCESS);
    ASSERT_EQ(registry().setValue(k, "Flags", REG_BINARY, "\x01\x02"), ERROR_SUCCESS);

    std::string text;
    // The export is asked for in lower case, yet its key lines use the full root name in capitals
    // and the spellings the keys were first created with. Strings double their backslashes, binary
    // data is written as hex, and each key block ends with a blank line.
    ASSERT_EQ(registry().exportKey("hkey_current_user\\software\\NETSCAPE", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "REGEDIT4\r\n\r\n"
                    "[HKEY_CURRENT_USER\\Software\\Netscape]\r\n"
                    "\"Flags\"=hex:01,02\r\n\r\n"
                    "[HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator]\r\n\r\n"
                    "[HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator\\Main]\r\n"
                    "\"Install Directory\"=\"C:\\\\Program Files\\\\Netscape\"\r\n\r\n");

    TestMachine target("win98", "en");
    std::string problem;
    // Importing into a fresh machine and exporting again must give identical text.
    ASSERT_EQ(target->registry().importText(text, &problem), ERROR_SUCCESS) << problem;
    std::string reexported;
    ASSERT_EQ(target->registry().exportKey("HKEY_CURRENT_USER\\Software\\Netscape", &reexported), ERROR_SUCCESS);
    EXPECT_EQ(reexported, text);
}

TEST_F(RegistryStoreTest, ImportChecksTheWholeTextBeforeChangingAnything)
{
    struct Row {
        const char* what;
        std::string text;
        long expected;
        const char* line;
    } rows[] = {
        {"a broken last line", "REGEDIT4\r\n[HKCU\\Imp]\r\n\"a\"=\"1\"\r\n\"b\"=dword:zz\r\n", ERROR_INVALID_PARAMETER,
         "line 4"},
        {"an unknown root", "REGEDIT4\r\n[HKCU\\Imp]\r\n\"a\"=\"1\"\r\n[HKEY_NOWHERE\\X]\r\n", ERROR_INVALID_PARAMETER,
         "line 4"},
        {"a key no hive holds", "REGEDIT4\r\n[HKCU\\Imp]\r\n\"a\"=\"1\"\r\n[HKEY_USERS\\Nobody]\r\n",
         ERROR_ACCESS_DENIED, "line 4"},
        {"a value on HKEY_USERS", "REGEDIT4\r\n[HKCU\\Imp]\r\n[HKEY_USERS]\r\n\"a\"=\"1\"\r\n", ERROR_ACCESS_DENIED,
         "line 4"},
    };
    for (const Row& r : rows) {
        std::string problem;
        EXPECT_EQ(registry().importText(r.text, &problem), r.expected) << r.what;
        EXPECT_NE(problem.find(r.line), std::string::npos) << r.what << ": " << problem;
        // The earlier lines of each row would create HKCU\Imp. Its absence shows the whole text is
        // checked before any of it is applied.
        EXPECT_EQ(registry().openKey("HKCU\\Imp"), ERROR_FILE_NOT_FOUND) << r.what;
    }
}

TEST_F(RegistryStoreTest, ImportDeletesKeysAndValuesAndTakesUnescapedPaths)
{
    ASSERT_EQ(registry().createKey("HKCU\\Imp\\Old\\Deeper"), ERROR_SUCCESS);
    ASSERT_EQ(registry().setValue("HKCU\\Imp", "gone", REG_SZ, sz("x")), ERROR_SUCCESS);
    std::string problem;
    // A leading minus in a key line deletes that key and everything below it, and deleting a key
    // that never existed does not fail the import. A value set to minus deletes the value. The
    // Wallpaper path is written with single backslashes and is taken as it stands.
    ASSERT_EQ(registry().importText("REGEDIT4\r\n\r\n"
                                    "[-HKEY_CURRENT_USER\\Imp\\Old]\r\n"
                                    "[-HKEY_CURRENT_USER\\Imp\\NeverWas]\r\n"
                                    "[HKEY_CURRENT_USER\\Imp]\r\n"
                                    "\"gone\"=-\r\n"
                                    "\"Wallpaper\"=\"C:\\WINDOWS\\Clouds.bmp\"\r\n",
                                    &problem),
              ERROR_SUCCESS)
        << problem;
    EXPECT_EQ(registry().openKey("HKCU\\Imp\\Old"), ERROR_FILE_NOT_FOUND);
    // A null output pointer is accepted when only the status is wanted.
    EXPECT_EQ(registry().queryValue("HKCU\\Imp", "gone", nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(textOf(registry(), "HKCU\\Imp", "Wallpaper"), sz("C:\\WINDOWS\\Clouds.bmp"));
}

TEST(RegistryNtLayoutTest, HivesLiveInTheConfigFolderAndTheUsersProfile)
{
    BareMachine machine("nt4");
    Registry& registry = machine->registry();
    std::vector<std::string> subs;
    // On NT 4, HKLM holds exactly the four hive-backed keys, and HKEY_USERS holds .DEFAULT and the
    // profile USER.
    ASSERT_EQ(registry.subKeys("HKEY_LOCAL_MACHINE", &subs), ERROR_SUCCESS);
    EXPECT_EQ(subs, (std::vector<std::string>{"SAM", "SECURITY", "SOFTWARE", "SYSTEM"}));
    ASSERT_EQ(registry.subKeys("HKEY_USERS", &subs), ERROR_SUCCESS);
    EXPECT_EQ(subs, (std::vector<std::string>{".DEFAULT", "USER"}));

    struct Row {
        const char* key;
        const char* file; // below C:\WINNT
        const char* line; // the key line written in it
    } rows[] = {
        {"HKLM\\SOFTWARE\\Kivora", "system32/config/SOFTWARE", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kivora]"},
        {"HKCR\\.reg", "system32/config/SOFTWARE", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.reg]"},
        {"HKLM\\SYSTEM\\Setup", "system32/config/SYSTEM", "[HKEY_LOCAL_MACHINE\\SYSTEM\\Setup]"},
        {"HKU\\.DEFAULT\\Console", "system32/config/DEFAULT", "[HKEY_USERS\\.DEFAULT\\Console]"},
        {"HKCU\\Software", "Profiles/USER/NTUSER.DAT", "[HKEY_USERS\\USER\\Software]"},
    };
    for (const Row& r : rows) {
        ASSERT_EQ(registry.createKey(r.key), ERROR_SUCCESS) << r.key;
        EXPECT_NE(hostText(machine.drive() / "WINNT" / r.file).find(r.line), std::string::npos) << r.key;
    }
    // One by one, as RegEnumKeyA and RegEnumValueA ask, above the hives too.
    std::string name;
    // Index 2 of SAM, SECURITY, SOFTWARE, SYSTEM is SOFTWARE. Index 4 is one past the end, which
    // gives ERROR_NO_MORE_ITEMS.
    ASSERT_EQ(registry.subKeyAt("HKEY_LOCAL_MACHINE", 2, &name), ERROR_SUCCESS);
    EXPECT_EQ(name, "SOFTWARE");
    EXPECT_EQ(registry.subKeyAt("HKEY_LOCAL_MACHINE", 4, &name), ERROR_NO_MORE_ITEMS);
    RegValue value;
    EXPECT_EQ(registry.valueAt("HKEY_LOCAL_MACHINE", 0, &value), ERROR_NO_MORE_ITEMS);
    // HKLM itself takes neither new keys nor values, because no hive file holds them.
    EXPECT_EQ(registry.createKey("HKLM\\HARDWARE"), ERROR_ACCESS_DENIED) << "no hive holds it";
    EXPECT_EQ(registry.setValue("HKLM", "v", REG_SZ, sz("x")), ERROR_ACCESS_DENIED);

    std::string text;
    ASSERT_EQ(registry.exportKey("HKEY_USERS", &text), ERROR_SUCCESS);
    // Roots and hive tops are exported as empty key blocks, followed by the keys made above.
    EXPECT_EQ(text, "REGEDIT4\r\n\r\n[HKEY_USERS]\r\n\r\n"
                    "[HKEY_USERS\\.DEFAULT]\r\n\r\n[HKEY_USERS\\.DEFAULT\\Console]\r\n\r\n"
                    "[HKEY_USERS\\USER]\r\n\r\n[HKEY_USERS\\USER\\Software]\r\n\r\n");
}

TEST(RegistryBareMachineTest, AMissingHiveFileIsAnEmptyHive)
{
    // A bare Windows 95 machine starts with no SYSTEM.DAT. Its root still opens, but there is
    // nothing under it.
    BareMachine machine("win95");
    Registry& registry = machine->registry();
    EXPECT_EQ(registry.openKey("HKEY_LOCAL_MACHINE"), ERROR_SUCCESS);
    EXPECT_EQ(registry.openKey("HKLM\\SOFTWARE"), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(machine.drive() / "WINDOWS" / "SYSTEM.DAT")) << "reading makes no file";
    ASSERT_EQ(registry.createKey("HKLM\\SOFTWARE"), ERROR_SUCCESS);
    // The first write creates the file with the header, a block for the root, and the new key.
    EXPECT_EQ(hostText(machine.drive() / "WINDOWS" / "SYSTEM.DAT"),
              "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE]\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\r\n");
}

} // namespace
} // namespace winsim
