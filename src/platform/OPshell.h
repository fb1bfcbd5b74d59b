#pragma once
// Handing work to the shell: opening a document, folder or program, starting
// one with parameters, and silent deletion. No failure reaches the caller.
#include <string>

class QWidget;

namespace kivora {

// The program's main window, given as owner of every deletion request.
void SetShellOwnerWindow(QWidget* mainWindow);

// Opens the target with its default action in a normal window, `window`
// as owner.
void ShellOpenDocument(QWidget* window, const std::string& target);
// Opens the program (or document) with parameters, without an owner window
// (`window` is not used). Returns the shell's answer, > 32 on success.
long ShellOpenWithArgs(QWidget* window, const std::string& program, const std::string& parameters);
// Deletes a file, a pattern ("folder\*.*") or a folder with everything
// below it: no question, no progress window, no recycle bin. The owner is
// always the main window, whatever `window` is passed.
void ShellDelete(QWidget* window, const std::string& path);

} // namespace kivora
