/*
 * Drives the Netscape backup window: the constructor builds both halves, finds the installed
 * Netscape folder once and fills the folder boxes. The OK buttons then pass the boxes' contents to
 * BackupNetscape or RestoreNetscape and show any message they return. A restore needs a date file
 * chosen first: Rdir_DblClick puts the backup's recorded install folder into both the text and the
 * Tag of TrgDir, and cmdRES_Click refuses while that Tag is empty.
 */
#include "mailbackup/nsbk.h"

#include "mailbackup/MailArchive.h"
#include "mailbackup/NetscapeBackup.h"
#include "platform/AppInfo.h"
#include "platform/CodePageText.h"
#include "platform/ControlProperties.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "winsim/api/Files.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kivora {
namespace {

using mailbackup::kNetscapeDateFile;

constexpr mailbackup::CardDesign kDesign{"nsbk", "NetScape BackUp", 5175, 2700, 4935, 2295, {3840, 1920, 1095, 420}};

std::string withoutTrailingBackslash(std::string path)
{
    // Stops at three characters so a drive root keeps its backslash: "D:\Mail\" becomes "D:\Mail",
    // while "C:\" stays. The code-page-aware search keeps a two-byte character whose second byte
    // is '\' from being cut.
    while (path.size() > 3 && FindLastSeparator(path, '\\') == path.size() - 1)
        path.pop_back();
    return path;
}

// A folder below another, with one backslash between them whatever the
// first ends with.
std::string below(const std::string& folder, const char* name)
{
    // The root "C:\" gives "C:\WBbackup" and "C:\KIVORA" gives "C:\KIVORA\WBbackup"; an empty
    // folder gives "\" followed by the name.
    const bool ends = !folder.empty() && FindLastSeparator(folder, '\\') == folder.size() - 1;
    return folder + (ends ? "" : "\\") + name;
}

// Only the drive form "X:\..." passes, and the first character is not checked; a path without a
// drive, such as "\\server\share", fails.
bool isFullPath(const std::string& path) { return path.size() >= 3 && path[1] == ':' && path[2] == '\\'; }

} // namespace

nsbk::nsbk(QWidget* owner, const std::string& backupRoot, std::string version)
    : MailWindow(owner, kDesign), version_(std::move(version))
{
    Label2 = forms::AddLabel(bkframe, u"Label2", QStringLiteral("Install Directory"), {120, 300, 2400, 255});
    Label1 = forms::AddLabel(bkframe, u"Label1", QString(), {240, 570, 4575, 255});
    Label3 = forms::AddLabel(bkframe, u"Label3", QStringLiteral("BackUp Directory"), {120, 900, 2400, 255});
    bkdir = forms::Add<QLineEdit>(bkframe, u"bkdir", {240, 1170, 4575, 315});
    cmndOK = forms::Add<QPushButton>(bkframe, u"cmndOK", {240, 1620, 1215, 420}, QStringLiteral("O K"));
    Label5 = forms::AddLabel(rFrame, u"Label5", QStringLiteral("BackUp Directory"), {120, 300, 2400, 255});
    Rdir = forms::Add<QLineEdit>(rFrame, u"Rdir", {240, 570, 4575, 315});
    Rdir->setToolTip(QStringLiteral("Double-click to choose the backup's NSbkdate.bkd"));
    Label4 = forms::AddLabel(rFrame, u"Label4", QStringLiteral("Install Directory"), {120, 960, 2400, 255});
    TrgDir = forms::Add<QLineEdit>(rFrame, u"TrgDir", {240, 1230, 4575, 315}, QStringLiteral("TrgDir"));
    // An empty Tag marks that no backup's date file has been chosen yet.
    TrgDir->setProperty(kTagProperty, QString());
    cmdRES = forms::Add<QPushButton>(rFrame, u"cmdRES", {240, 1620, 1215, 420}, QStringLiteral("O K"));
    for (QLabel* label : {Label2, Label1, Label3, Label5, Label4})
        setTextColour(label, Qt::black);
    wire(Rdir, cmndOK, cmdRES);
    connect(cmndOK, &QPushButton::clicked, this, &nsbk::cmndOK_Click);
    connect(cmdRES, &QPushButton::clicked, this, &nsbk::cmdRES_Click);

    // Load. The folder boxes are filled once, here: what the user types
    // into them stays while the window is open.
    netscapeFolder_ = mailbackup::InstalledNetscapeFolder();
    Label1->setText(netscapeFolder_.empty() ? QStringLiteral("(Netscape not found)") : ToQt(netscapeFolder_));
    // An empty root falls back to the program folder; the backup box gets WBbackup below it and
    // the restore box the root itself.
    const std::string root = backupRoot.empty() ? AppPath() : backupRoot;
    bkdir->setText(ToQt(below(root, "WBbackup")));
    Rdir->setText(ToQt(root));
}

