#pragma once
// What the Netscape and Outlook Express windows share: two frames stacked
// like cards (the backup side "退避" and the restore side "復元"; the active
// one lower and in front, the other showing only its caption strip above
// it), switched by a click on that strip or by File > BackUp / Restor; the
// END button; Help and About; the choice of a backup's date file by a
// double-click on the restore side's folder box; and the messages and
// questions of the standard message box. Their texts are fixed.
#include "forms/FormKit.h"

#include <QDialog>

#include <optional>
#include <string>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace kivora::mailbackup {

// How a window is laid out, in twips.
struct CardDesign {
    const char* objectName;
    const char* caption;
    int width; // client area below the menu bar
    int height;
    int frameWidth; // both frames
    int frameHeight;
    forms::Twips end; // cmdEND, over the frames
};

class MailWindow : public QDialog {
    Q_OBJECT
public:
    ~MailWindow() override;

    bool restoreSideActive() const { return restoreSide_; }
    // Click of bkframe / menu BackUp, and click of rFrame / menu Restor.
    void showBackupSide();
    void showRestoreSide();

    QMenuBar* menuBar = nullptr;
    QMenu* fl = nullptr;
    QAction* bk = nullptr;
    QAction* rst = nullptr;
    QMenu* hlp = nullptr;
    QAction* hp = nullptr;
    QAction* abt = nullptr;
    QWidget* body = nullptr; // the client area below the menu bar
    QGroupBox* bkframe = nullptr;
    QGroupBox* rFrame = nullptr;
    QPushButton* cmdEND = nullptr;

protected:
    MailWindow(QWidget* owner, const CardDesign& design);

    // Connects the menus, END and the frames; the subclass calls it once its
    // controls stand.
    void wire(QLineEdit* rdir, QPushButton* ok, QPushButton* res);
    // Help and About: the help page in the program folder; the about
    // program's fields after its name.
    virtual std::string helpPage() const = 0;
    virtual std::string aboutFields() const = 0;
    // DblClick of Rdir.
    virtual void Rdir_DblClick() = 0;

    // The open dialog for a date file named `dateFile`, starting in the
    // folder that `rdir` names (or the folder of the file it names); the
    // chosen file's full path, or nullopt when the user cancelled.
    std::optional<std::string> chooseDateFile(const std::string& rdir, const std::string& dateFile);
    // Rdir's double-click: the date file chosen goes into Rdir; when it is a
    // file named `dateFile` that exists and holds `key`, that key's value.
    std::optional<std::string> chooseDateFileEntry(const std::string& dateFile, const std::string& key);
    // The backup folder that the text of Rdir names, with a trailing
    // backslash: the folder itself, or the folder of the date file named.
    static std::string backupFolderOf(const std::string& rdir, const std::string& dateFile);

    // The standard message box with OK, and with Yes and No (true on Yes).
    void tell(const QString& text);
    bool ask(const QString& text);
    // Makes the text a colour of its own (labels and boxes inside a frame
    // keep it when the frame's caption changes colour).
    static void setTextColour(QWidget* control, const QColor& colour);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCaptionColour(QGroupBox* frame, const QColor& colour);

    QLineEdit* Rdir_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* res_ = nullptr;
    bool restoreSide_ = false;
    int frameHeight_ = 0;
};

} // namespace kivora::mailbackup
