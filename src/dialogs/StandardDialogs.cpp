#include "dialogs/StandardDialogs.h"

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
        box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        if (buttons == MB_OKCANCEL) {
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return IDOK;
    }
};

SystemDialogs systemDialogs;
StandardDialogs* current = &systemDialogs;

} // namespace

StandardDialogs& Dialogs() { return *current; }

void SetDialogs(StandardDialogs* dialogs) { current = dialogs ? dialogs : &systemDialogs; }

} // namespace kivora
