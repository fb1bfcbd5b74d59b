// The main window's load, its timers and its unload.
#include "backup/BackupRun.h"
#include "core/AdBanner.h"
#include "core/CommandLine.h"
#include "core/InstanceLock.h"
#include "core/ProgramVersion.h"
#include "platform/QtText.h"
#include "platform/Timing.h"
#include "platform/Twips.h"
#include "core/kivoraMain.h"
#include "platform/AppInfo.h"
#include "platform/CodePageText.h"
#include "platform/WindowsPath.h"
#include "platform/Module_ini.h"
#include "platform/OPshell.h"
#include "platform/SetStartup.h"
#include "platform/Texts.h"
#include "platform/syspara.h"
#include "restore/regfix.h"
#include "winsim/api/Files.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>

namespace kivora {
namespace {

constexpr const char* kVersionKey = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr int kEndDelayMs = 5000;

} // namespace

kivoraMain::LoadOutcome kivoraMain::load()
{
    loading_ = true;
    // 1. One copy per machine; a second one ends before it shows or writes anything.
    instanceLock_ = InstanceLock::acquire();
    if (!instanceLock_) {
        // Silent on screen; a start that was to make a backup says it made none.
        backupNotMade_ = WantsAuto(ProgramCommandLine());
        return LoadOutcome::End;
    }
    SetShellOwnerWindow(this);
    // 2. The settings file: program folder\executable name.ini.
    SetCurrentIniFile(settingsFile());
    // 3. Started by Windows after a scheduled registry rebuild: finish it and end.
    if (WantsRegfix(ProgramCommandLine())) {
        EndRegfix(this);
        return LoadOutcome::End;
    }
    // 4 to 6, 8. The facts of the system.
    fillSystemLabels();
    // 7. The four pages lie in the tab strip, the first in front.
    stackPages();
    // 9 and 10.
    LdCheck();
    if (Autorun->checkState() != Qt::Unchecked)
        armAutotimer();
    // 11 to 13.
    lstbackuped();
    enableToolItems();
    ApplyLanguage(*this, LanguageSetting() * 1000);
    fitPageTabs();
    // 14.
    if (!ProgramCommandLine().empty())
        Cmndline();
    // 15 to 20.
    showWindowsNtDifferences();
    chooseViewFromSize();
    CMframe->raise();
    fillVersionLabels();
    showStartupRegistration();
    setFixedSize(size());
    loading_ = false;
    return LoadOutcome::Show;
}

void kivoraMain::fillSystemLabels()
{
    BootDrv->setText(ToQt(RegGetString(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "bootdir")));
    const std::string windowsDir = GetWindowsDir();
    WinD->setText(ToQt(windowsDir));
    // File1: every *.ini of the Windows directory, hidden and system ones too, by name.
    std::vector<std::string> names;
    const auto mask = winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM | winapi::FILE_ATTRIBUTE_READONLY |
                      winapi::FILE_ATTRIBUTE_ARCHIVE;
    for (const auto& entry : winapi::FindFiles(JoinPath(windowsDir, "*.ini"), mask)) {
        if (!(entry.attributes & winapi::FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    File1->clear();
    for (const auto& name : names)
        File1->addItem(ToQt(name));
    Fcount->setText(QString::number(File1->count()));
    Uname->setText(ToQt(GetLogonUser()));
}

void kivoraMain::stackPages()
{
    const QPoint origin = TabStrip1->pos() + TwipsPoint(100, 500);
    for (QFrame* page : Frame1)
        page->move(origin);
    Frame1[0]->raise();
}

void kivoraMain::enableToolItems()
{
    const std::string windowsDir = GetWindowsDir();
    const std::string systemDir = GetSystemDir();
    if (winapi::FileExists(windowsDir + "\\regedit.exe"))
        regedit->setEnabled(true);
    if (winapi::FileExists(systemDir + "\\sysedit.exe"))
        sysedit->setEnabled(true);
    if (winapi::FileExists(systemDir + "\\sfc.exe"))
        sfc->setEnabled(true);
    rstrct->setEnabled(winapi::FileExists(windowsDir + "\\command\\scanreg.exe"));
}

void kivoraMain::showWindowsNtDifferences()
{
    if (!IsWindowsNT())
        return;
    rstrct->setEnabled(false);
    Label5->setToolTip(QStringLiteral(" Only Rdisk Subset"));
    Label1->setText(QStringLiteral("Repair files"));
}

// The saved size picks the view: tall is "More", narrow is "Simple".
void kivoraMain::chooseViewFromSize()
{
    if (PixelsToTwipsY(height()) > 3300)
        mr_Click();
    if (PixelsToTwipsX(width()) < 5600)
        smpl_Click();
}

void kivoraMain::fillVersionLabels()
{
    applabel->setText(ToQt(AppExeName()) +
                      QStringLiteral("/%1.%2.%3\non").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    int major = 0, minor = 0, build = 0;
    std::string servicePack;
    GetOsVersion(major, minor, build, servicePack);
    if (IsWindowsNT()) {
        verLabel->setText(QStringLiteral("NT%1.%2 Build %3 ").arg(major).arg(minor).arg(build) + ToQt(servicePack));
    } else {
        verLabel->setText(ToQt(RegGetString(winapi::HKEY_LOCAL_MACHINE, kVersionKey, "Version")) +
                          QStringLiteral("\n") +
                          ToQt(RegGetString(winapi::HKEY_LOCAL_MACHINE, kVersionKey, "VersionNumber")));
    }
}

// The Run entry decides which StartUp item carries the check mark.
void kivoraMain::showStartupRegistration()
{
    const std::string entry = RegGetString(winapi::HKEY_CURRENT_USER, kRunKey, AppExeName());
    for (QAction* item : {atopen, AtRun, Atclose})
        item->setChecked(false);
    if (entry.find("/close") != std::string::npos)
        Atclose->setChecked(true);
    else if (entry.find("/auto") != std::string::npos)
        AtRun->setChecked(true);
    else if (entry.find(AppExeName()) != std::string::npos)
        atopen->setChecked(true);
}

void kivoraMain::Cmndline()
{
    if (WantsAuto(ProgramCommandLine()))
        armAutotimer();
}

void kivoraMain::armAutotimer() { ArmTimer(autotimer, autotimerInterval_); }

void kivoraMain::autotimer_Timer()
{
    // Without "auto" and with Autorun unticked the timer waits and asks again.
    if (!WantsAuto(ProgramCommandLine()) && Autorun->checkState() == Qt::Unchecked)
        return;
    // Stopped before the run: the run lets events through and must not start twice.
    autotimer.stop();
    cmndBK_Click();
}

void kivoraMain::endtimer_Timer()
{
    endtimer.stop();
    close();
}

void kivoraMain::F3enable(int state)
{
    const bool on = state != 0;
    Frame3->setEnabled(on);
    Slider2->setEnabled(on);
    bkwait->setEnabled(on);
}

std::string kivoraMain::settingsFile() { return AppPath() + "\\" + AppExeName() + ".ini"; }

void kivoraMain::cmndBK_Click()
{
    SetBklist();
    // The automatic backup may run while another window has its own file
    // current: the run's settings ("backup"/"last") go to the settings file.
    CurrentIniScope settings(settingsFile());
    const BackupResult result = kivora::RunBackup(backupSettings(), this);
    settings.restore();
    if (result.complete) {
        emit backupSetWritten(ToQt(result.setPath));
    } else {
        backupNotMade_ = true;
        emit backupFailed(ToQt(result.setPath), QStringList(result.problems.begin(), result.problems.end()));
    }
    if (result.endProgram)
        ArmTimer(endtimer, kEndDelayMs);
    lstbackuped();
}

void kivoraMain::closeEvent(QCloseEvent* event)
{
    unload();
    event->accept();
}

// Saves the settings and ends the program with every window.
void kivoraMain::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    autotimer.stop();
    endtimer.stop();
    if (!programEnded_)
        SvCheck();
    emit programEnd();
}

// Ends at once, without saving the settings (the restart after scheduling a rebuild).
void kivoraMain::endProgram()
{
    programEnded_ = true;
    unloaded_ = true;
    autotimer.stop();
    endtimer.stop();
    hide();
    emit programEnd();
}

} // namespace kivora
