#pragma once
// The Netscape window "NetScape BackUp": the backup side saves the Netscape
// folder, its registry keys and nsreg.dat into a backup folder (by default
// the backup root's WBbackup); the restore side takes a backup's date file
// (double-click the folder box) and restores it into the install folder
// given, the old one or another. The work is in NetscapeBackup.h.
#include "mailbackup/MailOutcome.h"
#include "mailbackup/MailWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kivora {

class nsbk : public mailbackup::MailWindow {
    Q_OBJECT
public:
    // `backupRoot`: the main window's backup root, which the backup folder
    // lies below ("" when there is none: the program folder); `version`:
    // the program's "major.minor.revision", for the about box.
    nsbk(QWidget* owner, const std::string& backupRoot, std::string version);

    void cmndOK_Click();
    void cmdRES_Click();

    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr; // the Netscape folder
    QLabel* Label3 = nullptr;
    QLineEdit* bkdir = nullptr;
    QPushButton* cmndOK = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Rdir = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* TrgDir = nullptr; // its Tag: the backup's Netscape folder
    QPushButton* cmdRES = nullptr;

protected:
    std::string helpPage() const override { return "webarkhelp.htm"; }
    std::string aboutFields() const override;
    void Rdir_DblClick() override;

private:
    void report(const mailbackup::MailOutcome& outcome);

    std::string netscapeFolder_;
    std::string version_;
};

} // namespace kivora
