// The registry editor and the repair tool doing their real work as tasks:
// exports and imports through the editor's command lines and its question,
// the shell opening .reg files with it, and the repair folder refreshed
// from the live hives.
#include "winsim/TestMachine.h"
#include "winsim/api/Processes.h"
#include "winsim/api/Shell.h"
#include "winsim/programs/TaskControl.h"
#include "winsim/programs/Tasks.h"
#include "winsim/registry/Registry.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

#include <thread>

namespace winsim {
namespace {

using namespace winapi;
using testing::TestMachine;

// Full root names are used here because valueOf and setValue hand this path straight to the
// registry.
constexpr const char* kColors = "HKEY_CURRENT_USER\\Control Panel\\Colors";

// Runs a command line to its end; its exit code (STILL_ACTIVE if it hangs).
DWORD runToEnd(const std::string& commandLine)
{
    DWORD id = 0;
    // 0xFFFFFFFF marks a start that failed, which cannot be confused with the 0, 1 or 2 that rows
    // expect.
    if (!StartProcessA(commandLine.c_str(), SW_SHOWMINIMIZED, &id))
        return 0xFFFFFFFF;
    // A timeout only records a failure and does not return. The caller still gets whatever
    // GetExitCodeProcess reports.
    EXPECT_EQ(WaitForProcess(id, 10000), WAIT_OBJECT_0) << commandLine;
    DWORD code = 0;
    GetExitCodeProcess(id, &code);
    return code;
}

std::string valueOf(Machine& m, const std::string& key, const std::string& name)
{
    RegValue value;
    // A value that cannot be read turns into "<missing>", which no test expects, so its absence
    // fails a comparison visibly instead of being skipped.
    if (m.registry().queryValue(key, name, &value) != ERROR_SUCCESS)
        return "<missing>";
    // The data is cut at the first NUL, which strips the terminator that setValue appends.
    return value.data.substr(0, value.data.find('\0'));
}

void setValue(Machine& m, const std::string& key, const std::string& name, const std::string& text)
{
    // The key is created first so that made-up keys such as ...\Probe can take a value.
    m.registry().createKey(key);
    // Stored as REG_SZ with a trailing NUL; for example "1 2 3" is stored as 6 bytes.
    m.registry().setValue(key, name, REG_SZ, text + '\0');
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    // Each search restarts one byte past the last hit, so overlapping matches are counted: "aa" is
    // found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The front-most window of the process titled `title`, waited for.
HWND waitForWindow(DWORD process, const std::string& title)
{
    // Up to 2000 rounds with a 5 ms sleep each, roughly ten seconds, before giving up with
    // nullptr. All top-level windows are listed again each round because the window may appear
    // late.
    for (int i = 0; i < 2000; ++i) {
        for (HWND w : EnumTopLevelWindows()) {
            char text[64];
            GetWindowTextA(w, text, sizeof text);
            // Both the owning process and the exact title must match. The first window in
            // enumeration order that fits is returned.
            if (GetWindowThreadProcessId(w, nullptr) == process && title == text)
                return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}

TEST(RegistryEditor, ExportWritesTheKeyWithEverythingBelowItAndEnds)
{
    TestMachine m("win98", "en");
    struct Row {
        const char* commandLine;
        DWORD exitCode;
        const char* file;        // where the export goes
        // If mustHold[0] is null (the {} rows leave both entries null), the run must have written
        // no file at all.
        const char* mustHold[2]; // lines the file holds (none when it must not exist)
    } rows[] = {
        {R"(regedit.exe /E "C:\My Documents\cp.reg" "HKEY_CURRENT_USER\Control Panel")",
         0,
         "C:\\My Documents\\cp.reg",
         {"[HKEY_CURRENT_USER\\Control Panel\\Colors]", "\"Background\"=\"0 128 128\""}},
        // A key with a blank that nobody quoted is still the one key.
        {R"(regedit /e C:\cp.reg HKEY_CURRENT_USER\Control Panel)",
         0,
         "C:\\cp.reg",
         {"[HKEY_CURRENT_USER\\Control Panel\\Colors]", "[HKEY_CURRENT_USER\\Control Panel]"}},
        // Without a key: the whole registry, both real roots.
        {R"(regedit.exe /E C:\ALL.REG)",
         0,
         "C:\\ALL.REG",
         {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.reg]", "[HKEY_USERS\\.DEFAULT\\Control Panel\\Colors]"}},
        {R"(regedit.exe /E C:\NONE.REG "HKEY_CURRENT_USER\No Such Key")", 2, "C:\\NONE.REG", {}},
        {R"(regedit.exe /E C:\NOFOLDER\X.REG HKEY_CURRENT_USER)", 2, "C:\\NOFOLDER\\X.REG", {}},
        {R"(regedit.exe /E relative.reg HKEY_CURRENT_USER)", 2, "C:\\WINDOWS\\relative.reg", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.commandLine);
        // Exit code 2 covers a missing key, a missing folder and a relative target. The relative
        // row shows that such a target is refused rather than written into C:\WINDOWS.
        EXPECT_EQ(runToEnd(row.commandLine), row.exitCode);
        auto text = m->files().readFile(row.file);
        if (!row.mustHold[0]) {
            EXPECT_FALSE(text);
            continue;
        }
        ASSERT_TRUE(text);
        // rfind with position 0 can only match at the start, so this checks that the file begins
        // with the header.
        EXPECT_EQ(text->rfind("REGEDIT4\r\n", 0), 0u);
        // Exactly one header, even for the whole-registry export that spans both roots.
        EXPECT_EQ(count(*text, "REGEDIT4"), 1u);
        for (const char* line : row.mustHold)
            EXPECT_NE(text->find(std::string(line) + "\r\n"), std::string::npos) << line;
    }
    // After all six runs no task remains, so every run ended on its own, including the failed
    // ones.
    EXPECT_TRUE(runningTasks(*m).empty());
}

TEST(RegistryEditor, WholeRegistryOfWindowsNTTakesEveryHive)
{
    TestMachine m("nt4", "en");
    EXPECT_EQ(runToEnd(R"(regedit.exe /E C:\TEMP\ALL.REG)"), 0u);
    const std::string text = m->files().readFile("C:\\TEMP\\ALL.REG").value_or("");
    // An NT export covers every hive: the SAM and SECURITY keys, SOFTWARE, SYSTEM, and both user
    // hives under HKEY_USERS.
    for (const char* key : {"[HKEY_LOCAL_MACHINE\\SAM\\SAM]", "[HKEY_LOCAL_MACHINE\\SECURITY\\Policy]",
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\regfile\\shell\\open\\command]",
                            "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet]", "[HKEY_USERS\\.DEFAULT]",
                            "[HKEY_USERS\\user\\Control Panel\\Colors]"})
        EXPECT_NE(text.find(std::string(key) + "\r\n"), std::string::npos) << key;
}

TEST(RegistryEditor, SilentImportPutsTheExportedValuesBack)
{
    TestMachine m("win98", "ja");
    ASSERT_EQ(runToEnd(R"(regedit.exe /E C:\cp.reg "HKEY_CURRENT_USER\Control Panel")"), 0u);
    // The value is changed between the export and the import, so the check below can only pass if
    // the import wrote it back.
    setValue(*m, kColors, "Background", "1 2 3");
    // "/s" here and "/S" further down: the switch is accepted in either case.
    EXPECT_EQ(runToEnd(R"(regedit.exe /s C:\cp.reg)"), 0u);
    EXPECT_EQ(valueOf(*m, kColors, "Background"), "0 128 128");

    // A file that is not a registry export changes nothing.
    m->files().writeFile("C:\\bad.reg", "[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n\"Background\"=\"9\"\r\n");
    // The bad file has no REGEDIT4 header line. It is rejected with exit code 2, and the value set
    // by the earlier import stays.
    EXPECT_EQ(runToEnd(R"(regedit.exe /S C:\bad.reg)"), 2u);
    EXPECT_EQ(valueOf(*m, kColors, "Background"), "0 128 128");
    EXPECT_TRUE(runningTasks(*m).empty());
}

TEST(RegistryEditor, OpeningARegFileAsksAndImportsOnlyOnYes)
{
    struct Row {
        const char* os;
        const char* language;
        const char* title;                // UTF-8
        // Rows with a second answer type into the editor again. If the question is already gone
        // the loop stops, so those rows check that an extra key does no harm.
        std::vector<const char*> answers; // each typed to the editor's front window
        bool imported;
        DWORD exitCode;
    } rows[] = {
        {"win98", "ja", "ﾚｼﾞｽﾄﾘ ｴﾃﾞｨﾀ", {"y"}, true, 0},   {"win98", "ja", "ﾚｼﾞｽﾄﾘ ｴﾃﾞｨﾀ", {"y", "y"}, true, 0},
        {"nt4", "en", "Registry Editor", {"y"}, true, 0},  {"nt4", "en", "Registry Editor", {"Y", "~"}, true, 0},
        {"nt4", "en", "Registry Editor", {"n"}, false, 1}, {"win98", "ja", "ﾚｼﾞｽﾄﾘ ｴﾃﾞｨﾀ", {"{ESC}"}, false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.os) + " " + row.language + " " + row.answers[0]);
        // Each row gets a new machine, so an import in one row cannot leak into the next. Every
        // row has at least one answer, which makes answers[0] safe in the trace above.
        TestMachine m(row.os, row.language);
        const std::string title = text::fromUtf8(row.title, m->codePage());
        m->files().writeFile("C:\\set.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n"
                                            "\"Background\"=\"1 2 3\"\r\n");
        // Only the file is named, with no verb and no program. SEE_MASK_NOCLOSEPROCESS is set so
        // that dwProcessId can be read after the call.
        SHELLEXECUTEINFOA open{sizeof open, SEE_MASK_NOCLOSEPROCESS, nullptr, nullptr, "C:\\set.reg", nullptr,
                               nullptr,     SW_SHOWNORMAL,           0,       0};
        ASSERT_TRUE(ShellExecuteExA(&open));
        ASSERT_NE(open.dwProcessId, 0u) << "the shell started the editor for the file";
        const DWORD editor = open.dwProcessId;
        for (const char* answer : row.answers) {
            HWND window = waitForWindow(editor, title);
            if (!window)
                break; // the editor has already ended
            // The window is brought to the front before typing because TypeKeys goes to the front
            // window.
            EXPECT_TRUE(SetForegroundWindow(window));
            EXPECT_EQ(TypeKeys(answer), 1u);
        }
        EXPECT_EQ(WaitForProcess(editor, 10000), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(editor, &code));
        EXPECT_EQ(code, row.exitCode);
        // If nothing was imported, the fresh machine's "0 128 128" must still be there. Otherwise
        // the "1 2 3" from the file must be.
        EXPECT_EQ(valueOf(*m, kColors, "Background"), row.imported ? "1 2 3" : "0 128 128");
    }
}

TEST(RepairTool, RefreshesTheRepairFolderFromTheLiveHives)
{
    for (const char* language : {"ja", "en"}) {
        SCOPED_TRACE(language);
        TestMachine m("nt4", language);
        // Markers are written into the live hives just before the refresh, so the repair copies
        // must be taken from the current hives.
        setValue(*m, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Probe", "Mark", "set before the refresh");
        setValue(*m, "HKEY_CURRENT_USER\\Software\\Probe", "Mark", "the user's hive");
        // The read-only file is named in lower case, while the table below spells it SOFTWARE._.
        // The checks pass only if both names reach the same file, which also shows that the
        // refresh overwrote a read-only file.
        m->files().setAttributes("C:\\WINNT\\repair\\software._", 1); // left read-only by someone
        // -S- refreshes without the question at the end.
        EXPECT_EQ(runToEnd("rdisk.exe -S-"), 0u);
        struct Copy {
            const char* repairFile;
            const char* liveFile;
        } copies[] = {
            {"C:\\WINNT\\repair\\SOFTWARE._", "C:\\WINNT\\system32\\config\\SOFTWARE"},
            {"C:\\WINNT\\repair\\system._", "C:\\WINNT\\system32\\config\\SYSTEM"},
            {"C:\\WINNT\\repair\\default._", "C:\\WINNT\\system32\\config\\DEFAULT"},
            {"C:\\WINNT\\repair\\sam._", "C:\\WINNT\\system32\\config\\SAM"},
            {"C:\\WINNT\\repair\\security._", "C:\\WINNT\\system32\\config\\SECURITY"},
            {"C:\\WINNT\\repair\\config.nt", "C:\\WINNT\\system32\\config.nt"},
        };
        for (const auto& copy : copies) {
            EXPECT_EQ(m->files().readFile(copy.repairFile), m->files().readFile(copy.liveFile)) << copy.repairFile;
            // The attributes must be exactly kArchive, so the read-only bit set earlier is
            // cleared.
            EXPECT_EQ(m->files().attributes(copy.repairFile), static_cast<std::uint32_t>(kArchive)) << copy.repairFile;
        }
        EXPECT_NE(m->files().readFile("C:\\WINNT\\repair\\software._")->find("set before the refresh"),
                  std::string::npos);
        // The user hive is copied to ntuser.da_, which has no live-file pair in the table, so only
        // its marker is checked.
        EXPECT_NE(m->files().readFile("C:\\WINNT\\repair\\ntuser.da_")->find("the user's hive"), std::string::npos);
        EXPECT_TRUE(runningTasks(*m).empty());
    }
}

} // namespace
} // namespace winsim
