// The drives of a machine folder: attributes, directory search, copy and
// delete with Windows' refusals, containment, and writes that die half-way.
#include "FaultyHost.h"
#include "MachineRounds.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"
#include "winsim/api/System.h"
#include "winsim/io/HostFile.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace winsim {
namespace {

using testing::TestMachine;

using testing::foundNames;

// Each test gets a fresh win98 machine with English settings; files() reaches that machine's
// FileSystem, while machine.drive() and machine.folder() give the host folders behind it.
class FileSystemTest : public ::testing::Test {
protected:
    TestMachine machine{"win98", "en"};
    FileSystem& files() { return machine->files(); }
};

// The registry hives carry the read-only, hidden, system and archive bits, and the second lookup,
// all in lower case, finds the same file. A folder reports the directory bit alone. A missing
// entry gives a value that tests false.
TEST_F(FileSystemTest, NewMachineHasTheRegistryHivesHiddenReadOnlySystem)
{
    EXPECT_EQ(files().attributes("C:\\WINDOWS\\USER.DAT"), kReadOnly | kHidden | kSystem | kArchive);
    EXPECT_EQ(files().attributes("c:\\windows\\system.dat"), kReadOnly | kHidden | kSystem | kArchive);
    EXPECT_EQ(files().attributes("C:\\WINDOWS"), static_cast<std::uint32_t>(kDirectory));
    EXPECT_FALSE(files().attributes("C:\\WINDOWS\\NOPE.INI"));
}

// The mask works as dir's attribute filter does. Normal and read-only files are always listed, but
// hidden files, system files and folders only when their bit is in the mask: with kHidden |
// kSystem, ODBC.INI and TELEPHON.INI show up, but FOLDER.INI does not.
TEST_F(FileSystemTest, SearchFiltersByAttributesAsDirDoes)
{
    struct Row {
        std::uint32_t mask;
        bool hidden, system, folder;
    } rows[] = {
        {0, false, false, false},         {kHidden, true, false, false},
        {kSystem, false, true, false},    {kHidden | kSystem, true, true, false},
        {kDirectory, false, false, true},
    };
    // A folder with an .INI name, so that "*.ini" also matches a directory.
    files().createDirectory("C:\\WINDOWS\\FOLDER.INI");
    for (const auto& r : rows) {
        auto found = foundNames(files().find("C:\\WINDOWS\\*.ini", r.mask));
        auto has = [&](const char* n) { return std::find(found.begin(), found.end(), n) != found.end(); };
        EXPECT_TRUE(has("WIN.INI")) << r.mask;
        EXPECT_TRUE(has("DOSREP.INI")) << "read-only files are normal files, mask " << r.mask;
        EXPECT_EQ(has("ODBC.INI"), r.hidden) << r.mask;
        EXPECT_EQ(has("TELEPHON.INI"), r.system) << r.mask;
        EXPECT_EQ(has("FOLDER.INI"), r.folder) << r.mask;
    }
    // The search results come back sorted. The pattern's case differs from the one used in the
    // loop, and both are matched.
    auto all = foundNames(files().find("C:\\WINDOWS\\*.INI", kHidden | kSystem));
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

// A lookup in any case finds the entry, which keeps the case it was given. Its short name is
// upper-cased.
TEST_F(FileSystemTest, LookupIgnoresCaseAndKeepsTheCaseGiven)
{
    ASSERT_EQ(files().writeFile("C:\\My Documents\\Letter.TXT", "hi"), ERROR_SUCCESS);
    EXPECT_EQ(files().readFile("c:\\MY DOCUMENTS\\letter.txt"), "hi");
    auto found = files().find("C:\\MY DOCUMENTS\\*.*", 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Letter.TXT");
    EXPECT_EQ(found[0].shortName, "LETTER.TXT");
    // The host file takes the case used at creation, not an upper-cased form.
    EXPECT_TRUE(std::filesystem::exists(machine.drive() / "My Documents" / "Letter.TXT"));
}

TEST_F(FileSystemTest, ShortNamesAreStableAndWorkAsPaths)
{
    ASSERT_EQ(files().createDirectory("C:\\Program Files"), ERROR_SUCCESS);
    ASSERT_EQ(files().createDirectory("C:\\Program Data"), ERROR_SUCCESS);
    ASSERT_EQ(files().writeFile("C:\\Program Files\\a long file name.txt", "x"), ERROR_SUCCESS);
    const std::string first = files().shortPath("C:\\Program Files\\a long file name.txt");
    // "Program Files" gets the ~1 tail because its short name is asked for first, even though
    // "Program Data" sorts before it and so gets ~2.
    EXPECT_EQ(first, "C:\\PROGRA~1\\ALONGF~1.TXT");
    EXPECT_EQ(files().shortPath("C:\\Program Data"), "C:\\PROGRA~2");
    // Another process sees the same names, and they resolve back.
    auto other = machine.reopen();
    EXPECT_EQ(other->files().shortPath("C:\\Program Files\\a long file name.txt"), first);
    EXPECT_EQ(other->files().readFile("C:\\PROGRA~1\\ALONGF~1.TXT"), "x");
    // An entry that does not exist has no short path, and the call gives an empty string.
    EXPECT_EQ(files().shortPath("C:\\Program Files\\missing.txt"), "");
}

// Resolving a short name that was never handed out finds the entry it
// would name, and writes nothing; asking for the short path gives it.
TEST_F(FileSystemTest, ShortNameLookupsWriteNothing)
{
    ASSERT_EQ(files().createDirectory("C:\\My Long Folder"), ERROR_SUCCESS);
    ASSERT_EQ(files().writeFile("C:\\My Long Folder\\a.txt", "a"), ERROR_SUCCESS);
    // The drive root's side file holds the short names that have been given out. Its contents are
    // kept so they can be compared later.
    const auto meta = machine.drive() / ".winsim:meta";
    const auto before = io::readFile(meta);
    // hostPath and readFile both resolve MYLONG~1 before that name has been given out, and the
    // lookup ignores case.
    EXPECT_EQ(files().hostPath("C:\\MYLONG~1\\a.txt"), machine.drive() / "My Long Folder" / "a.txt");
    EXPECT_EQ(files().readFile("C:\\mylong~1\\A.TXT"), "a");
    EXPECT_EQ(io::readFile(meta), before) << "a query wrote the side file";
    // Not even a side file inside the folder is created by these lookups.
    EXPECT_FALSE(std::filesystem::exists(machine.drive() / "My Long Folder" / ".winsim:meta"));
    EXPECT_EQ(files().shortPath("C:\\My Long Folder"), "C:\\MYLONG~1");
    // Only the explicit shortPath call assigns the name and writes it to the side file.
    EXPECT_NE(io::readFile(meta), before) << "the name is given, and kept, when it is asked for";
}

TEST_F(FileSystemTest, CopyCarriesAttributesAndRefusesReadOnlyTargets)
{
    ASSERT_EQ(files().createDirectory("C:\\BK"), ERROR_SUCCESS);
    // A read-only source can be copied. The copy keeps every attribute bit, read-only included,
    // and the same content.
    EXPECT_EQ(files().copyFile("C:\\WINDOWS\\USER.DAT", "C:\\BK\\USER.DAT", false), ERROR_SUCCESS);
    EXPECT_EQ(files().attributes("C:\\BK\\USER.DAT"), kReadOnly | kHidden | kSystem | kArchive);
    EXPECT_EQ(files().readFile("C:\\BK\\USER.DAT"), files().readFile("C:\\WINDOWS\\USER.DAT"));

    // The rows run in order. The second row creates BK\WIN.INI, which the third row then finds,
    // failing with ERROR_FILE_EXISTS. A read-only target is refused even without failIfExists. A
    // folder given as the source or the target gives access denied. A missing folder or the
    // unknown drive Q: gives path not found.
    struct Row {
        const char* source;
        const char* target;
        bool failIfExists;
        WinError expected;
    } rows[] = {
        {"C:\\WINDOWS\\WIN.INI", "C:\\BK\\USER.DAT", false, ERROR_ACCESS_DENIED}, // read-only target
        {"C:\\WINDOWS\\WIN.INI", "C:\\BK\\WIN.INI", false, ERROR_SUCCESS},
        {"C:\\WINDOWS\\WIN.INI", "C:\\BK\\WIN.INI", true, ERROR_FILE_EXISTS},
        {"C:\\WINDOWS\\MISSING.INI", "C:\\BK\\M.INI", false, ERROR_FILE_NOT_FOUND},
        {"C:\\WINDOWS\\WIN.INI", "C:\\NOFOLDER\\WIN.INI", false, ERROR_PATH_NOT_FOUND},
        {"C:\\WINDOWS", "C:\\BK\\W", false, ERROR_ACCESS_DENIED},
        {"C:\\WINDOWS\\WIN.INI", "C:\\BK", false, ERROR_ACCESS_DENIED},
        {"C:\\WINDOWS\\WIN.INI", "Q:\\WIN.INI", false, ERROR_PATH_NOT_FOUND},
    };
    for (const auto& r : rows)
        EXPECT_EQ(files().copyFile(r.source, r.target, r.failIfExists), r.expected) << r.source << " -> " << r.target;
}

TEST_F(FileSystemTest, DeleteRefusesReadOnlyButForcedFolderDeletionTakesAll)
{
    // DOSREP.INI is read-only, so deleting it is refused and the file stays.
    EXPECT_EQ(files().deleteFile("C:\\WINDOWS\\DOSREP.INI"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(files().exists("C:\\WINDOWS\\DOSREP.INI"));
    EXPECT_EQ(files().deleteFile("C:\\WINDOWS\\NOPE.INI"), ERROR_FILE_NOT_FOUND);

    files().createDirectory("C:\\BK");
    files().createDirectory("C:\\BK\\SUB");
    files().writeFile("C:\\BK\\SUB\\A.TXT", "a");
    // Forced deletion must also take a file that is both read-only and hidden, deep inside the
    // tree.
    files().setAttributes("C:\\BK\\SUB\\A.TXT", kReadOnly | kHidden);
    // A plain remove refuses a folder that is not empty.
    EXPECT_EQ(files().removeDirectory("C:\\BK"), ERROR_DIR_NOT_EMPTY);
    EXPECT_EQ(files().deleteFolderForced("C:\\BK"), ERROR_SUCCESS);
    EXPECT_FALSE(files().exists("C:\\BK"));
    // Once the folder is gone, a second forced deletion reports path not found.
    EXPECT_EQ(files().deleteFolderForced("C:\\BK"), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileSystemTest, DeletingAPatternEmptiesTheFolderButKeepsIt)
{
    files().createDirectory("C:\\T");
    files().createDirectory("C:\\T\\SUB");
    files().writeFile("C:\\T\\A.TXT", "a");
    files().writeFile("C:\\T\\SUB\\B.TXT", "b");
    files().setAttributes("C:\\T\\A.TXT", kReadOnly | kSystem);
    // The pattern deletion takes the read-only system file and the subfolder SUB with its
    // contents, but it keeps T itself.
    EXPECT_EQ(files().deleteMatching("C:\\T\\*.*"), ERROR_SUCCESS);
    EXPECT_TRUE(files().isDirectory("C:\\T"));
    // The mask takes in directories and hidden and system entries, so nothing of any kind is left.
    EXPECT_TRUE(files().find("C:\\T\\*.*", kDirectory | kHidden | kSystem).empty());
    EXPECT_EQ(files().deleteMatching("C:\\NOWHERE"), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileSystemTest, NoWindowsPathReachesOutsideTheDrives)
{
    const auto outside = machine.folder() / "outside.txt";
    std::ofstream(outside) << "secret";
    // Links are placed straight into the host drive folder, pointing at the machine folder and at
    // a file outside the drive.
    std::filesystem::create_directory_symlink(machine.folder(), machine.drive() / "LINK");
    std::filesystem::create_symlink(outside, machine.drive() / "FILE.LNK");

    EXPECT_FALSE(files().readFile("C:\\LINK\\outside.txt"));
    EXPECT_FALSE(files().readFile("C:\\FILE.LNK"));
    EXPECT_NE(files().writeFile("C:\\LINK\\x.txt", "x"), ERROR_SUCCESS);
    // ".." stops at the root, so this path names C:\outside.txt, which does not exist.
    EXPECT_FALSE(files().readFile("C:\\..\\outside.txt")); // ".." stops at C:\ .
    EXPECT_FALSE(files().hostPath("D:\\x"));               // no such drive
    auto host = files().hostPath("C:\\..\\..\\x");
    ASSERT_TRUE(host);
    // The ".." steps fold into the drive root, so the host path sits directly in the canonical
    // drive folder.
    EXPECT_EQ(host->parent_path(), std::filesystem::canonical(machine.drive()));
    auto listed = foundNames(files().find("C:\\*.*", kDirectory | kHidden | kSystem));
    // The directory link is left out of listings altogether.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "LINK"), 0);
    EXPECT_FALSE(files().deleteFolderForced("C:\\LINK") == ERROR_SUCCESS);
    // A failed forced deletion through the link must leave the file outside untouched.
    EXPECT_TRUE(std::filesystem::exists(outside));
}

TEST_F(FileSystemTest, AWriteThatDiesHalfWayLeavesTheOldFile)
{
    const std::string before = *files().readFile("C:\\WINDOWS\\WIN.INI");
    // While inPlace is in scope, host calls go through the faulty disk. cutWriteAfter sets the
    // point where a write is cut short, and calling it again re-arms the disk for the copy below.
    testing::FaultyHost disk;
    testing::HostCallsInPlace inPlace(disk);
    disk.cutWriteAfter(10);
    // The 5000-byte content runs past the cut, so the write fails part-way and the old WIN.INI
    // must survive whole.
    EXPECT_NE(files().writeFile("C:\\WINDOWS\\WIN.INI", std::string(5000, 'x')), ERROR_SUCCESS);
    EXPECT_EQ(files().readFile("C:\\WINDOWS\\WIN.INI"), before);

    files().createDirectory("C:\\BK");
    disk.cutWriteAfter(100);
    EXPECT_NE(files().copyFile("C:\\WINDOWS\\SYSTEM.DAT", "C:\\BK\\SYSTEM.DAT", false), ERROR_SUCCESS);
    EXPECT_FALSE(files().exists("C:\\BK\\SYSTEM.DAT")) << "no half copy under the real name";
    // The search includes hidden and system files, so no partly written file is left under any
    // other name either.
    EXPECT_TRUE(files().find("C:\\BK\\*.*", kHidden | kSystem).empty());
}

// An attribute change with every host call it makes failing in turn (as
// the backup and hive loops do): the other entries of the folder keep
// theirs, and the file has its old attributes or its new ones, as reported.
TEST(FileSystemFaultLoop, AnAttributeChangeNeverTouchesTheOtherEntries)
{
    // rounds.next() gives a machine for each round. The state is checked through
    // rounds.observer(), not through the machine that saw the faults.
    testing::MachineRounds rounds("win98", "en");
    // Maps every entry of C:\WINDOWS, folders and hidden and system entries included, to its
    // attributes.
    const auto attributesOf = [](Machine& m) {
        std::map<std::string, std::uint32_t> all;
        for (const auto& entry : m.files().find("C:\\WINDOWS\\*.*", kDirectory | kHidden | kSystem))
            all[entry.name] = entry.attributes;
        return all;
    };
    // Each fault kind is tried at each host call in turn, either on that call alone or on it and
    // every call after it.
    for (auto fault : {testing::FaultyHost::Fault::IoError, testing::FaultyHost::Fault::DiskFull,
                       testing::FaultyHost::Fault::FailedRename})
        for (bool fromThenOn : {false, true}) {
            // step counts up until the armed call is never reached. If setAttributes makes three
            // host calls, step 4 does not fire, and the loop breaks.
            for (std::size_t step = 1;; ++step) {
                SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + (fromThenOn ? " from" : " at") +
                             " call " + std::to_string(step));
                Machine& machine = rounds.next();
                const auto before = attributesOf(*rounds.observer());
                testing::FaultyHost disk;
                disk.arm(fault, step, fromThenOn);
                WinError status = ERROR_SUCCESS;
                {
                    testing::HostCallsInPlace inPlace(disk);
                    status = machine.files().setAttributes("C:\\WINDOWS\\WIN.INI", kHidden | kArchive);
                }
                if (!disk.fired())
                    break;
                auto expected = before;
                // On success only WIN.INI changes. On failure every entry, WIN.INI included, keeps
                // its old attributes.
                if (status == ERROR_SUCCESS)
                    expected["WIN.INI"] = kHidden | kArchive;
                EXPECT_TRUE(attributesOf(*rounds.observer()) == expected) << "status " << status;
                // Stops at the first failing round, so that one broken case does not flood the
                // output.
                if (HasFailure())
                    return;
            }
        }
}

TEST_F(FileSystemTest, AttributesSurviveAReplacingWriteAndARename)
{
    files().setAttributes("C:\\WINDOWS\\WIN.INI", kHidden);
    ASSERT_EQ(files().writeFile("C:\\WINDOWS\\WIN.INI", "[new]\r\n"), ERROR_SUCCESS);
    // Replacing the file's content keeps its hidden bit and does not add the archive bit.
    EXPECT_EQ(files().attributes("C:\\WINDOWS\\WIN.INI"), static_cast<std::uint32_t>(kHidden));
    ASSERT_EQ(files().moveFile("C:\\WINDOWS\\WIN.INI", "C:\\WINDOWS\\WIN.OLD"), ERROR_SUCCESS);
    EXPECT_EQ(files().attributes("C:\\WINDOWS\\WIN.OLD"), static_cast<std::uint32_t>(kHidden));
    // A move onto an existing name is refused with ERROR_ALREADY_EXISTS, not ERROR_FILE_EXISTS.
    EXPECT_EQ(files().moveFile("C:\\WINDOWS\\SYSTEM.INI", "C:\\WINDOWS\\WIN.OLD"), ERROR_ALREADY_EXISTS);
}

TEST_F(FileSystemTest, SurfaceReportsErrorsAsWindowsDoes)
{
    using namespace winapi;
    // A fresh WIN.INI has only the archive bit set.
    EXPECT_EQ(GetFileAttributesA("C:\\WINDOWS\\WIN.INI"), FILE_ATTRIBUTE_ARCHIVE);
    SetFileAttributesA("C:\\WINDOWS\\WIN.INI", 0);
    // Clearing every bit reads back as FILE_ATTRIBUTE_NORMAL, not as 0.
    EXPECT_EQ(GetFileAttributesA("C:\\WINDOWS\\WIN.INI"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA("C:\\WINDOWS\\NONE"), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(DeleteFileA("C:\\WINDOWS\\DOSREP.INI"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    char buffer[256];
    // When the buffer is large enough, the result is the length without the terminator:
    // "C:\MYDOCU~1" has 11 characters.
    EXPECT_EQ(GetShortPathNameA("C:\\My Documents", buffer, sizeof buffer), 11u);
    EXPECT_STREQ(buffer, "C:\\MYDOCU~1");
    // When the buffer is too small, the result is the size needed, terminator included: 11 + 1 =
    // 12.
    EXPECT_EQ(GetShortPathNameA("C:\\My Documents", buffer, 5), 12u) << "too small: the size needed";
    EXPECT_EQ(GetShortPathNameA("C:\\Nothing", buffer, sizeof buffer), 0u);
}

} // namespace
} // namespace winsim
