/*
 * Provides the real dialog service and the switch a test uses to replace it. SystemDialogs runs
 * each request as a modal dialog on the stack and turns its result into the service's answer
 * values. Dialogs() returns whatever current points to, which starts at the static systemDialogs
 * object.
 */
#include "dialogs/StandardDialogs.h"

#include "dialogs/MachineFileDialog.h"
#include "dialogs/MachineFolderChooser.h"

#include <QMessageBox>

namespace kivora {
namespace {

class SystemDialogs : public StandardDialogs {
public:
    std::optional<std::string> BrowseForFolder(QWidget* owner, const QString& title, int) override
    {
        // Only folders are offered, so every choice is a file-system folder.
        MachineFolderChooser chooser(owner, title);
        if (chooser.exec() != QDialog::Accepted)
            return std::nullopt;
        return chooser.chosenFolder();
    }

    int MessageBox(QWidget* owner, const QString& text, const QString& title, int buttons) override
    {
        QMessageBox box(owner);
        box.setObjectName(QStringLiteral("MessageBox"));
        box.setWindowTitle(title);
        // Windows CRLF line ends become plain newlines before Qt lays out the text.
        box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        if (buttons == MB_OKCANCEL) {
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            // Any way of closing other than Ok, Esc included, answers IDCANCEL.
            return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
        }
        if (buttons == MB_YESNO) {
            // Closing the box otherwise (Esc) answers No, the safe choice.
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
        }
        // Any other button code falls through to a single OK; MB_OK (0) thus gives IDOK however
        // the box is closed.
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return IDOK;
    }

    std::optional<std::vector<std::string>> GetOpenFileName(QWidget* owner, const FileDialogRequest& request) override
    {
        MachineFileDialog dialog(owner, MachineFileDialog::Mode::Open, request);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.chosenFiles();
    }

    std::optional<std::string> GetSaveFileName(QWidget* owner, const FileDialogRequest& request) override
    {
        MachineFileDialog dialog(owner, MachineFileDialog::Mode::Save, request);
        // An accepted Save with no file is treated as a cancel; only the first name is returned.
        if (dialog.exec() != QDialog::Accepted || dialog.chosenFiles().empty())
            return std::nullopt;
        return dialog.chosenFiles().front();
    }
};

SystemDialogs systemDialogs;
StandardDialogs* current = &systemDialogs;

} // namespace

StandardDialogs& Dialogs() { return *current; }

// nullptr restores the built-in service, so Dialogs() never dereferences a null pointer.
void SetDialogs(StandardDialogs* dialogs) { current = dialogs ? dialogs : &systemDialogs; }

} // namespace kivora
