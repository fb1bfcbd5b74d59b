/*
 * Drives the Outlook Express backup window: the constructor builds the controls, looks up the mail
 * store once and, when one is found, fills the folder boxes; exec refuses to show the window when
 * none was found. The backup button passes the store and the typed folder to BackupOutlook. A
 * restore needs the backup's identity, which Rdir_DblClick reads from the date file into the
 * hidden cID's Tag. After a finished restore the user may restart Windows. The two long paths are
 * shown in read-only boxes.
 */
#include "mailbackup/olbk.h"

#include "mailbackup/MailArchive.h"
#include "platform/AppInfo.h"
#include "platform/CodePageText.h"
#include "platform/ControlProperties.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kivora {
namespace {

using mailbackup::kOutlookDateFile;

constexpr mailbackup::CardDesign kDesign{"olbk", "Mailark", 6450, 2700, 6255, 2295, {5040, 2190, 1095, 375}};

QPlainTextEdit* lockedBox(QWidget* parent, QStringView name, const forms::Twips& at)
{
    // The box only displays a path: it is read-only, wraps anywhere in the text and has no scroll
    // bar.
    auto* box = forms::Add<QPlainTextEdit>(parent, name, at);
    box->setReadOnly(true);
    // A long path breaks where the line is full, not only at blanks.
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, QColor(255, 255, 192));
    colours.setColor(QPalette::WindowText, Qt::black); // its frame, not the card's caption colour
    box->setPalette(colours);
    return box;
}

QString identityText(const mailbackup::OutlookStore& store)
{
    // A store of type 1 has no identities, so no name is shown. Otherwise the identity's name is
    // shown, or its raw value when the name is empty.
    if (store.type == 1)
        return QStringLiteral("One store for the user (no identities)");
    return QStringLiteral("Identity: ") + ToQt(store.identityName.empty() ? store.identity : store.identityName);
}

} // namespace

olbk::olbk(QWidget* owner) : MailWindow(owner, kDesign)
{
    // The controls come first because the load step writes into them.
    buildControls();
    // Load.
    store_ = mailbackup::FindOutlookStore();
    cID->setText(ToQt(store_.identity));
    IDname->setText(identityText(store_));
    // When no store is found, the message is shown here and the folder boxes stay empty; exec then
    // returns Rejected without opening the window.
    if (!store_.found) {
        tell(QStringLiteral(
            "BETA TEST ERROR 1   OutLookExpress５が正常にインストールされていないか、予期せぬ設定です。"));
        return;
    }
    label1->setPlainText(ToQt(store_.folder));
    TrgDir->setPlainText(ToQt(store_.folder));
    bkdir->setText(ToQt(AppPath() + "\\WBbackup"));
    Rdir->setText(ToQt(AppPath()));
}

