#pragma once
// Whole registry keys exported to files and such files imported again, by
// the system's registry editor (regedit.exe). The program never reads a
// whole key tree itself.
//
// Both calls wait for the editor, with a time limit, and say whether it did
// its work: a caller reads an export file only once it is complete, and
// learns when an import did not happen. Both let the program's events run
// while they wait.
//
// Using them (a save and a restore of one key):
//
//     const std::string file = folder + "\\wbbk1.reg";
//     if (!RegExportKey(file, "HKEY_CURRENT_USER\\Software\\Netscape"))
//         ... nothing was exported: say so, write nothing that relies on it
//     // the file is complete here: read, join, rewrite or delete it at once
//     ...
//     if (!RegImportFile(this, file))
//         ... the registry was not changed: say so
//
// What an export file holds (callers may rely on exactly this):
//   - code-page text with CR LF line ends; the first line is "REGEDIT4" and
//     no other line is, so that joined exports keep one header (drop the
//     first line of every part after the first);
//   - then, for each key, a blank line, the key's full path with its root
//     name in square brackets, and one line per value: the name in double
//     quotes ("@" for the default value), "=", and the data ("text" for
//     REG_SZ, dword:0000002a, hex:01,02, hex(N):... for the other types);
//   - inside double-quoted texts a backslash is doubled and a double quote
//     is written \"; so a folder stored in a value reads C:\\Program Files;
//   - every value line contains a double quote, but for a default value
//     ("@=") whose data is not text; key lines and blank lines contain none.
//     A long hex value goes on over continuation lines: its line ends in a
//     backslash, and the next starts with two blanks and holds no double
//     quote.
//
// The callers send no keys of their own: RegImportFile answers the editor's
// question itself, and only that editor's windows. On the simulated machine
// the editor is winsim's own (regedit.exe in the Windows directory), so
// tests on a fresh machine (winsim::testing::TestMachine) use the real
// thing; a test that must script the editor puts a TestDesk in place
// (platform/TestDesk.h).
#include <string>

class QWidget;

namespace kivora {

// How long the editor has for one export or import (real time).
inline constexpr int kRegEditorTimeLimitMs = 60000;

// Exports `key` (written with its root name, HKEY_CURRENT_USER\...; double
// quotes around it are allowed) with everything below it to `file` (a full
// path): "regedit.exe /E" with both in double quotes, minimised with the
// focus. True when the editor ended within the limit, having written the
// file.
bool RegExportKey(const std::string& file, const std::string& key, int limitMs = kRegEditorTimeLimitMs);

// Imports a .reg file: opens it through the shell, which hands it to the
// editor; answers the editor's own question (its window of the editor's
// title in the machine's language, found by the editor's task, so no key
// goes to another program) with "y", and its answer likewise. True when the
// editor ended within the limit, having imported the file. `window` is the
// caller's window; nothing is shown over it.
bool RegImportFile(QWidget* window, const std::string& file, int limitMs = kRegEditorTimeLimitMs);

// The title of the editor's windows on this machine: "ﾚｼﾞｽﾄﾘ ｴﾃﾞｨﾀ" on a
// Japanese machine, "Registry Editor" on any other (code-page bytes).
std::string RegistryEditorTitle();

} // namespace kivora
