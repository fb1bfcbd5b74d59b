/*
 * Shows a modal restore dialog. OpenRestoreWindow stores the set folder in the window's Tag
 * property, and listset reads it back to show the folder and to fill a checkable list from the
 * set's catalogue. OK turns the ticked entries into a restore batch, which ScheduleRestore
 * prepares for the next boot, then offers a restart. listset must run after the Tag is set and
 * before exec, because the constructor leaves the list empty.
 */
#include "restore/Frmrestor.h"

#include "restore/RestoreBatch.h"
#include "restore/RestoreSchedule.h"
#include "restore/regfix.h"

#include "dialogs/HmsgModule.h"
#include "dialogs/StandardDialogs.h"
#include "forms/FormKit.h"
#include "platform/AppInfo.h"
#include "platform/ControlProperties.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

namespace kivora {
namespace {

// The set folder the opener put into the window's Tag.
std::string setFolderOf(const QWidget& window) { return FromQt(window.property(kTagProperty).toString()); }

// The catalogue is the first *.txt that FindFiles returns in the set folder; with no such file, or
// one that cannot be read, the list is empty.
std::vector<std::string> catalogueEntries(const std::string& setFolder)
{
    std::vector<std::string> entries;
    const auto found = winapi::FindFiles(setFolder + "\\*.txt", 0);
    if (found.empty())
        return entries;
    const auto text = winapi::ReadTextFile(setFolder + "\\" + found.front().name);
    if (!text)
        return entries;
    // "**head**\r\nA.DAT\r\n\r\nB.INI" yields A.DAT and B.INI: the trailing \r is removed, and
    // header and empty lines are dropped.
    std::size_t start = 0;
    while (start < text->size()) {
        const auto end = text->find('\n', start);
        std::string line = text->substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text->size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Header lines carry "**"; every other line is one backed-up file.
        if (line.find("**") == std::string::npos && !line.empty())
            entries.push_back(line);
    }
    return entries;
}

} // namespace

Frmrestor::Frmrestor(QWidget* owner) : QDialog(owner), owner_(owner)
{
    setObjectName(QStringLiteral("Frmrestor"));
    setWindowTitle(QStringLiteral("Restor"));
    if (owner)
        setWindowIcon(owner->windowIcon());
    // Sizes and rectangles here are given in twips.
    forms::SetClientSize(*this, 5490, 3510);
    bkdlabel = forms::AddLabel(this, u"bkdlabel", QString(), {120, 120, 5250, 300});
    restorList = forms::Add<QListWidget>(this, u"restorList", {120, 480, 5250, 2280});
    Command1 = forms::Add<QPushButton>(this, u"Command1", {1200, 2940, 1335, 420}, QStringLiteral("OK"));
    Command2 = forms::Add<QPushButton>(this, u"Command2", {2955, 2940, 1335, 420}, QStringLiteral("Cancel"));
    connect(Command1, &QPushButton::clicked, this, &Frmrestor::Command1Click);
    // Cancel only closes the dialog; nothing is prepared.
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void Frmrestor::listset()
{
    const std::string setFolder = setFolderOf(*this);
    bkdlabel->setText(ToQt(setFolder));
    restorList->clear();
    for (const auto& entry : catalogueEntries(setFolder)) {
        auto* item = new QListWidgetItem(ToQt(entry), restorList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void Frmrestor::tell(const QString& text) { ShowAskBox(owner_, text, QString(), QStringLiteral("OK"), QString()); }

void Frmrestor::Command1Click()
{
    std::vector<std::string> ticked;
    for (int i = 0; i < restorList->count(); ++i)
        if (restorList->item(i)->checkState() == Qt::Checked)
            ticked.push_back(FromQt(restorList->item(i)->text()));
    if (ticked.empty()) {
        tell(QStringLiteral(" NoFile Selected"));
        return;
    }
    // An empty value and kRegError both mean the boot drive is unknown, and the dialog stays open.
    const std::string bootDir = RegGetString(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "bootdir");
    if (bootDir.empty() || bootDir == kRegError) {
        tell(QStringLiteral("The boot drive is unknown (no \"bootdir\"): nothing was prepared."));
        return;
    }
    // The label holds the folder that listset copied from the Tag.
    const std::string setFolder = FromQt(bkdlabel->text());
    const RestoreBatch batch = MakeRestoreBatch(setFolder, ticked, bootDir);
    // Left-out entries are only reported; the rest still go ahead. When none remain, the dialog
    // stays open with no further message.
    if (!batch.leftOut.empty()) {
        QStringList lines{QStringLiteral("These files cannot be restored from DOS and are left out:")};
        for (const auto& entry : batch.leftOut)
            lines << ToQt(entry);
        tell(lines.join(QStringLiteral("\r\n")));
    }
    if (batch.files == 0)
        return;
    // ScheduleRestore gives a problem text on failure, or nothing when the restore was prepared.
    if (const auto problem = ScheduleRestore(setFolder, batch.text, bootDir)) {
        tell(QStringLiteral("The restore was not prepared: ") + ToQt(*problem));
        return;
    }
    const int answer = Dialogs().MessageBox(owner_, QStringLiteral("Restor selected files\r\nNEXT BOOT\r\nREBOOT NOW?"),
                                            ToQt(AppExeName()), MB_YESNO);
    // The dialog is accepted whether the answer is Yes or No; after Yes, RebootWindows has already
    // asked for the restart.
    if (answer == IDYES)
        RebootWindows(2);
    accept();
}

void OpenRestoreWindow(QWidget* mainWindow, const std::string& setFolder)
{
    // The dialog lives on the stack, and exec blocks until accept or reject.
    Frmrestor window(mainWindow);
    window.setProperty(kTagProperty, ToQt(setFolder));
    window.listset();
    window.exec();
}

} // namespace kivora