void olbk::buildControls()
{
    const QColor tip = QApplication::palette().color(QPalette::ToolTipBase);
    // The body and both frames take the tooltip background colour. Autofill is needed, or the
    // palette's Window colour would not be painted.
    for (QWidget* surface :
         {static_cast<QWidget*>(body), static_cast<QWidget*>(bkframe), static_cast<QWidget*>(rFrame)}) {
        QPalette colours = surface->palette();
        colours.setColor(QPalette::Window, tip);
        surface->setPalette(colours);
        surface->setAutoFillBackground(true);
    }
    Label2 = forms::AddLabel(bkframe, u"Label2", QStringLiteral("Install Directory"), {120, 270, 2400, 255});
    label1 = lockedBox(bkframe, u"label1", {120, 510, 6015, 735});
    IDname = forms::AddLabel(bkframe, u"IDname", QString(), {120, 1260, 6015, 255});
    Label3 = forms::AddLabel(bkframe, u"Label3", QStringLiteral("BackUp Directory"), {120, 1560, 1500, 255});
    bkdir = forms::Add<QLineEdit>(bkframe, u"bkdir", {1620, 1530, 4515, 315});
    cmndOK = forms::Add<QPushButton>(bkframe, u"cmndOK", {120, 1890, 1215, 375}, QStringLiteral("O K"));

    Label5 = forms::AddLabel(rFrame, u"Label5", QStringLiteral("BackUp Directory"), {120, 300, 1500, 255});
    Rdir = forms::Add<QLineEdit>(rFrame, u"Rdir", {1620, 270, 4515, 315});
    Rdir->setToolTip(QStringLiteral("Double-click to choose the backup's OLdate.bkd"));
    Label4 = forms::AddLabel(rFrame, u"Label4", QStringLiteral("Install Directory"), {120, 660, 2400, 255});
    TrgDir = lockedBox(rFrame, u"TrgDir", {120, 900, 6015, 735});
    rIDname = forms::AddLabel(rFrame, u"rIDname", QString(), {120, 1650, 6015, 255});
    cmdRES = forms::Add<QPushButton>(rFrame, u"cmdRES", {120, 1890, 1215, 375}, QStringLiteral("O K"));
    // Kept out of sight below the window: it only holds the identities.
    cID = forms::AddLabel(body, u"cID", QStringLiteral("err"), {120, 6120, 1200, 255});
    // An empty Tag means no backup identity has been chosen; cmdRES_Click refuses until
    // Rdir_DblClick sets it.
    cID->setProperty(kTagProperty, QString());
    cID->hide();
    for (QLabel* label : {Label2, IDname, Label3, Label5, Label4, rIDname})
        setTextColour(label, Qt::blue);

    wire(Rdir, cmndOK, cmdRES);
    connect(cmndOK, &QPushButton::clicked, this, &olbk::cmndOK_Click);
    connect(cmdRES, &QPushButton::clicked, this, &olbk::cmdRES_Click);
}

// QDialog::Rejected is returned without showing anything, the same result as a dismissed window.
int olbk::exec() { return store_.found ? MailWindow::exec() : QDialog::Rejected; }

std::string olbk::aboutFields() const
{
    return "Mailark in " + AppExeName() +
           FromQt(QStringLiteral("/ 1.1.1 / Outlookex5のメールや設定、動作設定 等まるごとバックアップします。"));
}

void olbk::cmndOK_Click()
{
    QApplication::processEvents();
    const auto outcome = mailbackup::BackupOutlook(store_, FromQt(bkdir->text()));
    if (!outcome.message.isEmpty())
        tell(outcome.message);
}

void olbk::Rdir_DblClick()
{
    const auto identity = chooseDateFileEntry(kOutlookDateFile, "UserID");
    if (!identity)
        return;
    cID->setProperty(kTagProperty, ToQt(*identity));
    // kNoIdentity marks a backup taken from a store without identities, and the label says so in
    // place of that marker.
    rIDname->setText(*identity == mailbackup::kNoIdentity ? QStringLiteral("Backup: one store (no identities)")
                                                          : QStringLiteral("Backup's identity: ") + ToQt(*identity));
}

void olbk::cmdRES_Click()
{
    // As in the Netscape window, the date file name is appended directly to the folder string.
    const std::string folder = backupFolderOf(FromQt(Rdir->text()), kOutlookDateFile);
    if (!winapi::FileExists(folder + kOutlookDateFile)) {
        tell(QStringLiteral("Not found BackUp"));
        return;
    }
    const std::string backupIdentity = FromQt(cID->property(kTagProperty).toString());
    if (backupIdentity.empty()) {
        tell(QStringLiteral("Choose the backup's date file first: double-click the BackUp Directory box."));
        return;
    }
    mailbackup::OutlookRestore request;
    request.backupFolder = folder;
    request.backupIdentity = backupIdentity;
    // The request carries the store found at load together with the backup's identity from the
    // Tag.
    request.store = store_;
    request.window = this;
    request.ask = [this](const QString& question) { return ask(question); };
    QApplication::processEvents();
    const auto outcome = mailbackup::RestoreOutlook(request);
    if (!outcome.message.isEmpty())
        tell(outcome.message);
    // The restart is offered only when the restore reports itself done and the user agrees; any
    // message is shown first.
    if (outcome.isDone() && ask(mailbackup::RestartQuestion()))
        RebootWindows(2);
}

} // namespace kivora
