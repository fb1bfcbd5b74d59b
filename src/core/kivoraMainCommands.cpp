// Menu commands and option buttons of the main window.
#include "core/ProgramVersion.h"
#include "platform/QtText.h"
#include "core/kivoraMain.h"
#include "platform/AppInfo.h"
#include "platform/OPshell.h"
#include "platform/SetStartup.h"
#include "platform/Texts.h"
#include "platform/syspara.h"
#include "restore/regfix.h"
#include "desktop/WallP.h"
#include "desktop/frmscr.h"
#include "dialogs/inform.h"
#include "tuning/tunix.h"
#include "snapshots/SaveSetting.h"
#include "mailbackup/nsbk.h"
#include "mailbackup/olbk.h"
#include "winsim/api/Files.h"

#include <QAction>

namespace kivora {

void kivoraMain::lung_Click()
{
    SetLanguageSetting((LanguageSetting() + 1) % 2);
    ApplyLanguage(*this, LanguageSetting() * 1000);
    fitPageTabs();
    Cmdcap();
    update();
}

void kivoraMain::cmdOP_Click(int index)
{
    switch (index) {
    case 0: rstrct_Click(); break;
    case 1: regedit_Click(); break;
    case 2: sysedit_Click(); break;
    case 3: sfc_Click(); break;
    case 4: saveSetting_Click(this); break;
    case 5: info_Click(); break;
    case 6: netscape_Click(this); break;
    case 7: outlookExpress_Click(this); break;
    default: break;
    }
}

void kivoraMain::info_Click()
{
    inform window(this);
    window.exec();
}

void kivoraMain::OP_Click()
{
    // The tools of the Other tab whose windows exist are handed in here.
    TunixLinks links;
    links.about = [this] { about_Click(); };
    links.wallpaper = [](QWidget* owner) {
        WallP window(owner);
        window.exec();
    };
    links.colours = [](QWidget* owner) {
        frmscr window(owner);
        window.exec();
    };
    links.snapshots = [this](QWidget* owner) { saveSetting_Click(owner); };
    links.netscape = [this](QWidget* owner) { netscape_Click(owner); };
    links.outlookExpress = [this](QWidget* owner) { outlookExpress_Click(owner); };
    tunix window(this, backupRoot(), links);
    window.exec();
}

// The snapshot window, modal over the window that opens it.
void kivoraMain::saveSetting_Click(QWidget* owner)
{
    SaveSetting window(owner, programVersionText());
    window.exec();
}

// The mail windows take the screen to themselves: the main window steps
// aside while one is open (the tuning window does the same for itself).
void kivoraMain::netscape_Click(QWidget* owner)
{
    const bool hideSelf = owner == this;
    if (hideSelf)
        hide();
    {
        nsbk window(owner, backupRoot(), programVersionText());
        window.exec();
    }
    if (hideSelf)
        show();
}

void kivoraMain::outlookExpress_Click(QWidget* owner)
{
    const bool hideSelf = owner == this;
    if (hideSelf)
        hide();
    {
        olbk window(owner);
        window.exec();
    }
    if (hideSelf)
        show();
}

std::string kivoraMain::programVersionText()
{
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." + std::to_string(kVersionRevision);
}

void kivoraMain::rstrct_Click()
{
    if (RestructCommand(this))
        endProgram();
}

void kivoraMain::regedit_Click() { ShellOpenDocument(this, "regedit.exe"); }
void kivoraMain::sysedit_Click() { ShellOpenDocument(this, "sysedit.exe"); }
void kivoraMain::sfc_Click() { ShellOpenWithArgs(this, GetSystemDir() + "\\sfc.exe", ""); }

// The first help file of the program folder that exists; none, nothing.
void kivoraMain::help_Click()
{
    for (const char* name : {"\\help.htm", "\\help.txt", "\\readme.txt"}) {
        const std::string path = AppPath() + name;
        if (winapi::FileExists(path)) {
            ShellOpenDocument(this, path);
            return;
        }
    }
}

// The about program takes name, version and description as three fields
// separated by slashes.
void kivoraMain::about_Click()
{
    const std::string description = FromQt(QStringLiteral(
        "/レジストリのバックアップをとります。 ＷＩＮＩＮＩ、ＳＹＳＴＥＭＩＮＩ、その他オプションがあります。"));
    const std::string fields = AppExeName() + "/" + programVersionText() + description;
    ShellOpenWithArgs(this, AppPath() + "\\about1.exe", fields);
}

// The toggle answers what it asked of the registry; the marks show what the
// registry holds afterwards, so a write that failed leaves no false mark.
// When the write succeeds the two agree: the clicked item is checked exactly
// when the entry was written, the others are cleared.
void kivoraMain::startupItem_Click(const char* switches)
{
    StartupToggle(switches);
    showStartupRegistration();
}

} // namespace kivora
