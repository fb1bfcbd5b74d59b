#pragma once
// The Outlook Express window "Mailark": the backup side saves the mail store
// and the settings of the installation found at load into a backup folder
// (by default the program folder's WBbackup); the restore side takes a
// backup's date file (double-click the folder box) and restores it into
// this machine's store, then offers to restart Windows. The work is in
// OutlookBackup.h. When no store is found, the window says so and does not
// open; the program goes on.
#include "mailbackup/MailWindow.h"
#include "mailbackup/OutlookBackup.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kivora {

class olbk : public mailbackup::MailWindow {
    Q_OBJECT
public:
    explicit olbk(QWidget* owner);

    // Shows the window modally, unless no mail store was found at load.
    int exec() override;
    bool loaded() const { return store_.found; }
    const mailbackup::OutlookStore& store() const { return store_; }

    void cmndOK_Click();
    void cmdRES_Click();

    QLabel* Label2 = nullptr;
    QPlainTextEdit* label1 = nullptr; // the store folder
    QLabel* IDname = nullptr;         // the identity in use
    QLabel* Label3 = nullptr;
    QLineEdit* bkdir = nullptr;
    QPushButton* cmndOK = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Rdir = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* TrgDir = nullptr;
    QLabel* rIDname = nullptr; // the identity of the chosen backup
    QPushButton* cmdRES = nullptr;
    QLabel* cID = nullptr; // caption: this machine's identity; Tag: the backup's

protected:
    std::string helpPage() const override { return "Mailarkhelp.htm"; }
    std::string aboutFields() const override;
    void Rdir_DblClick() override;

private:
    void buildControls();

    mailbackup::OutlookStore store_;
};

} // namespace kivora
