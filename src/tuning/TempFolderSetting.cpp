/*
 * Reads and writes the temporary-folder setting in the start-up files and the registry, in one of
 * two ways chosen by IsWindowsNT. RefuseTempFolder guards the folder, and DeletionLine builds the
 * one command that empties it. WriteTempFolderSetting writes the batch file at DelTempBatchPath
 * plus what starts it: AUTOEXEC.BAT on the boot drive, or the user's Environment and Run values.
 * DeletionInEffect reads the same files back, so the tab can tell whether a deletion already runs
 * and which folder it names.
 */
#include "tuning/TempFolderSetting.h"

#include "platform/AppInfo.h"
#include "platform/CodePageText.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "platform/WindowsPath.h"
#include "platform/syspara.h"
#include "tuning/RegistryKeys.h"
#include "winsim/api/Files.h"

#include <vector>

namespace kivora::tuning {
namespace {

constexpr char kSetupKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup";
constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRunValue[] = "deltemp";

std::optional<std::string> bootDirectory()
{
    // An empty "bootdir" counts as missing, so callers never join a path onto an empty drive.
    const std::string bootDir = RegGetString(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "bootdir");
    if (bootDir.empty() || bootDir == kRegError)
        return std::nullopt;
    return bootDir;
}

// Splits on "\n" and drops one "\r" before it. A final newline adds no empty line, so "A\r\nB\r\n"
// gives {"A","B"}.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start); // never a second byte of a character
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        found.push_back(line);
        start = end + 1;
    }
    return found;
}

// Whether `needle` stands in `text` from the start of one of its
// characters, letter case aside.
bool containsIgnoringCase(const std::string& text, const std::string& needle)
{
    const std::string upperText = UpperAscii(text);
    const std::string upperNeedle = UpperAscii(needle);
    // Steps one whole character at a time, so in a double-byte code page a match never starts on a
    // trailing byte.
    for (std::size_t at = 0; at + upperNeedle.size() <= upperText.size(); at += CharLength(upperText, at)) {
        if (upperText.compare(at, upperNeedle.size(), upperNeedle) == 0)
            return true;
    }
    return false;
}

std::optional<std::string> firstLineStartingWith(const std::string& text, const std::string& start)
{
    for (const std::string& line : lines(text)) {
        // Only the line is put in capitals, so `start` must already be in capitals; the line
        // itself is returned as written.
        if (UpperAscii(line).rfind(start, 0) == 0)
            return line;
    }
    return std::nullopt;
}

// The short form of an existing path, or the path itself, in capitals: two
// spellings of one folder compare equal.
std::string comparable(const std::string& path)
{
    const std::string shortPath = GetShortPath(path);
    return UpperAscii(WithoutTrailingBackslash(shortPath.empty() ? path : shortPath));
}

// `folder` is `inner` or holds it.
bool holds(const std::string& folder, const std::string& inner)
{
    const std::string outer = comparable(folder);
    const std::string inside = comparable(inner);
    // The added backslash keeps C:\TEMPDATA from counting as inside C:\TEMP, while C:\TEMP\SUB
    // does count.
    return inside == outer || inside.rfind(outer + "\\", 0) == 0;
}

bool isFolder(const std::string& path)
{
    const auto attributes = winapi::GetFileAttributesA(path.c_str());
    return attributes != winapi::INVALID_FILE_ATTRIBUTES && (attributes & winapi::FILE_ATTRIBUTE_DIRECTORY);
}

// A command line for the Run key: quoted when it holds a blank.
std::string runCommand(const std::string& program)
{
    return program.find(' ') == std::string::npos ? program : "\"" + program + "\"";
}

std::string folderInBatch(const std::string& folder)
{
    if (IsWindowsNT())
        return "\"" + folder + "\"";
    const std::string shortPath = GetShortPath(folder);
    // When no short form is found, the long path is used as given.
    return shortPath.empty() ? folder : WithoutTrailingBackslash(shortPath);
}

QString cannotWrite(const std::string& path) { return QStringLiteral("Could not write ") + ToQt(path) + u'.'; }

// AUTOEXEC.BAT calls the batch file once: a call already there (in any
// letter case) is left alone; a new one goes on a line of its own.
QString callFromAutoexec(const std::string& bootDir, const std::string& batch)
{
    const std::string autoexec = JoinPath(bootDir, "AUTOEXEC.BAT");
    // Attributes are cleared so that a read-only AUTOEXEC.BAT can be rewritten. A missing file
    // reads as empty and ends up holding only the call line.
    winapi::SetFileAttributesA(autoexec.c_str(), winapi::FILE_ATTRIBUTE_NORMAL);
    std::string content = winapi::ReadTextFile(autoexec).value_or("");
    for (const std::string& line : lines(content)) {
        if (containsIgnoringCase(line, batch))
            return {};
    }
    // DOS stops reading at an end-of-file mark (Ctrl+Z): the call goes before it.
    while (!content.empty() && content.back() == '\x1a')
        content.pop_back();
    // The call starts its own line: text ending in "\r" gets just "\n" and any other text gets
    // "\r\n", so "PATH C:\DOS" becomes "PATH C:\DOS\r\ncall ...".
    if (!content.empty() && content.back() != '\n')
        content += content.back() == '\r' ? "\n" : "\r\n";
    content += "call " + batch + "\r\n";
    return winapi::WriteTextFile(autoexec, content) ? QString() : cannotWrite(autoexec);
}

