// Saving a hive copies the lines of the keys that did not change from the
// file it was read from, where they stand there exactly as they would be
// written; every other key is written anew. Whatever the file held, the new
// file is byte for byte the one writing every key anew makes.
#include "winsim/FaultyHost.h"
#include "winsim/api/Win32Types.h"
#include "winsim/io/HostCalls.h"
#include "winsim/io/HostFile.h"
#include "winsim/registry/Registry.h"
#include "winsim/registry/RegistryFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace winsim {
namespace {

using namespace winapi;
using testing::BareMachine;
using testing::HostCallsInPlace;
using testing::sz;

// The system's calls, counting the bytes written to and copied into the
// drive's files that then took a file's place (not the machine's own
// records, nor a new file given up); a test can refuse kernel copies, or
// act when a file is opened for reading.
class CountingCalls : public io::HostCalls {
public:
    std::size_t written = 0;
    std::size_t copied = 0;
    int copyError = 0; // errno for every kernel copy, 0: copy
    std::function<void(const char* path)> onRead;
    std::function<void()> onCopy;

    int open(const char* path, int flags, mode_t mode) override
    {
        if ((flags & O_ACCMODE) == O_RDONLY && onRead)
            onRead(path);
        const int fd = io::HostCalls::open(path, flags, mode);
        if (fd >= 0 && std::string_view(path).find("/drives/") != std::string_view::npos)
            onDrive_[fd] = path;
        return fd;
    }
    int close(int fd) override
    {
        onDrive_.erase(fd);
        return io::HostCalls::close(fd);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        const ssize_t n = io::HostCalls::write(fd, data, size);
        if (auto file = onDrive_.find(fd); file != onDrive_.end())
            pending_[file->second].written += n > 0 ? static_cast<std::size_t>(n) : 0;
        return n;
    }
    ssize_t copyRangeAt(int in, off_t from, int out, std::size_t size) override
    {
        if (onCopy)
            onCopy();
        if (copyError != 0) {
            errno = copyError;
            return -1;
        }
        const ssize_t n = io::HostCalls::copyRangeAt(in, from, out, size);
        if (auto file = onDrive_.find(out); file != onDrive_.end())
            pending_[file->second].copied += n > 0 ? static_cast<std::size_t>(n) : 0;
        return n;
    }
    int rename(const char* from, const char* to) override
    {
        const int result = io::HostCalls::rename(from, to);
        if (auto file = pending_.find(from); result == 0 && file != pending_.end()) {
            written += file->second.written;
            copied += file->second.copied;
        }
        pending_.erase(from);
        return result;
    }

private:
    struct Counts {
        std::size_t written = 0;
        std::size_t copied = 0;
    };
    std::map<int, std::string> onDrive_;
    std::map<std::string, Counts> pending_; // by the path of the file written
};

const std::string kHeader = "REGEDIT4\r\n\r\n";
// Keys as the writer writes them; "Changed" is the key the tests change.
const std::string kWritten = "[HKEY_LOCAL_MACHINE]\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\A]\r\n\"t\"=\"C:\\\\WINDOWS \\\"x\\\"\"\r\n@=dword:0000002a\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\Changed]\r\n\"old\"=\"1\"\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\Z]\r\n\"b\"=hex:01,02,ff\r\n\"e\"=hex(2):25,00\r\n\r\n";

class HiveCopySaveTest : public ::testing::Test {
protected:
    BareMachine machine{"win98", "ja"};
    std::filesystem::path systemDat() const { return machine.drive() / "WINDOWS" / "SYSTEM.DAT"; }

