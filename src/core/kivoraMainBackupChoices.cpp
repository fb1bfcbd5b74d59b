// The backup choices of the main window: file groups, the backup root in
// its clip box, the backup list and the list of backup sets.
#include "core/CommandLine.h"
#include "platform/QtText.h"
#include "platform/Twips.h"
#include "backup/BackupList.h"
#include "backup/SetList.h"
#include "backup/msgform.h"
#include "restore/Frmrestor.h"
#include "core/kivoraMain.h"
#include "dialogs/StandardDialogs.h"
#include "dialogs/frmFileselect.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace kivora {

void kivoraMain::Fselect_Click(int index)
{
    // All INI files include WIN.INI and SYSTEM.INI.
    if (Fselect[1]->isChecked())
        Fselect[0]->setChecked(true);
    // Ticking "Private files" (not while the settings load, when the box is
    // disabled) opens the list of private files.
    if (index == 3 && Fselect[3]->isChecked() && Fselect[3]->isEnabled()) {
        frmFileselect window(this);
        window.exec();
    }
    SetBklist();
}

BackupSettings kivoraMain::backupSettings() const
{
    BackupSettings settings;
    settings.winSysIni = Fselect[0]->isChecked();
    settings.allIni = Fselect[1]->isChecked();
    settings.configAutoexec = Fselect[2]->isChecked();
    settings.privateFiles = Fselect[3]->isChecked();
    settings.repairFiles = Check2->isChecked();
    settings.bootDir = FromQt(BootDrv->text());
    settings.windowsDir = FromQt(WinD->text());
    std::vector<std::string> iniFiles;
    for (int i = 0; i < File1->count(); ++i)
        iniFiles.push_back(FromQt(File1->item(i)->text()));
    settings.windowsIniFiles = iniFiles;
    settings.backupRoot = backupRoot();
    settings.reserveCount = Slider1->value();
    settings.compress = LHAoption->isChecked();
    settings.showMessage = showmessege->checkState() != Qt::Unchecked;
    settings.autoClose = AutoClose->checkState() != Qt::Unchecked;
    settings.commandLine = ProgramCommandLine();
    return settings;
}

// The backup list Bkfile and its size in Fcount.
void kivoraMain::SetBklist()
{
    const std::vector<std::string> files = kivora::SetBklist(backupSettings());
    Bkfile->clear();
    for (const auto& file : files)
        Bkfile->addItem(ToQt(file));
    Fcount->setText(QString::number(files.size()));
}

void kivoraMain::lstbackuped() { FillBackupSetList(*backuped, backupRoot()); }

std::string kivoraMain::backupRoot() const { return FromQt(bkfol->text()); }

void kivoraMain::setBackupRoot(const std::string& root)
{
    const QString caption = ToQt(root);
    if (caption == bkfol->text())
        return;
    bkfol->setText(caption);
    bkfol->adjustSize();
    bkfol_Change();
}

void kivoraMain::bkfol_Change()
{
    Dir1->setProperty("Path", bkfol->text());
    HScroll1->setMaximum(5);
    const int width = std::max(bkfol->width() + TwipsToPixelsX(1000), Picture1->width());
    Picture2->resize(width, Picture2->height());
    lstbackuped();
}

// The five steps of the bar pan a path wider than the clip box across it.
void kivoraMain::HScroll1_Change()
{
    if (bkfol->width() <= Picture1->width())
        return;
    const double travel = bkfol->width() + TwipsToPixelsX(1000) - Picture1->width();
    Picture2->move(static_cast<int>(std::lround(-HScroll1->value() * travel * 0.2)), Picture2->y());
}

void kivoraMain::chooseBackupRoot()
{
    const auto folder =
        Dialogs().BrowseForFolder(this, QStringLiteral("Select BuckUp Directory"), BIF_RETURNONLYFSDIRS);
    if (folder)
        setBackupRoot(*folder);
}

void kivoraMain::backuped_RightClick(const QPoint& globalPosition)
{
    const QListWidgetItem* selected = backuped->currentItem();
    const QString entry = selected && selected->isSelected() ? selected->text() : QString();
    PopupBackupSetMenu(
        this, globalPosition, backupRoot(), entry, [this] { lstbackuped(); },
        [this](const std::string& setFolder) { OpenRestoreWindow(this, setFolder); });
}

bool kivoraMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The right button pops the menu up without touching the selection.
        if (watched == backuped->viewport() && mouse->button() == Qt::RightButton) {
            backuped_RightClick(mouse->globalPosition().toPoint());
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        (watched == bkfollabel || watched == bkfol || watched == Picture2)) {
        chooseBackupRoot();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kivora
