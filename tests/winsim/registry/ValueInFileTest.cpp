// A change to one value of a hive file that this machine's registry wrote
// last is made in the file itself, reading only as far as that value's
// lines: the new file must be byte for byte what reading the whole hive,
// changing the tree and writing it makes. A file written by anything else
// since is read whole, so an outside change is never written over.
#include "winsim/FaultyHost.h"
#include "winsim/MachineRounds.h"
#include "winsim/api/Win32Types.h"
#include "winsim/io/HostCalls.h"
#include "winsim/io/HostFile.h"
#include "winsim/registry/Registry.h"
#include "winsim/registry/RegistryFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace winsim {
namespace {

using namespace winapi;
using testing::BareMachine;
using testing::HostCallsInPlace;
using testing::sz;

// The system's calls, counting the bytes read from files.
class ReadCounter : public io::HostCalls {
public:
    std::size_t bytes = 0;
    ssize_t read(int fd, void* buffer, std::size_t size) override
    {
        const ssize_t n = io::HostCalls::read(fd, buffer, size);
        bytes += n > 0 ? static_cast<std::size_t>(n) : 0;
        return n;
    }
    ssize_t readAt(int fd, void* buffer, std::size_t size, off_t offset) override
    {
        const ssize_t n = io::HostCalls::readAt(fd, buffer, size, offset);
        bytes += n > 0 ? static_cast<std::size_t>(n) : 0;
        return n;
    }
};

// In code page 932 "表" is 0x95 0x5C and "ソ" 0x83 0x5C: their second byte is a backslash.
const std::string kTable = "\x95\x5C";
const std::string kSo = "\x83\x5C";

// Keys of every form the writer makes: escapes, wrapped hex lists, default
// values, double-byte names whose second byte is a backslash, a key with no
// values, and names that begin like others.
const std::string kHive = "REGEDIT4\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE]\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE\\Apps]\r\n"
                          "@=\"default\"\r\n"
                          "\"File1\"=\"C:\\\\one\"\r\n"
                          "\"File\"=dword:00000001\r\n"
                          "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,\\\r\n"
                          "  18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f\r\n"
                          "\"Say \\\"hi\\\"\"=\"a\\\\b\"\r\n"
                          "\"\x95\x5C\"=\"\x83\x5C\"\r\n"
                          "\"Last\"=\"end\"\r\n"
                          "\r\n"
                          "[HKEY_LOCAL_MACHINE\\Apps\\Empty]\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE\\Apps\\Only]\r\n\"One\"=\"1\"\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE\\Apps\\\x83\x5C]\r\n\"v\"=\"x\"\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE\\Zed]\r\n\"z\"=\"z\"\r\n\r\n";

// The hive with a last key of many values after it, so that the hive is
// larger than what is read at once.
std::string paddedHive()
{
    std::string text = kHive + "[HKEY_LOCAL_MACHINE\\ZPad]\r\n";
    for (int i = 0; i < 30000; ++i)
        text += "\"Pad" + std::to_string(i) + "\"=\"padding\"\r\n";
    return text + "\r\n";
}

// Whether two hive texts are the same; else where they part, in a few lines
// around it (gtest's own report of two long texts that differ takes time
// and memory that grow with the square of their length).
::testing::AssertionResult sameText(const std::string& got, const std::string& expected)
{
    if (got == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    const std::size_t from = at > 80 ? at - 80 : 0;
    return ::testing::AssertionFailure() << "they part at byte " << at << " of " << got.size() << " and "
                                         << expected.size() << ":\n  got:      " << got.substr(from, 200)
                                         << "\n  expected: " << expected.substr(from, 200);
}

std::string hexBytes(std::size_t n)
{
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    return bytes;
}

class ValueInFileTest : public ::testing::Test {
protected:
    BareMachine machine{"win98", "ja"};
    std::filesystem::path folder() const { return machine.drive().parent_path().parent_path(); }
    std::filesystem::path systemDat() const { return machine.drive() / "WINDOWS" / "SYSTEM.DAT"; }
    std::string hiveBytes() const { return io::readFile(systemDat()).value_or("<unreadable>"); }

    // `text` as the hive, written once by the registry, as a process that
    // changed it last leaves it.
    void putWrittenHive(const std::string& text)
    {
        std::filesystem::create_directories(systemDat().parent_path());
        ASSERT_TRUE(io::writeFileAtomically(systemDat(), text));
        auto writer = openAgain();
        ASSERT_EQ(writer->registry().rewriteHive("C:\\WINDOWS\\SYSTEM.DAT"), ERROR_SUCCESS);
    }
    // Another process on the same machine.
    std::unique_ptr<Machine> openAgain() const
    {
        std::string error;
        auto other = Machine::open(folder(), &error);
        EXPECT_TRUE(other) << error;
        return other;
    }
    void forgetWhatWasWritten() const { testing::forgetWrittenHives(folder()); }
};

TEST_F(ValueInFileTest, ChangesMakeWhatWritingTheWholeTreeMakes)
{
    using Change = std::function<long(Registry&)>;
    const auto set = [](std::string key, std::string name, std::uint32_t type, std::string data) -> Change {
        return [=](Registry& r) { return r.setValue(key, name, type, data); };
    };
    const auto remove = [](std::string key, std::string name) -> Change {
        return [=](Registry& r) { return r.deleteValue(key, name); };
    };
    enum class Read { part, whole, any };
    const Read part = Read::part;
    struct Row {
        const char* what;
        Change change;
        long status;
        Read read; // part: made in the file, without reading the whole hive
    } rows[] = {
        {"a value in the middle, named in another case", set("HKLM\\Apps", "file1", REG_SZ, sz("C:\\two")),
         ERROR_SUCCESS, part},
        {"a wrapped hex list made short", set("HKLM\\Apps", "Long", REG_DWORD, testing::le32(5)), ERROR_SUCCESS, part},
        {"a short value made a wrapped hex list", set("HKLM\\Apps", "File", REG_BINARY, hexBytes(90)), ERROR_SUCCESS,
         part},
        {"a new value after the last one", set("HKLM\\Apps", "Fil", REG_SZ, sz("new")), ERROR_SUCCESS, part},
        {"a new value in a key without values", set("HKLM\\Apps\\Empty", "First", REG_SZ, sz("1")), ERROR_SUCCESS,
         part},
        {"the default value", set("HKLM\\Apps", "", REG_SZ, sz("other")), ERROR_SUCCESS, part},
        {"a new default value", set("HKLM\\Apps\\Only", "", REG_SZ, sz("d")), ERROR_SUCCESS, part},
        {"a name with escaped quotes", set("HKLM\\Apps", "say \"HI\"", REG_SZ, sz("x")), ERROR_SUCCESS, part},
        {"a double-byte name", set("HKLM\\Apps", kTable, REG_SZ, sz(kTable)), ERROR_SUCCESS, part},
        {"in a double-byte key", set("HKLM\\Apps\\" + kSo, "v", REG_SZ, sz("y")), ERROR_SUCCESS, part},
        {"a key before a long one", set("HKLM\\Zed", "z", REG_SZ, sz("changed")), ERROR_SUCCESS, part},
        {"a new value in a key given in another case", set("HKLM\\zed", "y", REG_DWORD, testing::le32(1)),
         ERROR_SUCCESS, part},
        {"the last value of the file's last key", set("HKLM\\ZPad", "Pad29999", REG_SZ, sz("last")), ERROR_SUCCESS,
         Read::any},
        {"a new value in the file's last key", set("HKLM\\ZPad", "Pad", REG_SZ, sz("new")), ERROR_SUCCESS, Read::any},
        {"deleting a value in the middle", remove("HKLM\\Apps", "File1"), ERROR_SUCCESS, part},
        {"deleting a wrapped hex list", remove("HKLM\\Apps", "LONG"), ERROR_SUCCESS, part},
        {"deleting a key's only value", remove("HKLM\\Apps\\Only", "One"), ERROR_SUCCESS, part},
        {"deleting a value that is not there", remove("HKLM\\Apps", "Fil"), ERROR_FILE_NOT_FOUND, part},
        {"a value of a key that is not there", set("HKLM\\Apps\\Nowhere", "v", REG_SZ, sz("1")), ERROR_FILE_NOT_FOUND,
         Read::whole},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Through the whole tree: a process that has read the hive already.
        putWrittenHive(paddedHive());
        const std::string before = hiveBytes();
        {
            auto reader = openAgain();
            ASSERT_EQ(reader->registry().openKey("HKLM\\Apps"), ERROR_SUCCESS);
            ASSERT_EQ(row.change(reader->registry()), row.status);
        }
        const std::string throughTree = hiveBytes();
        EXPECT_EQ(throughTree != before, row.status == ERROR_SUCCESS);

        // The same file, but not known to be the one written here: read and
        // checked whole, then changed where the value stands.
        putWrittenHive(paddedHive());
        forgetWhatWasWritten();
        EXPECT_EQ(row.change(openAgain()->registry()), row.status);
        EXPECT_TRUE(sameText(hiveBytes(), throughTree)) << "written elsewhere";

        putWrittenHive(paddedHive());
        ReadCounter reads;
        long status = 0;
        {
            auto other = openAgain();
            HostCallsInPlace inPlace(reads);
            status = row.change(other->registry());
        }
        EXPECT_EQ(status, row.status);
        EXPECT_TRUE(sameText(hiveBytes(), throughTree));
        // Through the tree the whole hive is read; in the file, the first
        // piece of it and the value's lines.
        if (row.read != Read::any) {
            EXPECT_EQ(reads.bytes < before.size() / 2, row.read == part) << reads.bytes << " bytes read";
        }
    }
}

TEST_F(ValueInFileTest, AChangeGoesOnFromTheFileItMade)
{
    putWrittenHive(kHive);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(openAgain()->registry().setValue("HKLM\\Apps", "Count", REG_DWORD, testing::le32(i)), ERROR_SUCCESS);
    ASSERT_EQ(openAgain()->registry().deleteValue("HKLM\\Apps", "File1"), ERROR_SUCCESS);
    const std::string inFile = hiveBytes();

    putWrittenHive(kHive);
    auto one = openAgain(); // one process: its tree stays in memory
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(one->registry().setValue("HKLM\\Apps", "Count", REG_DWORD, testing::le32(i)), ERROR_SUCCESS);
    ASSERT_EQ(one->registry().deleteValue("HKLM\\Apps", "File1"), ERROR_SUCCESS);
    EXPECT_TRUE(sameText(hiveBytes(), inFile));
}

TEST_F(ValueInFileTest, AFileWrittenElsewhereIsReadWhole)
{
    // Another program's edits since the registry's last write: the same
    // size, or even the old modification time put back, and forms the
    // writer does not make. Each must be kept by the next change.
    const std::string sameSize = "\"File1\"=\"C:\\\\one\"";
    const std::string otherValue = "\"File1\"=\"C:\\\\ONE\"";
    const auto changeFile1 = [&](std::string t) { return t.replace(t.find(sameSize), sameSize.size(), otherValue); };
    struct Row {
        const char* what;
        std::function<std::string(std::string)> edit;
        bool keepTime;
        const char* file1; // File1's value after the change
    } rows[] = {
        {"a value changed, same size", changeFile1, false, "C:\\ONE"},
        {"the same, modification time put back", changeFile1, true, "C:\\ONE"},
        {"a comment", [](std::string t) { return t.insert(t.find("[HKEY_LOCAL_MACHINE\\Zed]"), "; note\r\n"); }, false,
         "C:\\one"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        putWrittenHive(kHive);
        struct stat old {};
        ASSERT_EQ(::stat(systemDat().c_str(), &old), 0);
        {
            // Written in place, as an editor that keeps the file does.
            const std::string edited = row.edit(hiveBytes());
            std::ofstream out(systemDat(), std::ios::binary | std::ios::trunc);
            out << edited;
        }
        if (row.keepTime) {
            const struct timespec times[2] = {old.st_atim, old.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, systemDat().c_str(), times, 0), 0);
        }
        ASSERT_EQ(openAgain()->registry().setValue("HKLM\\Zed", "z", REG_SZ, sz("changed")), ERROR_SUCCESS);
        RegValue value;
        auto reader = openAgain();
        ASSERT_EQ(reader->registry().queryValue("HKLM\\Apps", "File1", &value), ERROR_SUCCESS);
        EXPECT_EQ(value.data, sz(row.file1));
        ASSERT_EQ(reader->registry().queryValue("HKLM\\Zed", "z", &value), ERROR_SUCCESS);
        EXPECT_EQ(value.data, sz("changed"));
        EXPECT_EQ(hiveBytes().find("; note"), std::string::npos) << "the hive is written in the writer's form";
    }
}

// A file the registry did not write last is read and checked whole before
// a changed one takes its place. Exactly as the writer makes it, it is
// changed where the value stands and known from then on; any other form, or
// a fault anywhere in it, and the change goes through the tree (or fails),
// the changed file made meanwhile given up.
TEST_F(ValueInFileTest, AFileWrittenElsewhereIsCheckedWholeBeforeItIsReplaced)
{
    const std::string zed = "[HKEY_LOCAL_MACHINE\\Zed]\r\n";
    struct Row {
        const char* what;
        std::function<std::string(std::string)> edit;
        long status;
        const char* file1; // File1's value after the change; null: the file is as it was
    } rows[] = {
        {"as the writer makes it", [](std::string t) { return t; }, ERROR_SUCCESS, "changed"},
        {"a bad line in a later key",
         [&](std::string t) { return t.insert(t.find(zed) + zed.size(), "\"bad\"=dword:xyz\r\n"); },
         ERROR_REGISTRY_CORRUPT, nullptr},
        {"the key named again later, with the same value",
         [](std::string t) { return t + "[HKEY_LOCAL_MACHINE\\Apps]\r\n\"File1\"=\"later\"\r\n\r\n"; }, ERROR_SUCCESS,
         "changed"},
        {"keys out of the writer's order",
         [&](std::string t) {
             const std::string last = t.substr(t.find(zed));
             return t.erase(t.find(zed)).insert(t.find("[HKEY_LOCAL_MACHINE\\Apps]"), last);
         },
         ERROR_SUCCESS, "changed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        putWrittenHive(kHive);
        forgetWhatWasWritten();
        const std::string edited = row.edit(hiveBytes());
        ASSERT_TRUE(io::writeFileAtomically(systemDat(), edited));
        const auto filesBefore = std::distance(std::filesystem::directory_iterator(systemDat().parent_path()), {});

        EXPECT_EQ(openAgain()->registry().setValue("HKLM\\Apps", "File1", REG_SZ, sz("changed")), row.status);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(systemDat().parent_path()), {}), filesBefore)
            << "no changed file left beside the hive";
        if (!row.file1) {
            EXPECT_TRUE(sameText(hiveBytes(), edited));
            continue;
        }
        auto reader = openAgain();
        RegValue value;
        ASSERT_EQ(reader->registry().queryValue("HKLM\\Apps", "File1", &value), ERROR_SUCCESS);
        EXPECT_EQ(value.data, sz(row.file1));
        std::string anew;
        ASSERT_EQ(reader->registry().exportKey("HKEY_LOCAL_MACHINE", &anew), ERROR_SUCCESS);
        EXPECT_TRUE(sameText(hiveBytes(), anew)) << "the new file is in the writer's form";
    }

    // Changed where the value stands, the file is known from then on: the
    // next change reads only the value's lines.
    putWrittenHive(paddedHive());
    forgetWhatWasWritten();
    ASSERT_EQ(openAgain()->registry().setValue("HKLM\\Apps", "File1", REG_SZ, sz("once")), ERROR_SUCCESS);
    ReadCounter reads;
    {
        auto other = openAgain();
        HostCallsInPlace inPlace(reads);
        ASSERT_EQ(other->registry().setValue("HKLM\\Apps", "File1", REG_SZ, sz("twice")), ERROR_SUCCESS);
    }
    EXPECT_LT(reads.bytes, hiveBytes().size() / 2);
}

} // namespace
} // namespace winsim