std::string nsbk::aboutFields() const
{
    return AppExeName() + "/" + version_ +
           FromQt(QStringLiteral("/ Netscape4.6をメールや設定、キャッシュ、動作設定 等まるごとバックアップします。"));
}

void nsbk::report(const mailbackup::MailOutcome& outcome)
{
    // An outcome with an empty message shows nothing.
    if (!outcome.message.isEmpty())
        tell(outcome.message);
}

void nsbk::cmndOK_Click()
{
    // Without a folder from the load step there is nothing to copy, so the backup stops before it
    // touches the backup folder.
    if (netscapeFolder_.empty()) {
        tell(QStringLiteral("The Netscape folder cannot be told from the registry (HKEY_CURRENT_USER\\Software\\"
                            "Netscape\\Netscape Navigator\\Main, Install Directory). Nothing was backed up."));
        return;
    }
    // Pending events, such as repaints, are handled before the backup call runs.
    QApplication::processEvents();
    report(mailbackup::BackupNetscape(netscapeFolder_, withoutTrailingBackslash(FromQt(bkdir->text()))));
}

void nsbk::Rdir_DblClick()
{
    const auto install = chooseDateFileEntry(kNetscapeDateFile, "install");
    if (!install)
        return;
    // The text may be edited afterwards to restore elsewhere; the Tag keeps the folder the backup
    // was taken from, which cmdRES_Click sends as oldFolder.
    TrgDir->setText(ToQt(*install));
    TrgDir->setProperty(kTagProperty, ToQt(*install));
}

void nsbk::cmdRES_Click()
{
    const std::string folder = backupFolderOf(FromQt(Rdir->text()), kNetscapeDateFile);
    // The date file name is appended directly to the folder string, with no separator added here.
    if (!winapi::FileExists(folder + kNetscapeDateFile)) {
        tell(QStringLiteral("Not found BackUp"));
        return;
    }
    const std::string oldFolder = FromQt(TrgDir->property(kTagProperty).toString());
    if (oldFolder.empty()) {
        tell(QStringLiteral("Choose the backup's date file first: double-click the BackUp Directory box."));
        return;
    }
    // The target comes from the text, which may differ from the Tag, and must be a drive path
    // before any restore starts.
    const std::string newFolder = withoutTrailingBackslash(FromQt(TrgDir->text()));
    if (!isFullPath(newFolder)) {
        tell(QStringLiteral("Give the install directory as a full path, such as C:\\Program Files\\Netscape."));
        return;
    }
    mailbackup::NetscapeRestore request;
    request.backupFolder = folder;
    request.oldFolder = withoutTrailingBackslash(oldFolder);
    request.newFolder = newFolder;
    request.window = this;
    // The restore puts its questions through this window's ask, so the user answers them while the
    // call runs.
    request.ask = [this](const QString& question) { return ask(question); };
    QApplication::processEvents();
    report(mailbackup::RestoreNetscape(request));
}

} // namespace kivora