QString writeFor9x(const std::string& folder, bool deleteAtStart)
{
    const auto bootDir = bootDirectory();
    const auto batch = DelTempBatchPath();
    if (!bootDir || !batch)
        return QStringLiteral("The boot drive is unknown (the registry has no \"bootdir\").");
    const std::string named = folderInBatch(folder);
    std::string text = "REM **WROTE TUNIX by TAVI\r\n";
    // MD makes the folder again after DELTREE removes it. Without deletion the batch file still
    // sets TMP and TEMP and is still called, only without the DELTREE line that DeletionInEffect
    // looks for.
    if (deleteAtStart)
        text += DeletionLine(folder) + "\r\nMD " + named + "\r\n";
    text += "SET TMP=" + named + "\r\nSET TEMP=" + named + "\r\nREM ------  TUNIX by TAVI\r\n";
    if (!winapi::WriteTextFile(*batch, text))
        return cannotWrite(*batch);
    return callFromAutoexec(*bootDir, *batch);
}

QString writeForNt(const std::string& folder, bool deleteAtStart)
{
    // On NT DelTempBatchPath always has a value, so it is dereferenced directly.
    const std::string batch = *DelTempBatchPath();
    const std::string named = folderInBatch(folder);
    // The deletion line is written even when deletion is off; on NT only the Run value decides
    // whether the batch file runs.
    if (!winapi::WriteTextFile(batch, DeletionLine(folder) + "\r\nMD " + named + "\r\n"))
        return cannotWrite(batch);
    const auto hkcu = winapi::HKEY_CURRENT_USER;
    CreateRegistryKey(hkcu, "Environment");
    // The environment values take the plain folder; only the batch lines quote it.
    RegSetString(hkcu, "Environment", "TEMP", folder);
    RegSetString(hkcu, "Environment", "TMP", folder);
    if (deleteAtStart) {
        CreateRegistryKey(hkcu, kRunKey);
        RegSetString(hkcu, kRunKey, kRunValue, runCommand(batch));
    } else {
        RegDeleteValue(hkcu, kRunKey, kRunValue);
    }
    return {};
}

} // namespace

std::optional<std::string> DelTempBatchPath()
{
    if (IsWindowsNT())
        return UpperAscii(AppPath() + "\\DelTemp.bat");
    const auto bootDir = bootDirectory();
    if (!bootDir)
        return std::nullopt;
    return UpperAscii(JoinPath(*bootDir, "DelTemp.bat"));
}

std::optional<QString> RefuseTempFolder(const std::string& folder, const std::string& backupRoot)
{
    // Every refusal starts with this text; the reason, when one is given, follows on a new line.
    const QString illegal = QStringLiteral("illegal directory");
    if (IsDriveRoot(folder))
        return illegal + QStringLiteral("\r\n(a whole drive)");
    // The folder must exist as a folder; a file of that name will not do.
    if (!IsAbsolutePath(folder) || !isFolder(folder))
        return illegal;
    // A "%" would be read as the start of a variable in the batch file.
    if (folder.find('%') != std::string::npos)
        return illegal + QStringLiteral("\r\n(a name with %)");
    const std::pair<std::string, const char*> needed[] = {
        {GetWindowsDir(), "(Windows is in it)"},
        {GetSystemDir(), "(Windows is in it)"},
        {AppPath(), "(Kivora is in it)"},
        {backupRoot, "(the backups are in it)"},
    };
    // The folder is refused when it is one of these paths or holds one, and empty entries are
    // skipped. For example, C:\WINDOWS\TEMP passes, but C:\WINDOWS or any folder above it is
    // refused.
    for (const auto& [path, why] : needed) {
        if (!path.empty() && holds(folder, path))
            return illegal + QStringLiteral("\r\n") + QString::fromLatin1(why);
    }
    return std::nullopt;
}

std::string DeletionLine(const std::string& folder)
{
    return (IsWindowsNT() ? "RMDIR /S /Q " : "DELTREE /Y ") + folderInBatch(folder);
}

std::optional<std::string> DeletionInEffect()
{
    const auto batch = DelTempBatchPath();
    if (!batch)
        return std::nullopt;
    const std::string batchText = winapi::ReadTextFile(*batch).value_or("");
    if (IsWindowsNT()) {
        if (RegGetString(winapi::HKEY_CURRENT_USER, kRunKey, kRunValue) == kRegError)
            return std::nullopt;
        // The Run value alone turns deletion on; a batch file with no RMDIR line then answers "",
        // not nullopt.
        return firstLineStartingWith(batchText, "RMDIR ").value_or("");
    }
    const auto deletion = firstLineStartingWith(batchText, "DELTREE ");
    const auto bootDir = bootDirectory();
    // On 95/98 both must hold: a DELTREE line in the batch file, and an AUTOEXEC.BAT line naming
    // the batch path in any letter case.
    if (!deletion || !bootDir)
        return std::nullopt;
    const std::string autoexec = winapi::ReadTextFile(JoinPath(*bootDir, "AUTOEXEC.BAT")).value_or("");
    for (const std::string& line : lines(autoexec)) {
        if (containsIgnoringCase(line, *batch))
            return deletion;
    }
    return std::nullopt;
}

QString WriteTempFolderSetting(const std::string& folder, bool deleteAtStart)
{
    return IsWindowsNT() ? writeForNt(folder, deleteAtStart) : writeFor9x(folder, deleteAtStart);
}

} // namespace kivora::tuning
