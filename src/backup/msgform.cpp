#include "backup/msgform.h"

#include "backup/SetList.h"
#include "dialogs/HmsgModule.h"
#include "forms/FormKit.h"
#include "platform/AppInfo.h"
#include "platform/OPshell.h"
#include "platform/QtText.h"
#include "platform/syspara.h"
#include "platform/Timing.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace kivora {

msgform::msgform(QWidget* owner) : QDialog(owner), owner_(owner)
{
    setObjectName(QStringLiteral("msgform"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    forms::SetClientSize(*this, 3015, 1155);

    // The texts are fixed; the language setting does not change them.
    Label2 = forms::AddLabel(this, u"Label2", QStringLiteral("バックアップが終了しました。"), {0, 120, 3015, 375},
                             Qt::AlignCenter);
    Label1 = forms::Add<QLabel>(this, u"Label1", {});
    Label1->hide();
    Command1 = forms::Add<QPushButton>(this, u"Command1", {960, 600, 1095, 375}, QStringLiteral("O K"));
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    dumy = forms::AddPopupMenu(this, u"dumy", QStringLiteral("dumy"));
    opn = forms::AddMenuItem(dumy, u"opn", QStringLiteral("Open"));
    rest = forms::AddMenuItem(dumy, u"rest", QStringLiteral("Restor"));
    del = forms::AddMenuItem(dumy, u"del", QStringLiteral("Del"));
    connect(opn, &QAction::triggered, this, &msgform::opnClick);
    connect(rest, &QAction::triggered, this, &msgform::restClick);
    connect(del, &QAction::triggered, this, &msgform::delClick);
    rest->setEnabled(false); // until setSelection hands in the restore window

    // Enabled from the moment the window is loaded, shown or not.
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &QDialog::accept);
    ArmTimer(Timer1, 5000);
}

void msgform::setSelection(const std::string& backupRoot, const std::string& selectedEntry,
                           std::function<void()> refreshList, std::function<void(const std::string&)> openRestore)
{
    backupRoot_ = backupRoot;
    selectedEntry_ = selectedEntry;
    refreshList_ = std::move(refreshList);
    openRestore_ = std::move(openRestore);
    // The restore window belongs to another folder: the caller hands it in,
    // and without it (and always on Windows NT) the item is greyed.
    rest->setEnabled(openRestore_ && !IsWindowsNT());
}

std::string msgform::selectedSetPath() const { return backup::SelectedSetPath(backupRoot_, selectedEntry_); }

void msgform::opnClick() { ShellOpenDocument(owner_, selectedSetPath()); }

void msgform::restClick()
{
    // The restore window takes the set path and fills its list from the set.
    if (openRestore_)
        openRestore_(selectedSetPath());
}

void msgform::delClick()
{
    if (ShowAskBox(owner_, QStringLiteral("Delete This Backup !"), QStringLiteral("Delete BackUp"),
                   QStringLiteral("OK"), QStringLiteral("Cancel")) != kAskFirstButton)
        return;
    if (selectedEntry_.empty())
        return;
    ShellDelete(owner_, selectedSetPath());
    if (refreshList_)
        refreshList_();
}

void PopupBackupSetMenu(QWidget* mainWindow, const QPoint& globalPosition, const std::string& backupRoot,
                        const QString& selectedEntry, std::function<void()> refreshList,
                        std::function<void(const std::string&)> openRestore)
{
    // The window is loaded as the menu's carrier and never shown.
    msgform carrier(mainWindow);
    carrier.setSelection(backupRoot, FromQt(selectedEntry), std::move(refreshList), std::move(openRestore));
    carrier.dumy->exec(globalPosition);
}

} // namespace kivora
