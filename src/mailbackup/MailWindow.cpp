/*
 * Builds a dialog with two overlapping group-box cards, a File and Help menu and an END button,
 * and swaps which card is in front on a menu choice or a click on the back card. The constructor
 * lays out widgets in design units through forms::ToPixels. wire must be called next: it hands
 * over the folder box and the two command buttons that the switching code and eventFilter use, and
 * it connects the menus and END. restoreSide_ records which card is in front and decides which
 * clicks switch. The other helpers pick a date file, derive the backup folder and show message
 * boxes.
 */
#include "mailbackup/MailWindow.h"

#include "dialogs/StandardDialogs.h"
#include "mailbackup/MailArchive.h"
#include "platform/AppInfo.h"
#include "platform/CodePageText.h"
#include "platform/MachineFonts.h"
#include "platform/Module_ini.h"
#include "platform/OPshell.h"
#include "platform/QtText.h"
#include "winsim/api/Files.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

namespace kivora::mailbackup {
namespace {

constexpr int kFrontTop = 300; // the active card
// Both tops are design units, converted to pixels by forms::ToPixels before use.
constexpr int kBackTop = 40;   // the card behind: only its caption strip shows
constexpr int kFrameLeft = 120;
const QColor kActiveCaption(255, 0, 0);
const QColor kInactiveCaption(80, 80, 80);

bool endsWithName(const std::string& path, const std::string& name)
{
    // The name must follow a backslash, compared without ASCII case: "C:\\b\\x.bkd" ends with
    // "x.bkd" but "C:\\bx.bkd" does not.
    const std::string tail = "\\" + name;
    return path.size() >= tail.size() && UpperAscii(path.substr(path.size() - tail.size())) == UpperAscii(tail);
}

} // namespace

MailWindow::MailWindow(QWidget* owner, const CardDesign& design) : QDialog(owner), frameHeight_(design.frameHeight)
{
    setObjectName(QString::fromLatin1(design.objectName));
    setWindowTitle(QString::fromLatin1(design.caption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(WindowFont());

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    fl = forms::AddMenu(menuBar, u"fl", QStringLiteral("File"), 0);
    bk = forms::AddMenuItem(fl, u"bk", QStringLiteral("BackUp"));
    rst = forms::AddMenuItem(fl, u"rst", QStringLiteral("Restor"));
    hlp = forms::AddMenu(menuBar, u"hlp", QStringLiteral("Help"), 0);
    hp = forms::AddMenuItem(hlp, u"hp", QStringLiteral("Help"));
    abt = forms::AddMenuItem(hlp, u"abt", QStringLiteral("About"));
    const int menuHeight = menuBar->sizeHint().height();
    const QRect bodyRect = forms::ToPixels({0, 0, design.width, design.height});
    menuBar->setGeometry(0, 0, bodyRect.width(), menuHeight);
    body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    // The body sits under the menu bar, so design coordinates start below the menu, and the window
    // height is the two heights added.
    body->setGeometry(0, menuHeight, bodyRect.width(), bodyRect.height());
    setFixedSize(bodyRect.width(), menuHeight + bodyRect.height());

    // Cards hide what lies behind them.
    rFrame = forms::Add<QGroupBox>(body, u"rFrame", {kFrameLeft, kBackTop, design.frameWidth, design.frameHeight},
                                   QStringLiteral("復元"));
    // Created after rFrame, bkframe starts above it as the front card.
    bkframe = forms::Add<QGroupBox>(body, u"bkframe", {kFrameLeft, kFrontTop, design.frameWidth, design.frameHeight},
                                    QStringLiteral("退避"));
    for (QGroupBox* frame : {rFrame, bkframe}) {
        // A filled background makes the front card opaque, and the filter routes its clicks to
        // eventFilter.
        frame->setAutoFillBackground(true);
        frame->installEventFilter(this);
    }
    cmdEND = forms::Add<QPushButton>(body, u"cmdEND", design.end, QStringLiteral("END"));
    setCaptionColour(bkframe, kActiveCaption);
    setCaptionColour(rFrame, QColor(64, 64, 64));
}

MailWindow::~MailWindow() = default;

void MailWindow::wire(QLineEdit* rdir, QPushButton* ok, QPushButton* res)
{
    Rdir_ = rdir;
    ok_ = ok;
    res_ = res;
    Rdir_->installEventFilter(this);
    // The cards overlap the END button, so it is raised above them here and again after every
    // switch.
    cmdEND->raise();
    connect(cmdEND, &QPushButton::clicked, this, &QDialog::accept);
    connect(bk, &QAction::triggered, this, &MailWindow::showBackupSide);
    connect(rst, &QAction::triggered, this, &MailWindow::showRestoreSide);
    connect(hp, &QAction::triggered, this, [this] { ShellOpenDocument(this, AppPath() + "\\" + helpPage()); });
    connect(abt, &QAction::triggered, this,
            [this] { ShellOpenWithArgs(this, AppPath() + "\\about1.exe", aboutFields()); });
}

void MailWindow::showBackupSide()
{
    restoreSide_ = false;
    // Only the y of the converted rectangle is used, so the other three fields are zero.
    bkframe->move(bkframe->x(), forms::ToPixels({0, kFrontTop, 0, 0}).y());
    rFrame->move(rFrame->x(), forms::ToPixels({0, kBackTop, 0, 0}).y());
    // The card is raised before cmdEND; the other order would let the card cover the button.
    bkframe->raise();
    setCaptionColour(rFrame, kInactiveCaption);
    setCaptionColour(bkframe, kActiveCaption);
    // Focus goes to the backup command button here and to the restore one on the other side.
    ok_->setFocus();
    cmdEND->raise();
}

void MailWindow::showRestoreSide()
{
    restoreSide_ = true;
    rFrame->move(rFrame->x(), forms::ToPixels({0, kFrontTop, 0, 0}).y());
    bkframe->move(bkframe->x(), forms::ToPixels({0, kBackTop, 0, 0}).y());
    rFrame->raise();
    setCaptionColour(rFrame, kActiveCaption);
    setCaptionColour(bkframe, kInactiveCaption);
    cmdEND->raise();
    res_->setFocus();
}

bool MailWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Only the card behind reacts: a click on its caption strip brings it forward.
        if (watched == bkframe && restoreSide_)
            showBackupSide();
        else if (watched == rFrame && !restoreSide_)
            showRestoreSide();
    } else if (watched == Rdir_ && event->type() == QEvent::MouseButtonDblClick) {
        Rdir_DblClick();
        // Returning true keeps the line edit from handling the double-click itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MailWindow::setCaptionColour(QGroupBox* frame, const QColor& colour)
{
    QPalette colours = frame->palette();
    colours.setColor(QPalette::WindowText, colour);
    // WindowText colours the group box's caption.
    frame->setPalette(colours);
}

void MailWindow::setTextColour(QWidget* control, const QColor& colour)
{
    QPalette colours = control->palette();
    colours.setColor(QPalette::WindowText, colour);
    control->setPalette(colours);
}

std::optional<std::string> MailWindow::chooseDateFile(const std::string& rdir, const std::string& dateFile)
{
    FileDialogRequest request;
    request.filter = QStringLiteral("*.bkd|*.bkd");
    // "D:\\bk\\mail.bkd" with date file "mail.bkd" starts the dialog in "D:\\bk".
    request.initialFolder = endsWithName(rdir, dateFile) ? rdir.substr(0, rdir.size() - dateFile.size() - 1) : rdir;
    request.fileName = dateFile;
    const auto chosen = Dialogs().GetOpenFileName(this, request);
    // Cancel or an empty choice gives nothing; only the first chosen file is used.
    if (!chosen || chosen->empty())
        return std::nullopt;
    return chosen->front();
}

std::optional<std::string> MailWindow::chooseDateFileEntry(const std::string& dateFile, const std::string& key)
{
    const auto chosen = chooseDateFile(FromQt(Rdir_->text()), dateFile);
    if (!chosen)
        return std::nullopt; // Cancel: the box keeps what it held
    // The box takes the chosen path before it is checked, so a wrong choice still replaces its
    // text.
    Rdir_->setText(ToQt(*chosen));
    const std::size_t slash = FindLastSeparator(*chosen, '\\');
    const std::string name = slash == std::string::npos ? *chosen : chosen->substr(slash + 1);
    // The chosen name must equal the date file's name without case, and the file must exist.
    if (!EqualsIgnoringCase(name, dateFile, AppCodePage()) || !winapi::FileExists(*chosen))
        return std::nullopt;
    std::string value = ReadDateFile(*chosen, key);
    if (value == kNoEntry)
        return std::nullopt;
    return value;
}

std::string MailWindow::backupFolderOf(const std::string& rdir, const std::string& dateFile)
{
    // Only the name is cut, keeping its backslash: "D:\\bk\\mail.bkd" gives "D:\\bk\\". A folder
    // without a trailing backslash gets one, and an empty one becomes "\\".
    std::string folder = endsWithName(rdir, dateFile) ? rdir.substr(0, rdir.size() - dateFile.size()) : rdir;
    if (folder.empty() || FindLastSeparator(folder, '\\') != folder.size() - 1)
        folder += '\\';
    return folder;
}

void MailWindow::tell(const QString& text) { Dialogs().MessageBox(this, text, windowTitle(), MB_OK); }

// Only a Yes answer counts as true.
bool MailWindow::ask(const QString& text) { return Dialogs().MessageBox(this, text, windowTitle(), MB_YESNO) == IDYES; }

} // namespace kivora::mailbackup
