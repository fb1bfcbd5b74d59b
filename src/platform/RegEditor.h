#pragma once
// Whole registry keys exported to files and such files imported again, by
// the system's registry editor (regedit.exe). The program never reads a
// whole key tree itself.
//
// Both calls wait for the editor, with a time limit, and say whether it did
// its work: a caller reads an export file only once it is complete, and
// learns when an import did not happen.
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
