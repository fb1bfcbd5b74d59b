#pragma once
// The main window: system facts, the backup and end buttons, four pages of
// backup choices, the list of backup sets, the banner and, in the largest
// view, the tool buttons. Controls are members named as the window names
// them (objectName too); control arrays are std::arrays whose elements are
// named "Name(index)", as in "Fselect(3)".
#include "backup/BackupSettings.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;
class QSlider;
class QTabWidget;

namespace kivora {

class AdBanner;
class InstanceLock;

class kivoraMain : public QMainWindow {
    Q_OBJECT
public:
    explicit kivoraMain(QWidget* parent = nullptr);
    ~kivoraMain() override;

    enum class LoadOutcome { Show, End };
    // The window's load, once: End means the program ends without showing
    // the window (another copy runs, or a registry rebuild was finished).
    LoadOutcome load();
    // Set when the program has ended itself without the window's unload
    // (the restart after scheduling a rebuild).
    bool programEnded() const { return programEnded_; }
    // The program's exit status: 0, or 1 when a backup it was to make was
    // not made whole (a run failed, or another copy ran and nothing was
    // done with "/auto"), so that a script starting it knows.
    int exitStatus() const { return backupNotMade_ ? 1 : 0; }

    // ----- operations -----
    void LdCheck();
    void SvCheck();
    void Cmndline();
    void F3enable(int state);
    void Cmdcap();
    void smpl_Click();
    void dtl_Click();
    void mr_Click();
    // The backup root shown in bkfol (code-page bytes).
    std::string backupRoot() const;
    void setBackupRoot(const std::string& root);
    // What a backup run takes from the controls.
    BackupSettings backupSettings() const;

    // ----- left column -----
    QLabel* Label2 = nullptr;
    QLabel* BootDrv = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* WinD = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Uname = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Fcount = nullptr;
    QPushButton* cmndBK = nullptr;
    QPushButton* cmndEND = nullptr;

    // ----- pages -----
    QTabWidget* TabStrip1 = nullptr;
    std::array<QFrame*, 4> Frame1{};
    // page 0: files
    QCheckBox* Check2 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QCheckBox*, 4> Fselect{};
    // page 1: backup folder
    QLabel* bkfollabel = nullptr;
    QFrame* Picture1 = nullptr;
    QFrame* Picture2 = nullptr;
    QLabel* bkfol = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QListWidget* backuped = nullptr;
    QListWidget* Dir1 = nullptr;
    // page 2: options
    QGroupBox* Frame2 = nullptr;
    QSlider* Slider1 = nullptr;
    QLabel* keep = nullptr;
    QGroupBox* Frame3 = nullptr;
    QSlider* Slider2 = nullptr;
    QLabel* bkwait = nullptr;
    QCheckBox* LHAoption = nullptr;
    // page 3: other
    QCheckBox* AutoClose = nullptr;
    QCheckBox* showmessege = nullptr;
    QCheckBox* Autorun = nullptr;
    QCheckBox* Check1 = nullptr;

    // ----- option panel, lists, banner -----
    QGroupBox* Frame4 = nullptr;
    std::array<QPushButton*, 8> cmdOP{};
    QLabel* applabel = nullptr;
    QLabel* verLabel = nullptr;
    QListWidget* Bkfile = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label6 = nullptr;
    AdBanner* CMframe = nullptr;
    QListWidget* File1 = nullptr;
    QListWidget* List1 = nullptr;
    QTimer autotimer;
    QTimer endtimer;

    // ----- menus -----
    QMenu* el = nullptr;
    QAction* bi = nullptr;
    QAction* ed = nullptr;
    QMenu* view = nullptr;
    QAction* smpl = nullptr;
    QAction* dtl = nullptr;
    QAction* mr = nullptr;
    QAction* info = nullptr;
    QAction* lung = nullptr;
    QMenu* tool = nullptr;
    QAction* rstrct = nullptr;
    QAction* regedit = nullptr;
    QAction* sysedit = nullptr;
    QAction* sfc = nullptr;
    QAction* OP = nullptr;
    QMenu* strtup = nullptr;
    QAction* atopen = nullptr;
    QAction* AtRun = nullptr;
    QAction* Atclose = nullptr;
    QMenu* hlp = nullptr;
    QAction* help = nullptr;
    QAction* about = nullptr;

signals:
    // A backup run has written a complete set (its Windows path, UTF-8),
    // or has not, for the reasons given (the texts it showed the user).
    void backupSetWritten(const QString& setPath);
    void backupFailed(const QString& setPath, const QStringList& problems);
    // The program ends now (the unload has run, or the program ended itself);
    // whoever runs the event loop ends it.
    void programEnd();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // construction (kivoraMainControls.cpp; the menus in kivoraMain.cpp)
    void buildLeftColumn(QWidget* client);
    void buildPages(QWidget* client);
    void buildFilesPage(QFrame* page);
    void buildFolderPage(QFrame* page);
    void buildOptionsPage(QFrame* page);
    void buildOtherPage(QFrame* page);
    void buildOptionPanel(QWidget* client);
    void buildLists(QWidget* client);
    void buildMenus();
    void connectControls();

    // load steps (kivoraMainLoad.cpp)
    void fillSystemLabels();
    void stackPages();
    void enableToolItems();
    void showWindowsNtDifferences();
    void chooseViewFromSize();
    void fillVersionLabels();
    void showStartupRegistration();

    // handlers
    void TabStrip1_Click();
    void Fselect_Click(int index);
    void bkfol_Change();
    void HScroll1_Change();
    void chooseBackupRoot();
    void backuped_RightClick(const QPoint& globalPosition);
    void cmndBK_Click();
    void autotimer_Timer();
    void endtimer_Timer();
    void lung_Click();
    void cmdOP_Click(int index);
    void info_Click();
    void OP_Click();
    void saveSetting_Click(QWidget* owner);
    // The Netscape and Outlook Express windows, modal over `owner`, which
    // steps aside while they are open.
    void netscape_Click(QWidget* owner);
    void outlookExpress_Click(QWidget* owner);
    static std::string programVersionText();
    void rstrct_Click();
    void regedit_Click();
    void sysedit_Click();
    void sfc_Click();
    void help_Click();
    void about_Click();
    void startupItem_Click(const char* switches);
    void unload();
    void endProgram();

    // the backup list and the list of backup sets
    void SetBklist();
    void lstbackuped();
    void armAutotimer();
    void setOuterSize(int widthTwips, int heightTwips);
    void fitPageTabs();
    // The settings file: program folder\executable name.ini. Its writes name
    // it, whatever file another window has made current meanwhile.
    static std::string settingsFile();

    std::unique_ptr<InstanceLock> instanceLock_;
    int autotimerInterval_ = 5000;
    bool loading_ = false;
    bool unloaded_ = false;
    bool programEnded_ = false;
    bool backupNotMade_ = false;
};

} // namespace kivora