    void putHive(const std::string& text)
    {
        std::filesystem::create_directories(systemDat().parent_path());
        ASSERT_TRUE(io::writeFileAtomically(systemDat(), text));
    }
    // What writing every key of the registry's tree anew makes.
    std::string writtenAnew()
    {
        std::string text;
        EXPECT_EQ(machine->registry().exportKey("HKEY_LOCAL_MACHINE", &text), ERROR_SUCCESS);
        return text;
    }
    // What a change of kWritten writes anew: the header, the changed key's
    // key line and blank line, and the new value's line.
    static std::size_t writtenForNew(const std::string& data)
    {
        return kHeader.size() + std::string("[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n").size() + newValueLine(data);
    }
    static std::size_t newValueLine(const std::string& data) { return ("\"new\"=\"" + data + "\"\r\n").size(); }
    long change(const std::string& data)
    {
        return machine->registry().setValue("HKLM\\Changed", "new", REG_SZ, sz(data));
    }
};

TEST_F(HiveCopySaveTest, KeysNotWrittenAsTheWriterWritesThemAreWrittenAnew)
{
    const std::string hex = "hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,1a,"
                            "1b,1c,1d,1e,1f,20";
    struct Row {
        const char* what;
        std::string keys;
        bool copies; // some key's or value's lines stand as written
    } rows[] = {
        {"as written", kWritten, true},
        {"LF line ends", "[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"1\"\n\n[HKEY_LOCAL_MACHINE\\Changed]\n\n", false},
        {"no blank line and no line end at the end",
         "[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=\"1\"\r\n\"w\"=\"2\"", true},
        {"blanks",
         "[HKEY_LOCAL_MACHINE\\A] \r\n\"v\" = \"1\"\r\n\"w\"=\"2\" \r\n\r\n[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n",
         false},
        {"comments and blank lines",
         "; top\r\n[HKEY_LOCAL_MACHINE\\A]\r\n; inside\r\n\"v\"=\"1\"\r\n\r\n\r\n; between\r\n"
         "[HKEY_LOCAL_MACHINE\\B]\r\n\"v\"=\"1\"\r\n\r\n[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n",
         true},
        {"no blank line before the next key",
         "[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=\"1\"\r\n[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n", true},
        {"values after the blank line",
         "[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=\"1\"\r\n\r\n\"w\"=\"2\"\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n",
         true},
        {"dword in other forms",
         "[HKEY_LOCAL_MACHINE\\A]\r\n\"a\"=dword:2a\r\n\"b\"=DWORD:0000002A\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n",
         false},
        {"hex in other forms",
         "[HKEY_LOCAL_MACHINE\\A]\r\n\"a\"=hex:0A,0b\r\n\"b\"=hex:0a, 0b\r\n\"c\"=hex(3):01\r\n"
         "\"d\"=hex(4):01,00,00,00\r\n\"e\"=hex(1):41,00\r\n\"f\"=hex(0002):25,00\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n",
         false},
        {"hex lists wrapped elsewhere",
         "[HKEY_LOCAL_MACHINE\\A]\r\n\"w\"=hex:00,01,\\\r\n  02\r\n\"x\"=" + hex +
             "\r\n\r\n[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n",
         false},
        {"hex lists wrapped as written",
         "[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=" + hex.substr(0, 73) + "\\\r\n  " + hex.substr(73) +
             "\r\n\r\n[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n",
         true},
        {"a wrapped hex list in the changed key",
         "[HKEY_LOCAL_MACHINE\\Changed]\r\n\"x\"=" + hex.substr(0, 73) + "\\\r\n  " + hex.substr(73) + "\r\n\r\n",
         true},
        {"texts in other forms",
         "[HKEY_LOCAL_MACHINE\\A]\r\n\"\"=\"default\"\r\n\"p\"=\"C:\\WINDOWS\"\r\n"
         "\"c\"=\"a\rb\"\r\n\r\n[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n",
         false},
        {"a name twice",
         "[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=\"1\"\r\n\"V\"=\"2\"\r\n\r\n[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n", false},
        {"a key twice",
         "[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=\"1\"\r\n\r\n[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\A]\r\n\r\n",
         true},
        {"keys out of order, one only implied",
         "[HKEY_LOCAL_MACHINE\\Z\\Y]\r\n\"v\"=\"1\"\r\n\r\n[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=\"1\"\r\n\r\n",
         true},
        {"another spelling, an alias, a lower-case root",
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\x]\r\n\r\n[HKEY_LOCAL_MACHINE\\software]\r\n\"v\"=\"1\"\r\n\r\n"
         "[HKEY_CLASSES_ROOT\\.reg]\r\n@=\"regfile\"\r\n\r\n[hkey_local_machine\\B]\r\n\"v\"=\"1\"\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n",
         true},
        {"deletions",
         "[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=\"1\"\r\n\"w\"=\"1\"\r\n\"v\"=-\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\B\\C]\r\n\r\n[-HKEY_LOCAL_MACHINE\\B]\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n",
         true},
        // 表 is 95 5C: its second byte is no backslash to escape; 81 22 is no character.
        {"double-byte names",
         "[HKEY_LOCAL_MACHINE\\\x95\x5C]\r\n\"\x95\x5C\"=\"C:\\\\\x95\x5C\"\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=\"\x81\x22\"\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\Changed]\r\n\r\n",
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        putHive(kHeader + row.keys);
        CountingCalls calls;
        {
            HostCallsInPlace inPlace(calls);
            ASSERT_EQ(change("new"), ERROR_SUCCESS) << machine->registry().problem();
        }
        const std::string saved = io::readFile(systemDat()).value_or("");
        EXPECT_EQ(saved, writtenAnew());
        EXPECT_EQ(calls.written + calls.copied, saved.size());
        EXPECT_EQ(calls.copied > 0, row.copies);
        if (row.keys == kWritten) {
            // Read whole and found exactly as the writer makes it, the file
            // is changed where the value goes.
            EXPECT_EQ(calls.written, newValueLine("new")) << "only the new value's line";
        }
    }
}

TEST_F(HiveCopySaveTest, LaterChangesCopyFromTheFileTheFormerOnesWrote)
{
    putHive(kHeader + kWritten);
    // The second change makes the key longer, the third shorter: the keys
    // after it move in the file each time.
    for (const char* data : {"short", "a much longer text than before", ""}) {
        SCOPED_TRACE(data);
        // With the tree at hand the change is made to it and the hive saved.
        ASSERT_EQ(machine->registry().openKey("HKLM\\Z"), ERROR_SUCCESS);
        CountingCalls calls;
        {
            HostCallsInPlace inPlace(calls);
            ASSERT_EQ(change(data), ERROR_SUCCESS);
        }
        EXPECT_EQ(calls.written, writtenForNew(data));
        EXPECT_EQ(io::readFile(systemDat()).value_or(""), writtenAnew());
    }
}

TEST_F(HiveCopySaveTest, WithoutKernelCopiesTheLinesAreReadAndWritten)
{
    for (int error : {EXDEV, ENOSYS, EOPNOTSUPP}) {
        putHive(kHeader + kWritten);
        CountingCalls calls;
        calls.copyError = error;
        {
            HostCallsInPlace inPlace(calls);
            ASSERT_EQ(change("new"), ERROR_SUCCESS) << error;
        }
        const std::string saved = io::readFile(systemDat()).value_or("");
        EXPECT_EQ(saved, writtenAnew()) << error;
        EXPECT_EQ(calls.written, saved.size()) << error;
    }
    putHive(kHeader + kWritten);
    CountingCalls broken;
    broken.copyError = EIO;
    HostCallsInPlace inPlace(broken);
    EXPECT_EQ(change("new"), ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(io::readFile(systemDat()).value_or(""), kHeader + kWritten);
}

// Something that does not take the registry's lock writes the hive file in
// place while a change is being saved: nothing is copied from the changed
// file, and a save that copied from it is refused.
TEST_F(HiveCopySaveTest, AHiveFileChangedInPlaceIsNeverCopiedFrom)
{
    const std::string text = kHeader + kWritten;
    std::string tampered = text;
    tampered[tampered.find("ff")] = 'e';
    auto tamper = [&] { std::ofstream(systemDat(), std::ios::binary | std::ios::in | std::ios::out) << tampered; };

    putHive(text);
    ASSERT_EQ(machine->registry().openKey("HKLM\\Z"), ERROR_SUCCESS); // the tree is read
    CountingCalls beforeSave;
    beforeSave.onRead = [&](const char* path) {
        if (std::string_view(path).ends_with("SYSTEM.DAT"))
            tamper();
    };
    {
        HostCallsInPlace inPlace(beforeSave);
        ASSERT_EQ(change("new"), ERROR_SUCCESS);
    }
    EXPECT_EQ(beforeSave.copied, 0u);
    const std::string saved = io::readFile(systemDat()).value_or("");
    EXPECT_NE(saved.find("hex:01,02,ff"), std::string::npos) << "the tree's data, not the file's";

    putHive(text);
    ASSERT_EQ(machine->registry().openKey("HKLM\\Z"), ERROR_SUCCESS);
    CountingCalls duringCopy;
    duringCopy.onCopy = tamper;
    {
        HostCallsInPlace inPlace(duringCopy);
        EXPECT_EQ(change("new"), ERROR_REGISTRY_IO_FAILED);
    }
    EXPECT_EQ(io::readFile(systemDat()).value_or(""), tampered);
}

} // namespace
} // namespace winsim
